// RemoteRankSource.cpp -- the worker only moves bytes; everything that judges them runs on the frame thread.
#include "game/meta/RemoteRankSource.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/meta/OfflineRankSource.h"
#include "game/meta/RankBoardDocument.h"
#include "platform/Services.h"

namespace game {

// Fetches the board on a worker thread and hands it over through poll. The two threads meet in one
// Shared block: the worker fills the result and then sets done, and poll leaves the result alone
// until it sees done. Parsing happens inside poll, on the thread that calls it.
RemoteRankSource::RemoteRankSource(std::shared_ptr<platform::HttpFetcher> http, std::string url, long timeoutMs)
    : http_(std::move(http)), url_(std::move(url)), timeoutMs_(timeoutMs) {}

RemoteRankSource::~RemoteRankSource() {
    // Set before the join, which waits until the fetch has returned.
    if (shared_) shared_->cancel = true;
    if (worker_.joinable()) worker_.join();
}

void RemoteRankSource::request(engine::World&, int flagCount) {
    if (shared_ && !shared_->done) return;
    // Assigning to a thread that is still joinable ends the program, so a finished worker is
    // joined first. Its unread answer is dropped with the old block.
    if (worker_.joinable()) worker_.join();
    flagCount_ = flagCount;
    shared_ = std::make_shared<Shared>();
    engine::log().info("Rank board: fetching " + url_);
    // Captures copies and not this; holding the block also keeps the cancel flag alive for the
    // fetch.
    worker_ = std::thread([shared = shared_, http = http_, url = url_, timeout = timeoutMs_] {
        platform::HttpFetcher::Request req;
        req.url = url;
        req.timeoutMs = timeout;
        req.maxBytes = RankBoardDocument::kMaxBytes;
        req.cancel = &shared->cancel;
        shared->result = http->get(req);
        shared->done = true;
    });
}

RankSource::State RemoteRankSource::poll(std::vector<PlayerRankInfo>& entries, std::string& message) {
    if (!shared_) return State::Idle;
    if (!shared_->done) return State::Pending;
    if (worker_.joinable()) worker_.join();
    const platform::HttpFetcher::Result result = std::move(shared_->result);
    // Ends the request whatever the outcome, so the next poll reads Idle.
    shared_.reset();
    if (!result.ok) {
        message = "The rank board could not be fetched: " + result.error + ".";
        engine::log().warning("Rank board: " + url_ + ": " + result.error);
        return State::Failed;
    }
    std::string error;
    if (!RankBoardDocument::parse(result.body, flagCount_, entries, error)) {
        message = "The rank board was refused: " + error + ".";
        engine::log().warning("Rank board: " + url_ + ": refused: " + error);
        return State::Failed;
    }
    return State::Ready;
}

std::unique_ptr<RankSource> RankSource::forWorld(engine::World& world) {
    auto& services = platform::Services::of(world);
    // Without an address the offline source is used.
    if (services.rankBoardUrl().empty()) return std::make_unique<OfflineRankSource>();
    return std::make_unique<RemoteRankSource>(services.http(), services.rankBoardUrl());
}

}  // namespace game
