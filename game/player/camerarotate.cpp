// camerarotate.cpp -- the look camera's pitch from the look pad, with weapon kick and idle sway.
#include "game/player/camerarotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "game/hud/UIManagerScript.h"
#include "platform/input/InputLayer.h"

namespace game {

// Turns vertical look input, weapon kick, recovery and idle sway into one pitch angle, rotationY,
// and eases the camera towards it. start captures the rest rotation that later pitches are built
// on, so it has to run before update. offsetY is the kick added per frame, and totalOffsetY
// remembers how much of it is still to be taken back.
void camerarotate::reflect(engine::TypeBuilder<camerarotate>& t) {
    using R = camerarotate;
    t.field("sensitivityY", &R::sensitivityY)
        .field("minimumY", &R::minimumY)
        .field("maximumY", &R::maximumY)
        .field("rotationY", &R::rotationY)
        .field("aimSens", &R::aimSens)
        .field("normalSens", &R::normalSens)
        .field("smooth", &R::smooth)
        .field("offsetY", &R::offsetY)
        .field("totalOffsetY", &R::totalOffsetY)
        .field("resetSpeed", &R::resetSpeed)
        .field("resetDelay", &R::resetDelay)
        .field("maxKickback", &R::maxKickback)
        .field("smoothFactor", &R::smoothFactor)
        .field("idleSway", &R::idleSway)
        .field("originalRotation", &R::originalRotation)
        .field("tRotation", &R::tRotation)
        .field("UIM", &R::UIM);
}
FPS_REGISTER(camerarotate)

namespace {

// Undoes at most one full turn before clamping: with limits of -70 and 70, 370 becomes 10 and 80
// becomes 70.
float clampAngle(float angle, float lo, float hi) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return engine::clamp(angle, lo, hi);
}

// Euler angles come back in 0..360; pitch reads better signed.
float signedAngle(float a) { return a > 180 ? a - 360 : a; }

}  // namespace

void camerarotate::start() {
    originalRotation = gameObject()->localRotation();
    tRotation = originalRotation;
}

void camerarotate::update() {
    // Without an authored HUD manager the level's own one decides about the pause.
    UIManagerScript* hud = UIM ? UIM.get() : UIManagerScript::Insatnce.get();
    if (hud && hud->isGamePause) return;
    engine::World& w = world();
    const float dt = w.clock().deltaTime();
    platform::InputLayer& input = platform::InputLayer::of(w);

    const bool aiming = input.getButton("Aim");
    sensitivityY = aiming ? aimSens : normalSens;
    idleSway = aiming ? 0.0f : 0.01f;
    const float tilt = input.getAxis("Mouse Y") * sensitivityY;
    rotationY += tilt;

    // Upward kick only: recovery brings a positive total back down.
    float recover = 0;
    if (resetDelay > 0) {
        resetDelay -= dt;
    } else if (totalOffsetY > 0) {
        // Capped by what is left of the kick, so recovery cannot pull the view below where the
        // kick began.
        recover = std::min(resetSpeed * dt, totalOffsetY);
    }

    if (totalOffsetY < maxKickback) {
        totalOffsetY += offsetY;
    } else {
        // Once the kick has used up maxKickback it stops, and halving the delay each such frame
        // brings recovery on sooner.
        offsetY = 0;
        resetDelay *= 0.5f;
    }

    // The limits apply before kick and recovery, so a kick may pass maximumY until the next
    // frame's clamp.
    rotationY = clampAngle(rotationY, minimumY, maximumY) + offsetY - recover;

    // Pulling down by hand counts as recovery: a total of 3 with a tilt of -2 leaves 1 to take
    // back.
    if (tilt < 0) totalOffsetY += tilt;
    totalOffsetY = std::max(totalOffsetY - recover, 0.0f);

    rotationY += std::sin(static_cast<float>(w.clock().time())) * idleSway;

    tRotation = originalRotation * engine::Quat::angleAxis(rotationY, engine::Vec3::left);

    const float f = engine::clamp(totalOffsetY * smoothFactor, 1.0f, smoothFactor);
    // With smoothFactor 2 and dt 0.02, k is 0.25 at rest and 0.5 once totalOffsetY reaches 1, so
    // the camera follows a kick faster.
    const float k = smoothFactor != 0 ? f * dt * 25 / smoothFactor : 1.0f;
    engine::GameObject* self = gameObject();
    const engine::Vec3 current = self->localEulerAngles();
    const engine::Vec3 target = engine::slerp(self->localRotation(), tRotation, k).eulerAngles();
    // Only the pitch follows; yaw and roll stay with whatever holds them.
    self->setLocalEulerAngles(engine::Vec3{signedAngle(target.x), current.y, current.z});
}

}  // namespace game
