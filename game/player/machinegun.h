// machinegun.h -- the belt-fed gun: the last rounds of the belt are visible, and an empty belt has its own reload.
#pragma once

#include <string>

#include "game/player/genericShooter.h"

namespace game {

class machinegun : public genericShooter {
    FPS_COMPONENT(machinegun, genericShooter)
public:
    static constexpr int kVisibleRounds = 8;

    engine::Ref<engine::GameObject> bullet1;
    engine::Ref<engine::GameObject> bullet2;
    engine::Ref<engine::GameObject> bullet3;
    engine::Ref<engine::GameObject> bullet4;
    engine::Ref<engine::GameObject> bullet5;
    engine::Ref<engine::GameObject> bullet6;
    engine::Ref<engine::GameObject> bullet7;
    engine::Ref<engine::GameObject> bullet8;
    // Visible rounds left on the belt.
    int nextbullet = 0;
    // Used instead of reloadAnim / reloadSound when the belt has run out.
    std::string reloadAnim2;
    engine::AudioClipRef reloadSound2;

    void reload() override;
    void lateUpdate() override;
};

}  // namespace game
