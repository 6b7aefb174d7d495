// IHealth.h -- what drone weapons and blasts hurt: anything that can be dead and takes a damage record.
#pragma once

#include "game/drones/DamageInfo.h"

namespace engine {
class GameObject;
}

namespace game {

class IHealth {
  public:
    virtual ~IHealth() = default;
    virtual bool Dead() const = 0;
    virtual void setDead(bool dead) = 0;
    virtual void OnDamage(const DamageInfo& damage) = 0;

    // The first enabled-or-not component of `object` that implements the interface, or null.
    static IHealth* of(const engine::GameObject* object);
};

}  // namespace game
