// meleeWeapon.cpp -- the quick strike on the camera rig: an animation and a sound, the blow landing after a delay.
#include "game/player/meleeWeapon.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/player/raycastfire.h"

namespace game {

void meleeWeapon::reflect(engine::TypeBuilder<meleeWeapon>& t) {
    using M = meleeWeapon;
    t.field("delay", &M::delay)
        .field("rayfirer", &M::rayfirer)
        .field("myanimation", &M::myanimation)
        .field("meleeAnim", &M::meleeAnim)
        .field("myAudioSource", &M::myAudioSource)
        .field("meleeSound", &M::meleeSound)
        .field("striking", &M::striking)
        .op("domelee", &M::domelee);
}
FPS_REGISTER(meleeWeapon)

void meleeWeapon::awake() {
    if (!rayfirer) rayfirer = getComponent<raycastfire>();
    if (!rayfirer) rayfirer = world().findObjectOfType<raycastfire>();
    if (!myanimation) myanimation = getComponent<engine::Animation>();
}

// The sequence goes with the object; a strike cut short must not block the next one.
void meleeWeapon::onDisable() { striking = false; }

void meleeWeapon::domelee() {
    if (striking) return;
    startSequence(strike());
}

engine::Sequence meleeWeapon::strike() {
    striking = true;
    if (myanimation && !meleeAnim.empty()) {
        myanimation->rewind();
        myanimation->play(meleeAnim);
        myanimation->rewind();
    }
    if (myAudioSource && meleeSound) myAudioSource->playOneShot(meleeSound, 1);
    co_await engine::wait(delay);
    if (rayfirer) rayfirer->fireMelee();
    if (myanimation) co_await engine::until([this] { return !myanimation || !myanimation->isPlaying(); });
    striking = false;
}

}  // namespace game
