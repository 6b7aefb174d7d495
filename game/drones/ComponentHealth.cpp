// ComponentHealth.cpp -- a part can die on its own; only blasts hurt it without hurting the whole drone.
#include "game/drones/ComponentHealth.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "game/drones/Health.h"

namespace game {

// Tracks the health of a single drone part and flashes its material when it is hit. OnDamage
// lowers the part's own health first, switches the part off and reports its death at zero, then
// hands the same record to the nearest Health above, unless the damage is an explosion.
void ComponentHealth::reflect(engine::TypeBuilder<ComponentHealth>& t) {
    t.field("maxHealth", &ComponentHealth::maxHealth)
        .field("health", &ComponentHealth::health)
        .field("useMaterial", &ComponentHealth::useMaterial)
        .field("damageColor", &ComponentHealth::damageColor)
        .field("damageUpdateSpeed", &ComponentHealth::damageUpdateSpeed)
        .op("OnDamage", &ComponentHealth::OnDamageAmount)
        .op("Dead", &ComponentHealth::Dead);
}
FPS_REGISTER(ComponentHealth)

void ComponentHealth::OnDamage(const DamageInfo& damage) {
    if (damage.amount <= 0) return;
    health -= damage.amount;
    if (materialDamageCoroutine) stopSequence(materialDamageCoroutine);
    materialDamageCoroutine = startSequence(DamageFlash());
    if (health <= 0) {
        health = 0;
        gameObject()->setActive(false);
        OnDeath();
    }
    // A bullet of 10 takes 10 from the part and reaches the owner as 10, even if the part had only
    // 3 left; a blast of 10 ends at the part.
    if (damage.type == DamageType::Explosion) return;
    // The record travels as itself, not through a named message, so the owner sees the same amount and
    // direction; the owner is the nearest Health above the part.
    for (engine::GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (auto* owner = o->getComponent<Health>()) {
            owner->OnComponentDamage(damage);
            return;
        }
}

void ComponentHealth::OnDeath() {
    // The message starts at the parent, since the part itself has already been switched off.
    if (engine::GameObject* p = gameObject()->parent()) p->sendMessageUpwards("OnComponentDeath");
}

engine::Sequence ComponentHealth::DamageFlash() {
    auto* r = getComponent<engine::MeshRenderer>();
    if (!useMaterial || !r) co_return;
    const engine::Color base = r->material.emission;
    // Blends from the base emission to the damage colour by damageColor.a: a red of 0.2 moving
    // towards 1 stands at 0.6 when a is 0.5. The base alpha is kept.
    auto apply = [&] {
        const float a = damageColor.a;
        r->material.emission = engine::Color{base.r + (damageColor.r - base.r) * a,
                                             base.g + (damageColor.g - base.g) * a,
                                             base.b + (damageColor.b - base.b) * a, base.a};
    };
    // The min and max land exactly on 1 and 0, which ends the two loops, and the last apply at 0
    // puts the base colour back. The speed has to be above zero; at 4 the rise takes 0.25 s and
    // the fall, at half speed, 0.5 s.
    while (damageColor.a < 1) {
        damageColor.a = std::min(1.0f, damageColor.a + world().clock().deltaTime() * damageUpdateSpeed);
        apply();
        co_await engine::nextFrame();
    }
    while (damageColor.a > 0) {
        damageColor.a = std::max(0.0f, damageColor.a - world().clock().deltaTime() * damageUpdateSpeed * 0.5f);
        apply();
        co_await engine::nextFrame();
    }
}

}  // namespace game
