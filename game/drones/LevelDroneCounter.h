// LevelDroneCounter.h -- counts a drone placed in a level's layout among the hub's live drones until it dies,
// so the mission only completes once every placed drone has been destroyed.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GameManagerScript;

class LevelDroneCounter : public engine::Component {
    FPS_COMPONENT(LevelDroneCounter, engine::Component)
  public:
    // The drone root this entry stands for (authored: a child of the counter's object).
    engine::Ref<engine::GameObject> drone;
    // Raised on the hub, and lowered again: each at most once.
    bool counted = false;
    bool reported = false;

    void onEnable() override;
    void update() override;

  private:
    engine::Ref<GameManagerScript> hub_;
};

}  // namespace game
