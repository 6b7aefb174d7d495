// WeaponAnimHandler.h -- a weapon model shown in the in-level shop: hidden and shown by its animation events,
// parked out of the way whenever it is hidden.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class WeaponAnimHandler : public engine::Component {
    FPS_COMPONENT(WeaponAnimHandler, engine::Component)
public:
    // Where the model waits while hidden.
    engine::Ref<engine::GameObject> DisabledPos;

    void onDisable() override;

    void EnabledWeapon();
    void DisabledWeapon();
};

}  // namespace game
