// revolver.h -- the six-shooter: visible rounds in the cylinder and a reload that loads them one at a time.
#pragma once

#include <string>

#include "game/player/genericShooter.h"

namespace game {

class revolver : public genericShooter {
    FPS_COMPONENT(revolver, genericShooter)
public:
    static constexpr int kChambers = 6;

    engine::Ref<engine::GameObject> bullet1;
    engine::Ref<engine::GameObject> bullet2;
    engine::Ref<engine::GameObject> bullet3;
    engine::Ref<engine::GameObject> bullet4;
    engine::Ref<engine::GameObject> bullet5;
    engine::Ref<engine::GameObject> bullet6;
    // Clip of myanimation played once per round pushed into the cylinder, after reloadAnim has opened it.
    std::string reloadbulletAnim;
    int ammoToReload = 0;

    void lateUpdate() override;

protected:
    float reloadLength() override;
    void refill() override;
};

}  // namespace game
