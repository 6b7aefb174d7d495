// AISight.h -- a drone's eye and ear: finds the drone target by tag and tells whether it is seen or heard.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class IHealth;

class AISight : public engine::Component {
    FPS_COMPONENT(AISight, engine::Component)
  public:
    static constexpr const char* kGroundTargetTag = "DroneIdentifire";
    static constexpr const char* kFlyingTargetTag = "DroneIdentiFly";

    // The eye: origin and forward of every sight test; this object when not authored.
    engine::Ref<engine::GameObject> sight;
    // Full opening angle of the view cone, degrees.
    float FOV = 110;
    float rangeMax = 1000;
    float rangeMin = 0;
    float hearingRange = 30;
    engine::Ref<engine::Collider> playerCollider;
    engine::Ref<engine::Rigidbody> playerRigidbody;
    // The target's health, when it has one (kept with a guard so a removed one reads null).
    IHealth* playerHealth() const { return playerHealthOwner_ ? playerHealth_ : nullptr; }
    engine::RaycastHit hit;
    engine::Ref<engine::GameObject> _player;
    int layerMask = 0;
    bool isFlying = false;
    // The target was the first thing this frame's sight ray hit.
    bool isInView = false;
    engine::Vec3 targetPosition;
    engine::Vec3 lastTargetPosition;

    engine::GameObject* player() const { return _player.get(); }
    void setPlayer(engine::GameObject* p);

    engine::Vec3 playerCenter() const;
    // From the eye to the target's centre, not normalised.
    engine::Vec3 playerDirection() const;
    engine::Vec3 playerDirectionHorizontal() const;
    engine::Vec3 playerVelocity() const;
    bool playerVisible();
    bool CanSeePlayer() { return playerVisible(); }
    bool CanHearPlayer() const;
    bool IsPlayerDead() const;
    // The way to a point short of the target by `offsetFromTarget` metres horizontally.
    engine::Vec3 GetPlayerNearestDirection(float offsetFromTarget) const;

    const char* targetTag() const { return isFlying ? kFlyingTargetTag : kGroundTargetTag; }

    void start() override;
    void update() override;

  private:
    // Casts the sight ray at the target into `hit`; false when nothing was hit.
    bool castAtTarget();
    IHealth* playerHealth_ = nullptr;
    engine::Ref<engine::Component> playerHealthOwner_;
};

}  // namespace game
