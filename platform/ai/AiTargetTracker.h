// AiTargetTracker.h -- chooses whom a soldier fights and keeps its view of them: seen, last seen where, since
// when.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "platform/ai/AiLayers.h"

namespace platform::ai {

class AiBrain;

class AiTargetTracker : public engine::Component {
    FPS_COMPONENT(AiTargetTracker, engine::Component)
  public:
    // Eye height above the character's position.
    float eyeHeight = 1.6f;
    int sightMask = kDefaultShotMask;
    // Rays one perception pass may spend; more candidates wait for the next pass.
    int maxRaysPerThink = 2;
    // A target still in sight is kept out to this multiple of the awareness range, and seen in any direction.
    float keepRangeFactor = 1.3f;

    // ---- what the game calls
    // -------------------------------------------------------------------------------- On being hit: look in
    // every direction (not just the view cone) for the attacker -- the shooter a bullet reported, else the
    // nearest visible enemy -- and turn to fight it. When nothing is in sight the brain goes to look where
    // the attacker was. Returns whether a target is now in sight.
    bool checkLineOfSightAllDirections();

    // ---- used by the other roles
    // ---------------------------------------------------------------------------- One perception pass: keep
    // or drop the current target, look for a nearer one in the view cone.
    void think();
    // Someone shot us (told by the bullet before its damage arrives).
    void noteAttacker(engine::GameObject* attacker);
    // A squad mate or a noise points at a target we cannot see yet.
    void reportTarget(engine::GameObject* target, const engine::Vec3& seenAt);
    void clearTarget();

    engine::GameObject* target() const { return target_.get(); }
    bool hasTarget() const { return target_.get() != nullptr; }
    bool targetVisible() const { return visible_ && hasTarget(); }
    // Where the target was last seen (its aim point then).
    const engine::Vec3& lastKnownPosition() const { return lastKnown_; }
    // Seconds of unbroken sight of the current target (0 when not in sight).
    float visibleFor() const;
    // Seconds since the target was last in sight (large when never).
    float timeSinceSeen() const;
    engine::Vec3 eyePosition() const;

    void awake() override;

  private:
    bool canSee(engine::GameObject& candidate, bool anyDirection, float range, int& raysLeft);
    void acquire(engine::GameObject* t, bool seen);
    void shareWithSquad(engine::GameObject* t);
    float awarenessRange() const;
    float viewAngle() const;

    AiBrain* brain_ = nullptr;
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> attacker_;
    engine::Vec3 lastKnown_;
    bool visible_ = false;
    double seenSince_ = 0;
    double lastSeen_ = -1e9;
    double nextLookAround_ = 0;
};

}  // namespace platform::ai
