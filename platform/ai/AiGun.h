// AiGun.h -- an AI weapon: bursts at its rate, magazine and reload, scatter, instant rays or projectiles.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "platform/ai/AiLayers.h"
#include "platform/ai/AiShooterId.h"

namespace engine {
class AudioSource;
}

namespace platform::ai {

class AiBrain;

// Fires while its brain wants to; the game switches it off at death (setEnabled(false)).
class AiGun : public engine::Component {
    FPS_COMPONENT(AiGun, engine::Component)
  public:
    float damage = 12.0f;
    // Shots per second within a burst.
    float fireRate = 6.0f;
    int magazineSize = 24;
    float reloadTime = 2.0f;
    // Projectiles per shot (shotguns).
    int pellets = 1;
    // The weapon's own scatter, added to the soldier's (difficulty) scatter, degrees.
    float spreadDegrees = 1.0f;
    float range = 80.0f;
    // The distance band the soldier tries to fight from with this weapon.
    float preferredMinRange = 6.0f;
    float preferredMaxRange = 22.0f;
    // Instant rays when set or without a bullet template; otherwise the template (with an AiBullet) is fired.
    bool instantHit = true;
    engine::Ref<engine::GameObject> bulletTemplate;
    float bulletSpeed = 80.0f;
    // Where shots leave; the character's chest when unset.
    engine::Ref<engine::GameObject> muzzle;
    int hitMask = kDefaultShotMask;
    AiShooterId shooter;
    float noiseRadius = 35.0f;
    engine::Ref<engine::AudioSource> audio;
    engine::AudioClipRef fireClip;

    // Held by the brain; bursts, pauses and reloads are the gun's business.
    void setTriggerHeld(bool held) { triggerHeld_ = held; }
    bool triggerHeld() const { return triggerHeld_; }
    int ammo() const { return ammo_; }
    bool isReloading() const { return reloading_; }
    std::uint64_t shotsFired() const { return shotsFired_; }
    std::uint64_t hitsLanded() const { return hits_; }
    // Starts a reload now unless full or already reloading.
    void reload();

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

  private:
    void shoot();
    engine::Vec3 scatter(const engine::Vec3& dir, float degrees);

    AiBrain* brain_ = nullptr;
    engine::GameObject* body_ = nullptr;
    int ammo_ = 0;
    int burstLeft_ = 0;
    double nextShot_ = 0;
    double pauseUntil_ = 0;
    double reloadDone_ = 0;
    bool reloading_ = false;
    bool triggerHeld_ = false;
    bool wasHeld_ = false;
    std::uint64_t shotsFired_ = 0;
    std::uint64_t hits_ = 0;
};

}  // namespace platform::ai
