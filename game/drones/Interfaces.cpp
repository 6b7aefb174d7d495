// Interfaces.cpp -- finding the component of an object that implements one of the drone interfaces.
#include "engine/core/GameObject.h"
#include "game/drones/IHealth.h"
#include "game/drones/IMovementMotor.h"
#include "game/drones/IWeapon.h"

namespace game {

namespace {
template <class I>
I* firstImplementing(const engine::GameObject* object) {
    if (!object) return nullptr;
    for (auto& c : object->components())
        if (!c->isDestroyed())
            if (auto* i = dynamic_cast<I*>(c.get())) return i;
    return nullptr;
}
}  // namespace

IHealth* IHealth::of(const engine::GameObject* object) { return firstImplementing<IHealth>(object); }
IMovementMotor* IMovementMotor::of(const engine::GameObject* object) {
    return firstImplementing<IMovementMotor>(object);
}
IWeapon* IWeapon::of(const engine::GameObject* object) { return firstImplementing<IWeapon>(object); }

}  // namespace game
