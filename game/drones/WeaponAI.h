// WeaponAI.h -- shared firing logic of drone guns: cooldown, busy flag, range test and pitch seek.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/drones/IWeapon.h"

namespace engine {
class Animator;
}

namespace game {

class WeaponAI : public engine::Component, public IWeapon {
    FPS_COMPONENT(WeaponAI, engine::Component)
  public:
    // The gun: origin and forward of the range test, tilted by Seek; this object when not authored.
    engine::Ref<engine::GameObject> weaponTransform;
    // Least time between two shots, seconds of game time.
    float cooldown = 2;
    bool seek = false;
    float seekSpeed = 0;
    // Largest tilt up or down, degrees.
    float seekMaxAngle = 0;
    // Receives the trigger "fire" on every shot, when set.
    engine::Ref<engine::Animator> _animator;
    float _rangeMax = 1000;
    float _rangeMin = 1;
    float _fov = 180;
    bool _isFiring = false;
    float _lastFireTime = 0;

    float fov() const override { return _fov; }
    float rangeMin() const override { return _rangeMin; }
    float rangeMax() const override { return _rangeMax; }
    bool CanFire() const override { return !_isFiring; }
    bool IsInRange(engine::GameObject* target) const override;
    void Fire() override;
    void Seek(engine::GameObject* target) override;
    bool isFiring() const { return _isFiring; }
    void setFiring(bool firing) { _isFiring = firing; }
    bool IsCoolingDown() const;

    void awake() override;

  protected:
    virtual void OnAwake() {}
    virtual engine::Sequence FireCoroutine();
    float now() const;
};

}  // namespace game
