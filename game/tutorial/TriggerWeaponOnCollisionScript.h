// TriggerWeaponOnCollisionScript.h -- a zone that hands the player the remote bomb (slot 31) once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class PlayerControllerWrapperScript;

class TriggerWeaponOnCollisionScript : public engine::Component {
    FPS_COMPONENT(TriggerWeaponOnCollisionScript, engine::Component)
public:
    static constexpr int kRemoteBombSlot = 31;

    bool isOnce = false;
    engine::Ref<PlayerControllerWrapperScript> PCW;
    // Carried; the bomb's own message is set on the weapon.
    std::string message;
    engine::Ref<engine::GameObject> effect;
    std::vector<engine::Ref<engine::GameObject>> objToEnable;
    std::vector<engine::Ref<engine::GameObject>> objToDisable;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
