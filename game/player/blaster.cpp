// blaster.cpp -- the energy shotgun: a pump stroke with its sound after each shot.
#include "game/player/blaster.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"

namespace game {

void blaster::reflect(engine::TypeBuilder<blaster>& t) {
    t.field("pumpAnim", &blaster::pumpAnim).field("pumpSound", &blaster::pumpSound);
}
FPS_REGISTER(blaster)

void blaster::fire() {
    const int before = currentammo;
    genericShooter::fire();
    if (currentammo < before && currentammo > 0) startSequence(pumpStroke());
}

engine::Sequence blaster::pumpStroke() {
    co_await engine::until([this] { return !animationPlaying(); });
    if (isreloading) co_return;
    playAnim(pumpAnim);
    if (myAudioSource && pumpSound) myAudioSource->playOneShot(pumpSound, 1);
}

}  // namespace game
