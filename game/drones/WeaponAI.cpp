// WeaponAI.cpp -- a shot at most once per cooldown, counted from the start of the previous one.
#include "game/drones/WeaponAI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/Sight.h"

namespace game {

// Runs the shot cycle shared by drone weapons. Fire checks cooldown and CanFire, marks the weapon
// busy, stamps the time, triggers the animation and starts FireCoroutine. A subclass that
// overrides FireCoroutine has to clear _isFiring at its end, or CanFire keeps refusing. IsInRange
// and Seek both work from weaponTransform, which awake fills in when it is empty.
void WeaponAI::reflect(engine::TypeBuilder<WeaponAI>& t) {
    t.field("weaponTransform", &WeaponAI::weaponTransform)
        .field("cooldown", &WeaponAI::cooldown)
        .field("seek", &WeaponAI::seek)
        .field("seekSpeed", &WeaponAI::seekSpeed)
        .field("seekMaxAngle", &WeaponAI::seekMaxAngle)
        .field("_animator", &WeaponAI::_animator)
        .field("_rangeMax", &WeaponAI::_rangeMax)
        .field("_rangeMin", &WeaponAI::_rangeMin)
        .field("_fov", &WeaponAI::_fov)
        .field("_isFiring", &WeaponAI::_isFiring)
        .field("_lastFireTime", &WeaponAI::_lastFireTime)
        .op("Fire", &WeaponAI::Fire)
        .op("CanFire", &WeaponAI::CanFire)
        .op("IsCoolingDown", &WeaponAI::IsCoolingDown);
}
FPS_REGISTER(WeaponAI)

float WeaponAI::now() const { return static_cast<float>(world().clock().time()); }

void WeaponAI::awake() {
    if (!weaponTransform) weaponTransform = gameObject();
    // Lets the first shot go at once: at time 0 with cooldown 2, -2 + 2 is not greater than 0.
    _lastFireTime = -cooldown;
    OnAwake();
}

bool WeaponAI::IsInRange(engine::GameObject* target) const {
    if (!target || !weaponTransform) return false;
    const auto* collider = target->getComponent<engine::Collider>();
    // A target without a collider is tested as a single point.
    const Bounds b = collider ? Sight::boundsOf(*collider) : Bounds{target->position(), {}};
    return Sight::IsVisible(b, *weaponTransform, _fov, _rangeMin, _rangeMax);
}

// A shot at 10 s with cooldown 2 blocks until 12 s, and exactly 12 is allowed.
bool WeaponAI::IsCoolingDown() const { return _lastFireTime + cooldown > now(); }

void WeaponAI::Fire() {
    if (IsCoolingDown() || !CanFire()) return;
    // Set before the sequence starts, so that a sequence clearing the flag is never overwritten by
    // this line.
    _isFiring = true;
    _lastFireTime = now();
    if (_animator && _animator->hasParameter("fire")) _animator->setTrigger("fire");
    startSequence(FireCoroutine());
}

engine::Sequence WeaponAI::FireCoroutine() {
    co_await engine::nextFrame();
    _isFiring = false;
}

void WeaponAI::Seek(engine::GameObject* target) {
    if (!seek || !target || !weaponTransform) return;
    const auto* collider = target->getComponent<engine::Collider>();
    const engine::Vec3 center = collider ? Sight::boundsOf(*collider).center : target->position();
    const engine::Vec3 v = center - weaponTransform->position();
    if (v.sqrLength() < 1e-8f) return;
    float p = engine::Quat::lookRotation(v, engine::Vec3::up).eulerAngles().x;
    // Brings the pitch into 0 to 360, where tilts to one side of level lie just below 360. With
    // seekMaxAngle 5, a pitch of 350 becomes 355 and a pitch of 20 becomes 5.
    p = engine::repeat(p, 360.0f);
    if (p > 180)
        p = engine::clamp(p, 360 - seekMaxAngle, 360.0f);
    else
        p = engine::clamp(p, 0.0f, seekMaxAngle);
    // Only pitch is set; the parent has to supply the yaw.
    weaponTransform->setLocalRotation(engine::Quat::euler(p, 0, 0));
}

}  // namespace game
