// playerrotate.cpp -- the player's yaw from the look pad, with weapon kick and ladder facing.
#include "game/player/playerrotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "game/hud/UIManagerScript.h"
#include "platform/input/InputLayer.h"

namespace game {

void playerrotate::reflect(engine::TypeBuilder<playerrotate>& t) {
    using R = playerrotate;
    t.field("sensitivityX", &R::sensitivityX)
        .field("minimumX", &R::minimumX)
        .field("maximumX", &R::maximumX)
        .field("rotationX", &R::rotationX)
        .field("aimSens", &R::aimSens)
        .field("normalSens", &R::normalSens)
        .field("smooth", &R::smooth)
        .field("offsetX", &R::offsetX)
        .field("totalOffsetX", &R::totalOffsetX)
        .field("resetSpeed", &R::resetSpeed)
        .field("resetDelay", &R::resetDelay)
        .field("maxKickback", &R::maxKickback)
        .field("smoothFactor", &R::smoothFactor)
        .field("climbing", &R::climbing)
        .field("ladderforward", &R::ladderforward)
        .field("ladderrotation", &R::ladderrotation)
        .field("originalRotation", &R::originalRotation)
        .field("tRotation", &R::tRotation)
        .field("UIM", &R::UIM);
}
FPS_REGISTER(playerrotate)

namespace {

float clampAngle(float angle, float lo, float hi) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return engine::clamp(angle, lo, hi);
}

}  // namespace

void playerrotate::start() {
    originalRotation = gameObject()->localRotation();
    tRotation = originalRotation;
}

void playerrotate::update() {
    // Without an authored HUD manager the level's own one decides about the pause.
    UIManagerScript* hud = UIM ? UIM.get() : UIManagerScript::Insatnce.get();
    if (hud && hud->isGamePause) return;
    engine::World& w = world();
    const float dt = w.clock().deltaTime();
    platform::InputLayer& input = platform::InputLayer::of(w);

    sensitivityX = input.getButton("Aim") ? aimSens : normalSens;
    const float turn = input.getAxis("Mouse X") * sensitivityX;
    rotationX += turn;

    // Recovery takes the kick back toward zero from either side, never past it.
    float recover = 0;
    if (resetDelay > 0) {
        resetDelay -= dt;
    } else {
        const float step = std::min(resetSpeed * dt, std::fabs(totalOffsetX));
        recover = totalOffsetX < 0 ? -step : step;
    }

    // Sideways kick goes left or right at random, so a burst wanders rather than drifts.
    if (offsetX != 0 && w.random().value() < 0.5f) offsetX = -offsetX;
    if (totalOffsetX > -maxKickback && totalOffsetX < maxKickback)
        totalOffsetX += offsetX;
    else
        resetDelay *= 0.5f;

    rotationX = clampAngle(rotationX, minimumX, maximumX) + offsetX - recover;

    if (turn < 0) totalOffsetX += turn;
    totalOffsetX = std::max(totalOffsetX - recover, 0.0f);

    if (climbing) {
        // Facing the rungs becomes the new rest facing, so the look resumes from there after the ladder.
        ladderrotation = engine::Quat::lookRotation(engine::Vec3{ladderforward.x, 0, ladderforward.z});
        tRotation = ladderrotation;
        rotationX = 0;
        originalRotation = tRotation;
    } else {
        tRotation = originalRotation * engine::Quat::angleAxis(rotationX, engine::Vec3::up);
    }

    const float f = engine::clamp(totalOffsetX * smoothFactor, 1.0f, smoothFactor);
    const float k = smoothFactor != 0 ? f * dt * 25 / smoothFactor : 1.0f;
    gameObject()->setLocalRotation(engine::slerp(gameObject()->localRotation(), tRotation, k));
}

}  // namespace game
