// AiAimRotator.cpp -- body yaw toward a lagging aim point, optional pitch of an arm pivot.
#include "platform/ai/AiAimRotator.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Reflect.h"
#include "platform/ai/AiAwareness.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiTargetTracker.h"

namespace platform::ai {

// Keeps an aim point that chases the target and turns the body after it. Each update() first
// decides whether a fight is on: if so, it takes rotation over from the nav agent, moves the aim,
// yaws the body and pitches the optional pivot; if not, it hands rotation back. onTarget() and
// settledFor() report on that same aim state, and without a brain there is never any aim.
void AiAimRotator::reflect(engine::TypeBuilder<AiAimRotator>& t) {
    t.field("fireTolerance", &AiAimRotator::fireTolerance)
        .field("pitchPivot", &AiAimRotator::pitchPivot)
        .readOnly("onTarget", &AiAimRotator::onTarget);
}
FPS_REGISTER(AiAimRotator)

void AiAimRotator::awake() {
    brain_ = getComponent<AiBrain>();
}

bool AiAimRotator::onTarget() const {
    if (!isAiming()) return false;
    engine::Vec3 to = aim_ - gameObject()->position();
    to.y = 0;
    engine::Vec3 fwd = gameObject()->forward();
    fwd.y = 0;
    // Within a centimetre of flat distance there is no usable direction to measure, so the aim
    // counts as on target.
    if (to.sqrLength() < 1e-4f) return true;
    return engine::angle(fwd, to) <= fireTolerance;
}

float AiAimRotator::settledFor() const {
    // settledSince_ restarts on a new target or a large jump, so the result drops back to zero
    // then as well.
    return isAiming() ? static_cast<float>(world().clock().time() - settledSince_) : 0.0f;
}

void AiAimRotator::onDisable() {
    aiming_ = false;
    aimingAt_ = nullptr;
    // Without this the agent would keep moving with its own turning switched off, as update() no
    // longer runs to restore it.
    if (brain_ && brain_->agent()) brain_->agent()->updateRotation = true;
}

void AiAimRotator::update() {
    AiTargetTracker* tracker = brain_ ? brain_->tracker() : nullptr;
    engine::NavMeshAgent* agent = brain_ ? brain_->agent() : nullptr;
    // A target out of sight for 2.9 s is still aimed at, at its last known position; from 3 s on
    // the aim is dropped.
    const bool fighting = brain_ && !brain_->isDead() && tracker && tracker->hasTarget() &&
                          (brain_->state() == AiState::Combat || brain_->state() == AiState::Dodge) &&
                          tracker->timeSinceSeen() < 3.0f;
    if (!fighting) {
        // Handed back only when an aim ends, so idle frames leave the agent's setting alone.
        if (aiming_ && agent) agent->updateRotation = true;
        aiming_ = false;
        aimingAt_ = nullptr;
        return;
    }
    const float dt = world().clock().deltaTime();
    const double now = world().clock().time();
    engine::GameObject* target = tracker->target();
    const engine::Vec3 wanted =
        tracker->targetVisible() ? AiAwareness::aimPointOf(*target) : tracker->lastKnownPosition();
    if (!aiming_ || aimingAt_ != target) {
        // A fresh target: the aim starts where the body faces, at the target's distance and height.
        const float dist = (wanted - gameObject()->position()).length();
        engine::Vec3 fwd = gameObject()->forward();
        aim_ = gameObject()->position() + fwd * dist;
        aim_.y = wanted.y;
        settledSince_ = now;
        aimingAt_ = target;
        aiming_ = true;
    }
    // The share of the gap closed this frame: a tracking speed of 4 at a dt of 0.02 closes 8
    // percent. The upper clamp keeps a long frame from overshooting the target.
    const float follow = std::clamp(brain_->difficulty.trackingSpeed * dt, 0.0f, 1.0f);
    // Measured before the aim moves, because the step below shrinks the gap that the jump test
    // looks at.
    const float before = (wanted - aim_).length();
    aim_ = aim_ + (wanted - aim_) * follow;
    // Large jumps of the target unsettle the aim.
    if (before > 2.5f) settledSince_ = now;
    if (agent) agent->updateRotation = false;

    engine::Vec3 to = aim_ - gameObject()->position();
    // Flattened so that the body only yaws; height is left to the pivot.
    to.y = 0;
    if (to.sqrLength() > 1e-6f) {
        const engine::Quat want = engine::Quat::lookRotation(to.normalized());
        gameObject()->setRotation(
            engine::rotateTowards(gameObject()->rotation(), want, brain_->difficulty.turnSpeed * dt));
    }
    if (engine::GameObject* pivot = pitchPivot.get()) {
        const engine::Vec3 d = aim_ - pivot->position();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // Negated because a positive pitch tips the part downward: an aim point 1 up and 1 ahead
        // gives -45 degrees.
        const float pitch = -std::atan2(d.y, std::max(flat, 1e-3f)) * engine::kRad2Deg;
        pivot->setLocalEulerAngles({pitch, 0, 0});
    }
}

}  // namespace platform::ai
