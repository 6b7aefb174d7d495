// HealthKitHandlerScript.h -- the HUD health-kit button: the level's kit count, healing, the lock and the fill.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class MMStatsHolder;
class playercontroller;

class HealthKitHandlerScript : public engine::Component {
    FPS_COMPONENT(HealthKitHandlerScript, engine::Component)
public:
    // Mission mode heals in steps of this, and not past kMissionCeiling; team death match likewise.
    static constexpr float kMissionAmount = 500;
    static constexpr float kMissionCeiling = 1000;
    static constexpr float kTeamMatchAmount = 50;
    static constexpr float kTeamMatchCeiling = 150;
    static constexpr int kSteps = 10;

    // Kits left in this level; replaced at start by the saved "haveHealthKit".
    int healthKitCounter = 5;
    engine::Ref<engine::Button> btnHealthKit;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Text> healthKitCounterTM;
    // Shown when the player is already at full health.
    engine::Ref<engine::GameObject> healthFullMessage;
    // The player; the first one in the level when the scene leaves it unset.
    engine::Ref<playercontroller> playerHandler;
    engine::Ref<MMStatsHolder> statsHolder;
    // Hit points per healing step; mission and team match set their own, free-for-all keeps this one.
    float amountToAdd = 200;

    void start() override;

    void OnHealthKitClick();

    bool isLocked() const;

private:
    engine::Sequence heal();
    void lock();
    void unlock();
    void showCount();
    bool coolingDown_ = false;
};

}  // namespace game
