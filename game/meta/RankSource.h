// RankSource.h -- where the rank boards' entries come from: asked once per refresh, answering on a later frame
// so that the menu never waits on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/meta/PlayerRankInfo.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class RankSource {
public:
    enum class State { Idle, Pending, Ready, Failed };
    virtual ~RankSource() = default;
    // True when the entries come over the network, so an offline device gets the offline message instead.
    virtual bool needsNetwork() const = 0;
    // Starts gathering the entries; a request while one is pending restarts nothing.
    virtual void request(engine::World& world, int flagCount) = 0;
    // Called each frame: Ready fills `entries`, Failed `message`; either ends the request (the next poll reads Idle).
    virtual State poll(std::vector<PlayerRankInfo>& entries, std::string& message) = 0;

    // The remote source when the settings name a rank-board address, the offline one otherwise.
    static std::unique_ptr<RankSource> forWorld(engine::World& world);
};

}  // namespace game
