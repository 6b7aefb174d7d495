// VictorySoloTagHandlerScript.cpp -- the banner's slam cue and its hand-over to the mission complete screen.
#include "game/hud/VictorySoloTagHandlerScript.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundHandlerScript.h"

namespace game {

void VictorySoloTagHandlerScript::reflect(engine::TypeBuilder<VictorySoloTagHandlerScript>& t) {
    using V = VictorySoloTagHandlerScript;
    t.field("missionCompleteScreen", &V::missionCompleteScreen)
        .field("playerAnimator", &V::playerAnimator)
        .op("TriggerSlam", &V::TriggerSlam)
        .op("TriggerMCScreen", &V::TriggerMCScreen);
}
FPS_REGISTER(VictorySoloTagHandlerScript)

void VictorySoloTagHandlerScript::TriggerSlam() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerWinSlam();
}

void VictorySoloTagHandlerScript::TriggerMCScreen() {
    if (missionCompleteScreen) missionCompleteScreen->setActive(true);
    // The victory pose freezes behind the screen.
    if (playerAnimator) playerAnimator->setEnabled(false);
}

}  // namespace game
