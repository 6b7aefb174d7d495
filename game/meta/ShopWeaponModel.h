// ShopWeaponModel.h -- a weapon model on the shop's turntable: spins slowly and kicks back when test-fired.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace game {

class ShopWeaponModel : public engine::Component {
    FPS_COMPONENT(ShopWeaponModel, engine::Component)
public:
    // Degrees per second of real time, so the model keeps turning whatever the game clock does.
    float spinSpeed = 30;
    // How far the model slides back along its barrel (its local -Z) at the height of the kick.
    float recoilDistance = 0.12f;
    float recoilSeconds = 0.35f;
    // Shown for the first part of a shot.
    engine::Ref<engine::GameObject> muzzleFlash;
    float flashSeconds = 0.07f;
    // A streak that leaves the muzzle along the barrel, so the shot reads as a shot at a glance.
    engine::Ref<engine::GameObject> tracer;
    float tracerSeconds = 0.2f;
    float tracerSpeed = 6.0f;

    void awake() override;
    void onDisable() override;
    void update() override;

    // Starts one shot; false (and nothing happens) while the previous one still plays.
    bool Fire();
    bool isFiring() const { return firing_; }

private:
    void settle();
    engine::Vec3 rest_{0, 0, 0};
    engine::Vec3 tracerRest_{0, 0, 0};
    float shotTime_ = 0;
    bool firing_ = false;
};

}  // namespace game
