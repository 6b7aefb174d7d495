// throwgrenade.cpp -- the grenade throw on the camera rig: one grenade from the selector, a sound, a voice, a toss.
#include "game/player/throwgrenade.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/player/weaponselector.h"

namespace game {

// Spends one grenade from the selector's count and tosses a copy of the template after a short
// delay. throwstuff does the immediate part: it lowers the count, plays the sound, voice and
// animation, then starts release, which waits, spawns and pushes the body. awake looks up the
// selector and the animation when they were left unset, so it has to run before the first throw.
void throwgrenade::reflect(engine::TypeBuilder<throwgrenade>& t) {
    using T = throwgrenade;
    t.field("grenade", &T::grenade)
        .field("spawnPos", &T::spawnPos)
        .field("throwforce", &T::throwforce)
        .field("ejectdelay", &T::ejectdelay)
        .field("inventory", &T::inventory)
        .field("myanimation", &T::myanimation)
        .field("throwAnim", &T::throwAnim)
        .field("myAudioSource", &T::myAudioSource)
        .field("throwSound", &T::throwSound)
        .op("throwstuff", &T::throwstuff);
}
FPS_REGISTER(throwgrenade)

void throwgrenade::awake() {
    if (!inventory) inventory = world().findObjectOfType<weaponselector>();
    if (!myanimation) myanimation = getComponent<engine::Animation>();
}

void throwgrenade::throwstuff() {
    // The count drops at once, not when the grenade appears, so with one left a second call inside
    // ejectdelay stops here.
    if (!inventory || inventory->grenade < 1) return;
    inventory->grenade -= 1;
    if (myAudioSource && throwSound) {
        myAudioSource->pitch = world().random().range(kPitchMin, kPitchMax);
        myAudioSource->playOneShot(throwSound, 1);
    }
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerAtGrenadeVO();
    if (myanimation && !throwAnim.empty()) {
        myanimation->rewind();
        myanimation->play(throwAnim);
        myanimation->rewind();
    }
    startSequence(release());
}

engine::Sequence throwgrenade::release() {
    co_await engine::wait(ejectdelay);
    if (!grenade) {
        engine::log().error("throwgrenade: no grenade template on " + gameObject()->name());
        co_return;
    }
    // Read after the wait, so the grenade leaves from where the hand is by then, not from where
    // the throw began.
    const engine::GameObject& from = spawnPos ? *spawnPos : *gameObject();
    engine::GameObject* g = world().instantiate(*grenade, from.position(), from.rotation());
    if (!g) co_return;
    g->setActive(true);
    // A template without a body still appears, but gets no push.
    if (auto* body = g->getComponent<engine::Rigidbody>())
        body->addForce(from.forward() * throwforce, engine::ForceMode::VelocityChange);
}

}  // namespace game
