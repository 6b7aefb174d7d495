// flashlight.h -- the torch: a melee weapon whose beam is on while it is drawn.
#pragma once

#include "game/player/knife.h"

namespace game {

class flashlight : public knife {
    FPS_COMPONENT(flashlight, knife)
public:
    // The beam (a light object), switched with the weapon.
    engine::Ref<engine::GameObject> lightsource;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
