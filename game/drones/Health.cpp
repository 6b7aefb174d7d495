// Health.cpp -- subtract, react, flash, regenerate after a quiet spell, die once.
#include "game/drones/Health.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "game/drones/ComponentHealth.h"

namespace game {

// Takes damage off a health pool, shows it through animator parameters and an emission flash, and
// regrows it after a quiet spell. OnDamage filters hits and OnComponentDamage does not, but both
// end in ApplyDamage, which subtracts, restarts the flash and handles death. The component's
// enabled flag doubles as the regeneration switch: awake turns it off, a hit turns it on if
// regenerateSpeed is set, and full health or death turns it off again.
void Health::reflect(engine::TypeBuilder<Health>& t) {
    t.field("maxHealth", &Health::maxHealth)
        .field("health", &Health::health)
        .field("regenerateSpeed", &Health::regenerateSpeed)
        .field("invincible", &Health::invincible)
        .field("dead", &Health::dead)
        .field("useMaterial", &Health::useMaterial)
        .field("componentBased", &Health::componentBased)
        .field("lastDamageTime", &Health::lastDamageTime)
        .field("animator", &Health::animator)
        .field("damageColor", &Health::damageColor)
        .field("damageUpdateSpeed", &Health::damageUpdateSpeed)
        .op("OnDamage", &Health::OnDamageAmount)
        .op("Dead", &Health::Dead);
}
FPS_REGISTER(Health)

void Health::awake() {
    animator = getComponent<engine::Animator>();
    setEnabled(false);
    if (useMaterial) {
        // Every part flashes together; each keeps its own colour and glow at rest.
        for (auto* r : gameObject()->getComponentsInChildren<engine::MeshRenderer>(true)) {
            // The two lists must stay index-matched, since applyFlash pairs renderer i with
            // emission i; the emission is read here, before a flash has changed it.
            renderers_.emplace_back(r);
            baseEmission_.push_back(r->material.emission);
        }
    }
    componentBased = gameObject()->getComponentInChildren<ComponentHealth>(true) != nullptr;
}

void Health::onEnable() {
    if (regenerateSpeed > 0) startSequence(Regenerate());
    OnEnableComponent();
}

void Health::OnDamage(const DamageInfo& damage) {
    if (invincible || dead || damage.amount <= 0 || componentBased) return;
    ApplyDamage(damage);
}

// Goes round OnDamage, which rejects every hit while componentBased is set.
void Health::OnComponentDamage(const DamageInfo& damage) { ApplyDamage(damage); }

void Health::ApplyDamage(const DamageInfo& damage) {
    health -= damage.amount;
    lastDamageTime = static_cast<float>(world().clock().time());
    // In the object's own space x is sideways and z is forward, so damageDirY takes z, not height.
    const engine::Vec3 d = gameObject()->inverseTransformDirection(damage.direction);
    if (animator) {
        if (animator->hasParameter("damageDirX")) animator->setFloat("damageDirX", d.x);
        if (animator->hasParameter("damageDirY")) animator->setFloat("damageDirY", d.z);
        if (animator->hasParameter("damage")) animator->setTrigger("damage");
    }
    if (materialDamageCoroutine) stopSequence(materialDamageCoroutine);
    // A hit during a flash replaces the running sequence but leaves damageColor.a alone, so the
    // glow climbs on from its present level.
    materialDamageCoroutine = startSequence(DamageFlash());
    if (regenerateSpeed > 0) setEnabled(true);
    if (health <= 0) {
        health = 0;
        // Set before OnDeath, so an override already sees the object dead with health at 0.
        dead = true;
        setEnabled(false);
        OnDeath();
    }
}

void Health::applyFlash() {
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        engine::MeshRenderer* r = renderers_[i].get();
        if (!r) continue;
        const float a = damageColor.a;
        const engine::Color& base = baseEmission_[i];
        r->material.emission = engine::Color{base.r + (damageColor.r - base.r) * a,
                                             base.g + (damageColor.g - base.g) * a,
                                             base.b + (damageColor.b - base.b) * a, base.a};
    }
}

engine::Sequence Health::DamageFlash() {
    if (!useMaterial) co_return;
    while (damageColor.a < 1) {
        damageColor.a = std::min(1.0f, damageColor.a + world().clock().deltaTime() * damageUpdateSpeed);
        applyFlash();
        co_await engine::nextFrame();
    }
    while (damageColor.a > 0) {
        // At the default speed of 10 the rise takes about 0.1 s and this fall, at half the rate,
        // about 0.2 s. Clamping to exactly 0 lets the last applyFlash restore the resting
        // emission.
        damageColor.a = std::max(0.0f, damageColor.a - world().clock().deltaTime() * damageUpdateSpeed * 0.5f);
        applyFlash();
        co_await engine::nextFrame();
    }
}

engine::Sequence Health::Regenerate() {
    if (regenerateSpeed <= 0) co_return;
    while (enabled()) {
        if (static_cast<float>(world().clock().time()) - lastDamageTime > kRegenerateAfter) {
            // With health 95, maxHealth 100 and regenerateSpeed 2, the steps give 97, 99 and 101;
            // a frame later the last is cut to 100 and the component switched off.
            health += regenerateSpeed;
            co_await engine::nextFrame();
            if (health >= maxHealth) {
                health = maxHealth;
                setEnabled(false);
            }
        }
        co_await engine::wait(1.0f);
    }
}

}  // namespace game
