// chainsaw.h -- the chainsaw: a melee weapon with a running blade and an idle loop between cuts.
#pragma once

#include <string>

#include "game/player/knife.h"

namespace game {

class chainsaw : public knife {
    FPS_COMPONENT(chainsaw, knife)
public:
    // The blade's collider object, on while the saw is drawn.
    engine::Ref<engine::GameObject> blade;
    // Clip of myanimation played whenever nothing else plays.
    std::string idleAnim;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void fire() override;
};

}  // namespace game
