// AiGun.cpp -- trigger, burst, magazine and reload timing; scatter; instant rays or launched projectiles.
#include "platform/ai/AiGun.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"
#include "platform/ai/AiAimRotator.h"
#include "platform/ai/AiAwareness.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiBullet.h"

namespace platform::ai {

// Turns a held trigger into timed shots. Each update finishes a due reload, reads the trigger,
// then fires while the burst, the magazine and the shot clock allow. shoot() sends every pellet
// through scatter() and either strikes along a ray at once or launches a bullet that strikes
// later. Times are absolute world clock values, and ammo is counted in update(), not in shoot().
void AiGun::reflect(engine::TypeBuilder<AiGun>& t) {
    t.field("damage", &AiGun::damage)
        .field("fireRate", &AiGun::fireRate)
        .field("magazineSize", &AiGun::magazineSize)
        .field("reloadTime", &AiGun::reloadTime)
        .field("pellets", &AiGun::pellets)
        .field("spreadDegrees", &AiGun::spreadDegrees)
        .field("range", &AiGun::range)
        .field("preferredMinRange", &AiGun::preferredMinRange)
        .field("preferredMaxRange", &AiGun::preferredMaxRange)
        .field("instantHit", &AiGun::instantHit)
        .field("bulletTemplate", &AiGun::bulletTemplate)
        .field("bulletSpeed", &AiGun::bulletSpeed)
        .field("muzzle", &AiGun::muzzle)
        .field("hitMask", &AiGun::hitMask)
        .field("shooter", &AiGun::shooter)
        .field("noiseRadius", &AiGun::noiseRadius)
        .field("audio", &AiGun::audio)
        .field("fireClip", &AiGun::fireClip)
        .readOnly("ammo", &AiGun::ammo)
        .readOnly("isReloading", &AiGun::isReloading)
        .op("Reload", &AiGun::reload);
}
FPS_REGISTER(AiGun)

void AiGun::awake() {
    // body_ is the firing character: its colliders are ignored by the shots, and it is named as
    // the source of the hit and the noise.
    brain_ = gameObject()->getComponentInParent<AiBrain>();
    body_ = brain_ ? brain_->gameObject() : gameObject()->root();
}

// Filled at start rather than at creation, so fields set right after adding the gun in code count.
void AiGun::start() {
    ammo_ = magazineSize;
}

void AiGun::onDisable() {
    triggerHeld_ = false;
    // Makes the next trigger pull after re-enabling start a full burst.
    wasHeld_ = false;
}

void AiGun::reload() {
    if (reloading_ || ammo_ >= magazineSize) return;
    reloading_ = true;
    // An end time rather than a countdown, so time spent disabled still counts toward the reload.
    reloadDone_ = world().clock().time() + reloadTime;
}

void AiGun::update() {
    engine::World& w = world();
    const double now = w.clock().time();
    if (reloading_) {
        if (now < reloadDone_) return;
        reloading_ = false;
        ammo_ = magazineSize;
    }
    // With a brain, its wish decides and triggerHeld_ is not read.
    const bool held = brain_ ? brain_->wantsToFire() : triggerHeld_;
    if (!held) {
        wasHeld_ = false;
        return;
    }
    // Without a brain a burst is as long as the magazine, so only ammo and rate limit the fire.
    const int burst = brain_ ? std::max(1, brain_->difficulty.burstLength) : std::max(1, magazineSize);
    if (!wasHeld_) {
        wasHeld_ = true;
        burstLeft_ = burst;
        // Time spent with the trigger released must not build up owed shots, and tapping it must
        // not beat the fire rate.
        nextShot_ = std::max(nextShot_, now);
    }
    // Releasing and pulling the trigger again does not shorten the pause, because pauseUntil_ is
    // kept.
    if (now < pauseUntil_) return;
    if (burstLeft_ <= 0) burstLeft_ = burst;
    const double interval = 1.0 / std::max(fireRate, 0.01f);
    // A rate above the frame rate fires several shots in one frame; cap it so a long hitch cannot empty
    // the magazine at once.
    for (int shots = 0; shots < 4 && now >= nextShot_ && ammo_ > 0 && burstLeft_ > 0; ++shots) {
        shoot();
        // Counting from the due time keeps the average rate: at 6 shots per second, one due at
        // 9.95 but fired at 10.00 puts the next at about 10.117, not 10.167. The second term
        // limits the backlog to one interval after a long frame.
        nextShot_ = std::max(nextShot_ + interval, now - interval);
        --ammo_;
        if (--burstLeft_ == 0) {
            const float pause = brain_ ? brain_->difficulty.burstPause : 0.0f;
            pauseUntil_ = now + pause;
            nextShot_ = std::max(nextShot_, pauseUntil_);
        }
    }
    if (ammo_ <= 0) reload();
}

engine::Vec3 AiGun::scatter(const engine::Vec3& dir, float degrees) {
    if (degrees <= 0) return dir;
    // A direction close to vertical is nearly parallel to up, and their cross product would be too
    // short to normalize reliably.
    const engine::Vec3 helper = std::abs(dir.y) < 0.95f ? engine::Vec3::up : engine::Vec3::right;
    const engine::Vec3 u = engine::cross(helper, dir).normalized();
    const engine::Vec3 v = engine::cross(dir, u);
    const engine::Vec2 disc = world().random().insideUnitCircle();
    // Converts the half-angle to a disc radius at distance 1: 3.5 degrees gives about 0.061, or
    // 1.2 m at 20 m. The cap keeps the tangent from blowing up near 90 degrees.
    const float t = std::tan(std::min(degrees, 60.0f) * engine::kDeg2Rad);
    return (dir + (u * disc.x + v * disc.y) * t).normalized();
}

void AiGun::shoot() {
    engine::World& w = world();
    ++shotsFired_;
    const engine::Vec3 origin =
        muzzle ? muzzle->position()
               : body_->position() + engine::Vec3{0, brain_ ? brain_->chestHeight + 0.2f : 1.4f, 0};
    engine::Vec3 aimAt = brain_ ? brain_->aimPoint() : origin + body_->forward() * range;
    engine::Vec3 dir = aimAt - origin;
    // An aim point on top of the muzzle gives no direction, so the body's forward is used.
    dir = dir.sqrLength() > 1e-8f ? dir.normalized() : body_->forward();
    float spread = spreadDegrees;
    float dmg = damage;
    if (brain_) {
        const AiDifficulty& d = brain_->difficulty;
        // Scatter starts wide on a new target and settles toward the soldier's own spread.
        const float settled = brain_->aimRotator() ? brain_->aimRotator()->settledFor() : 0.0f;
        // With the defaults 2.5 and 0.8 the factor is 2.5 at first, about 1.67 after one second
        // and 1.30 after two. Without an aim rotator settled stays 0, so the scatter stays at its
        // widest.
        const float factor =
            1.0f + (std::max(d.initialSpreadFactor, 1.0f) - 1.0f) * std::exp(-d.accuracyGrowth * settled);
        spread += d.spreadDegrees * factor;
        dmg *= d.damageScale;
    }
    // Each pellet carries the full damage, while the whole shot costs one round.
    const int count = std::max(pellets, 1);
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 shot = scatter(dir, spread);
        if (instantHit || !bulletTemplate) {
            auto hit = AiBullet::fireRay(w, origin, shot, range, toMask(hitMask), body_);
            if (hit && hit->gameObject) {
                // Counts pellets that hit by ray; launched bullets are not counted here.
                ++hits_;
                AiBullet::strike(*hit->gameObject, dmg, shooter, body_);
            }
        } else {
            engine::GameObject* b = w.instantiate(*bulletTemplate, origin, engine::Quat::lookRotation(shot));
            if (auto* bullet = b->getComponent<AiBullet>()) {
                bullet->damage = dmg;
                bullet->shooter = shooter;
                bullet->owner = body_;
                bullet->hitMask = hitMask;
                bullet->launch(shot * bulletSpeed);
            }
        }
    }
    if (engine::AudioSource* src = audio.get(); src && fireClip) src->playOneShot(fireClip);
    AiAwareness::reportNoise(w, origin, noiseRadius, body_);
}

}  // namespace platform::ai
