// knife.cpp -- the melee weapon: a random strike animation and sound per swing, the blow landing after a delay.
#include "game/player/knife.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/player/raycastfire.h"

namespace game {

void knife::reflect(engine::TypeBuilder<knife>& t) {
    t.field("attackAnims", &knife::attackAnims)
        .field("attackSounds", &knife::attackSounds)
        .field("strikedelay", &knife::strikedelay)
        .field("strikes", &knife::strikes);
}
FPS_REGISTER(knife)

void knife::fire() {
    if (animationPlaying() || striking()) return;
    if (!attackAnims.empty()) {
        const int i = world().random().range(0, static_cast<int>(attackAnims.size()));
        playAnim(attackAnims[static_cast<std::size_t>(i)]);
    }
    if (!attackSounds.empty() && fireAudioSource) {
        const int i = world().random().range(0, static_cast<int>(attackSounds.size()));
        fireAudioSource->playOneShot(attackSounds[static_cast<std::size_t>(i)], 1);
    }
    ++strikes;
    startSequence(strike(strikedelay));
}

engine::Sequence knife::strike(float delay) {
    pending_ = true;
    co_await engine::wait(delay);
    pending_ = false;
    if (weaponfirer) weaponfirer->fireMelee();
}

// A blade has nothing to load.
void knife::reload() {}

void knife::handleEmpty(bool) {}

}  // namespace game
