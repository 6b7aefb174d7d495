// AutoShooter.cpp -- the assault rifle with its own butt strike and grenade throw animations and sounds.
#include "game/player/AutoShooter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/player/raycastfire.h"

namespace game {

// Gives the rifle its own butt strike and grenade throw. Each sequence blocks firing, plays its
// animation and sound, acts after a set delay and frees the weapon when the animation ends.
void AutoShooter::reflect(engine::TypeBuilder<AutoShooter>& t) {
    using A = AutoShooter;
    t.field("meleeAnim", &A::meleeAnim)
        .field("meleeSound", &A::meleeSound)
        .field("meleedelay", &A::meleedelay)
        .field("grenadeAnim", &A::grenadeAnim)
        .field("grenadeSound", &A::grenadeSound)
        .field("grenadedelay", &A::grenadedelay);
}
FPS_REGISTER(AutoShooter)

engine::Sequence AutoShooter::meleeSequence() {
    striking_ = true;
    canfire = false;
    playAnim(meleeAnim);
    if (myAudioSource && meleeSound) myAudioSource->playOneShot(meleeSound, 1);
    co_await engine::wait(meleedelay);
    if (weaponfirer) weaponfirer->fireMelee();
    // The delay times the blow, not the end of the move: firing stays blocked until the animation
    // is over.
    co_await engine::until([this] { return !animationPlaying(); });
    canfire = true;
    striking_ = false;
}

engine::Sequence AutoShooter::throwSequence() {
    throwing_ = true;
    canfire = false;
    playAnim(grenadeAnim);
    if (myAudioSource && grenadeSound) myAudioSource->playOneShot(grenadeSound, 1);
    co_await engine::wait(grenadedelay);
    // The thrower is told by message name, so renaming its "throwstuff" operation would break the
    // throw without a compile error.
    if (grenadethrower) grenadethrower->sendMessage("throwstuff", {}, engine::MessageScope::Self, false);
    co_await engine::until([this] { return !animationPlaying(); });
    // Unlike the strike, the throw goes back to the ready animation before firing is allowed
    // again.
    playAnim(readyAnim);
    canfire = true;
    throwing_ = false;
}

}  // namespace game
