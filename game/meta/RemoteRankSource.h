// RemoteRankSource.h -- the rank boards from a rank-board document at an https address, fetched on a worker
// thread and checked entry by entry on the frame thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "game/meta/RankSource.h"
#include "platform/net/HttpFetcher.h"

namespace game {

class RemoteRankSource : public RankSource {
public:
    RemoteRankSource(std::shared_ptr<platform::HttpFetcher> http, std::string url, long timeoutMs = 4000);
    // Cancels a fetch under way and waits for its thread, which gives up at once.
    ~RemoteRankSource() override;
    RemoteRankSource(const RemoteRankSource&) = delete;
    RemoteRankSource& operator=(const RemoteRankSource&) = delete;

    bool needsNetwork() const override { return true; }
    void request(engine::World& world, int flagCount) override;
    State poll(std::vector<PlayerRankInfo>& entries, std::string& message) override;

private:
    struct Shared {
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false};
        platform::HttpFetcher::Result result;
    };
    std::shared_ptr<platform::HttpFetcher> http_;
    std::string url_;
    long timeoutMs_;
    int flagCount_ = 0;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace game
