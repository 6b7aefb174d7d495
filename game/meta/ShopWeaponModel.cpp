// ShopWeaponModel.cpp -- the turntable spin and the test-fire kick, both on real time.
#include "game/meta/ShopWeaponModel.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Turns a weapon model on real time and plays one shot at a time on top of the spin. Fire marks
// the shot as running and shows its effects, update advances the shot's time and works out the
// positions from it, and settle ends the shot by putting everything back. Offsets start from the
// rest positions taken in awake, so the slide does not build up from frame to frame.
void ShopWeaponModel::reflect(engine::TypeBuilder<ShopWeaponModel>& t) {
    t.field("spinSpeed", &ShopWeaponModel::spinSpeed)
        .field("recoilDistance", &ShopWeaponModel::recoilDistance)
        .field("recoilSeconds", &ShopWeaponModel::recoilSeconds)
        .field("muzzleFlash", &ShopWeaponModel::muzzleFlash)
        .field("flashSeconds", &ShopWeaponModel::flashSeconds)
        .field("tracer", &ShopWeaponModel::tracer)
        .field("tracerSeconds", &ShopWeaponModel::tracerSeconds)
        .field("tracerSpeed", &ShopWeaponModel::tracerSpeed)
        .op("Fire", &ShopWeaponModel::Fire);
}
FPS_REGISTER(ShopWeaponModel)

void ShopWeaponModel::awake() {
    rest_ = gameObject()->localPosition();
    if (tracer) tracerRest_ = tracer->localPosition();
}

// A model hidden mid-shot must come back at rest, not half-way through its kick.
void ShopWeaponModel::onDisable() { settle(); }

void ShopWeaponModel::settle() {
    firing_ = false;
    shotTime_ = 0;
    gameObject()->setLocalPosition(rest_);
    if (muzzleFlash) muzzleFlash->setActive(false);
    if (tracer) {
        tracer->setActive(false);
        tracer->setLocalPosition(tracerRest_);
    }
}

bool ShopWeaponModel::Fire() {
    if (firing_) return false;
    firing_ = true;
    shotTime_ = 0;
    if (muzzleFlash) muzzleFlash->setActive(true);
    if (tracer) {
        tracer->setLocalPosition(tracerRest_);
        tracer->setActive(true);
    }
    return true;
}

void ShopWeaponModel::update() {
    const float dt = world().clock().realDeltaTime();
    auto& o = *gameObject();
    // The turn is scaled by frame time: at 30 degrees per second, a 0.02 s frame adds 0.6 degrees.
    o.setLocalRotation(engine::Quat::angleAxis(spinSpeed * dt, engine::Vec3::up) * o.localRotation());
    if (!firing_) return;
    shotTime_ += dt;
    // Tested before any offset is applied, so the frame that ends the shot leaves the model
    // exactly at rest.
    if (shotTime_ >= recoilSeconds) {
        settle();
        return;
    }
    if (muzzleFlash && shotTime_ >= flashSeconds) muzzleFlash->setActive(false);
    if (tracer) {
        tracer->setActive(shotTime_ < tracerSeconds);
        tracer->setLocalPosition(tracerRest_ + engine::Vec3::forward * (tracerSpeed * shotTime_));
    }
    // Sharp kick, slow return: the back-slide peaks in the first fifth of the shot.
    const float t = shotTime_ / std::max(recoilSeconds, 1e-3f);
    // With recoilSeconds at 0.35 the kick is full at 0.07 s. At 0.21 s, t is 0.6 and the kick is
    // 0.5, so a recoilDistance of 0.12 puts the model 0.06 behind its rest position.
    const float kick = t < 0.2f ? t / 0.2f : 1.0f - (t - 0.2f) / 0.8f;
    // Uses the rotation just set above, so the slide follows the barrel as the model turns.
    o.setLocalPosition(rest_ - o.localRotation() * engine::Vec3::forward * (recoilDistance * kick));
}

}  // namespace game
