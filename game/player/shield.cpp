// shield.cpp -- the riot shield: a guard stance on "Aim" in place of aiming, and a bash on fire.
#include "game/player/shield.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/player/playercontroller.h"
#include "platform/input/InputLayer.h"

namespace game {

void shield::reflect(engine::TypeBuilder<shield>& t) {
    t.field("guardAnim", &shield::guardAnim)
        .field("unguardAnim", &shield::unguardAnim)
        .field("guarding", &shield::guarding);
}
FPS_REGISTER(shield)

void shield::applyPose(float s) {
    auto& input = platform::InputLayer::of(world());
    const bool aimHeld = input.getButton("Aim") || input.getAxis("Aim") > 0.1f;
    // The shield has no sights: the base pose step must not zoom, so it sees the button released.
    canaim = false;
    genericShooter::applyPose(s);
    canaim = true;
    const bool wantGuard = aimHeld && !retract && !(playercontrol && playercontrol->running);
    if (wantGuard == guarding) return;
    guarding = wantGuard;
    playAnim(guarding ? guardAnim : unguardAnim);
}

}  // namespace game
