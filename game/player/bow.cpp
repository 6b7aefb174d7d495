// bow.cpp -- the bow: arrows launched from the string, with a draw and a release animation and a draw sound.
#include "game/player/bow.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"

namespace game {

void bow::reflect(engine::TypeBuilder<bow>& t) {
    t.field("aimAnim", &bow::aimAnim)
        .field("unaimAnim", &bow::unaimAnim)
        .field("aimSound", &bow::aimSound)
        .field("drawn", &bow::drawn);
}
FPS_REGISTER(bow)

void bow::applyPose(float s) {
    RPG::applyPose(s);
    // Drawn exactly while the pose step chose the aim view.
    const bool aiming = nextField == aimFOV && !retract;
    if (aiming == drawn) return;
    drawn = aiming;
    if (animationPlaying()) return;
    playAnim(drawn ? aimAnim : unaimAnim);
    if (drawn && myAudioSource && aimSound) myAudioSource->playOneShot(aimSound, 1);
}

}  // namespace game
