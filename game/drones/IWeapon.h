// IWeapon.h -- how a drone behaviour drives its gun: range test, fire, and tilt toward the target.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class IWeapon {
  public:
    virtual ~IWeapon() = default;
    // Full opening angle of the firing cone, degrees.
    virtual float fov() const = 0;
    virtual float rangeMin() const = 0;
    virtual float rangeMax() const = 0;
    virtual bool CanFire() const = 0;
    // The target's collider lies in the firing cone and range.
    virtual bool IsInRange(engine::GameObject* target) const = 0;
    virtual void Fire() = 0;
    virtual void Seek(engine::GameObject* target) = 0;

    static IWeapon* of(const engine::GameObject* object);
};

}  // namespace game
