// Explosion.cpp -- damage falls off with the square of the distance; the push stays level.
#include "game/drones/Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/IHealth.h"

namespace game {

// Deals its damage and push once per enabling, to the non-trigger colliders found within the
// radius. One factor, f, scales both effects for each collider, and an object may take either,
// both or neither depending on what it carries.
void Explosion::reflect(engine::TypeBuilder<Explosion>& t) {
    t.field("effectRadius", &Explosion::effectRadius)
        .field("effectDamage", &Explosion::effectDamage)
        .field("effectForce", &Explosion::effectForce)
        .field("effectLayers", &Explosion::effectLayers);
}
FPS_REGISTER(Explosion)

void Explosion::onEnable() {
    const engine::Vec3 center = gameObject()->position();
    world().system<engine::PhysicsWorld>().overlapSphere(center, effectRadius, hits,
                                                         static_cast<std::uint32_t>(effectLayers));
    const float r2 = effectRadius * effectRadius;
    for (engine::Collider* c : hits) {
        if (!c || c->isTrigger) continue;
        const engine::Vec3 offset = c->gameObject()->position() - center;
        // With radius 5, a target 3 away gets f = 1 - 9/25 = 0.64, so damage 5 becomes 3.2.
        // Distance runs to the object's position, which can lie outside the radius though its
        // collider overlaps; the clamp then gives 0 instead of a negative amount.
        const float f = r2 > 0 ? engine::clamp01(1 - offset.sqrLength() / r2) : 0.0f;
        targetHealth = IHealth::of(c->gameObject());
        if (targetHealth)
            targetHealth->OnDamage(DamageInfo(DamageType::Explosion, f * effectDamage, -gameObject()->forward()));
        targetRigidbody = c->attachedRigidbody();
        if (targetRigidbody) {
            engine::Vec3 push = offset * (f * effectForce);
            push.y = 0;
            targetRigidbody->addForce(push, engine::ForceMode::Impulse);
        }
    }
    targetHealth = nullptr;
}

}  // namespace game
