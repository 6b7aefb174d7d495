// OfflineRankSource.h -- the rank boards without a network: the player's saved totals among a field of named bots
// whose totals grow with the player's own play, saved in the store so the boards change the same way every time.
#pragma once

#include <vector>

#include "game/meta/RankSource.h"

namespace engine {
class SaveStore;
}  // namespace engine

namespace game {

class OfflineRankSource : public RankSource {
public:
    struct Bot {
        const char* name;
        int flag;
        int kills;
        int headshots;
    };
    // The named bots of the team match, with the totals they start from.
    static const std::vector<Bot>& bots();

    bool needsNetwork() const override { return false; }
    void request(engine::World& world, int flagCount) override;
    State poll(std::vector<PlayerRankInfo>& entries, std::string& message) override;

    // The player's entry (id 0, the saved name, flag and totals) followed by every bot's, after the bots have
    // caught up with the player's kills and headshots since the last call.
    static std::vector<PlayerRankInfo> entries(engine::SaveStore& store);

private:
    std::vector<PlayerRankInfo> ready_;
    bool pending_ = false;
};

}  // namespace game
