// ProjectileTargetable.cpp -- homing: turns half as fast at targets behind it and dips into the target.
#include "game/drones/ProjectileTargetable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/Sight.h"

namespace game {

// Adds homing to the base projectile by overriding Launch and Move; contact, expiry and burst stay
// with Projectile. Launch picks the target once per shot. Move then steers dir toward it while
// gathering speed from zero, or falls back to the base's straight flight when there is no target
// or it has no collider.
void ProjectileTargetable::reflect(engine::TypeBuilder<ProjectileTargetable>& t) {
    t.field("acceleration", &ProjectileTargetable::acceleration)
        .field("seekPrecision", &ProjectileTargetable::seekPrecision)
        .field("noise", &ProjectileTargetable::noise)
        .field("effectRadius", &ProjectileTargetable::effectRadius)
        .field("effectDamage", &ProjectileTargetable::effectDamage)
        .field("effectForce", &ProjectileTargetable::effectForce)
        .field("dir", &ProjectileTargetable::dir)
        .field("targetObject", &ProjectileTargetable::targetObject)
        .field("currentSpeed", &ProjectileTargetable::currentSpeed);
}
FPS_REGISTER(ProjectileTargetable)

void ProjectileTargetable::Launch() {
    Projectile::Launch();
    dir = gameObject()->forward();
    currentSpeed = 0;
    targetObject = world().findWithTag("Player");
    targetCollider = targetObject ? targetObject->getComponent<engine::Collider>() : nullptr;
}

void ProjectileTargetable::Move(float dt) {
    if (!targetObject || !targetCollider) {
        Projectile::Move(dt);
        return;
    }
    engine::GameObject& self = *gameObject();
    const float w = engine::pingPong(static_cast<float>(world().clock().time()), 1.0f);
    // w swings between 0 and 1, so the aim point sways sideways by up to half of noise: a noise of
    // 2 gives 1 m either way.
    engine::Vec3 aim = Sight::boundsOf(*targetCollider).center + self.right() * ((w - 0.5f) * noise) - self.position();
    const float distance = aim.length();
    if (distance > 1e-6f) aim = aim / distance;
    // Inside a metre, a level aim tilts down by about 14 degrees.
    if (distance < 1) aim += engine::Vec3::down * 0.25f;
    const float a = engine::angle(self.forward(), aim);
    const float k = a > 90 ? 1.0f : 2.0f;
    const engine::Quat from = engine::Quat::lookRotation(dir.sqrLength() > 1e-8f ? dir : self.forward());
    const engine::Quat to = engine::Quat::lookRotation(aim.sqrLength() > 1e-8f ? aim : self.forward());
    // The share of the turn made per frame grows with frame time: at 0.02 s and seekPrecision 2 it
    // is 0.08 for a target ahead and 0.04 for one behind.
    dir = engine::slerp(from, to, k * dt * seekPrecision) * engine::Vec3::forward;
    self.setRotation(engine::Quat::lookRotation(dir));
    currentSpeed = engine::lerp(currentSpeed, speed, dt * acceleration);
    self.setPosition(self.position() + dir * (currentSpeed * dt));
    // Counts the distance really flown, so the slow start also delays the base's contact test,
    // which waits for 1 m.
    lifeDistance += currentSpeed * dt;
}

}  // namespace game
