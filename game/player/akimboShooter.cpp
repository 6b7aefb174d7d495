// akimboShooter.cpp -- a gun in each hand: shots alternate between the sides, each with its own muzzle and sound.
#include "game/player/akimboShooter.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"

namespace game {

void akimboShooter::reflect(engine::TypeBuilder<akimboShooter>& t) {
    using A = akimboShooter;
    t.field("fireleft", &A::fireleft)
        .field("leftmuzzle", &A::leftmuzzle)
        .field("rightmuzzle", &A::rightmuzzle)
        .field("leftfireAnim", &A::leftfireAnim)
        .field("rightfireAnim", &A::rightfireAnim)
        .field("leftAudioSource", &A::leftAudioSource)
        .field("rightAudioSource", &A::rightAudioSource)
        .field("leftshellPos", &A::leftshellPos)
        .field("rightshellPos", &A::rightshellPos);
}
FPS_REGISTER(akimboShooter)

void akimboShooter::fire() {
    if (animationPlaying() || currentammo <= 0) return;
    // The shared shot steps read the one muzzle, animation, source and port: point them at this side first.
    muzzle = fireleft ? leftmuzzle : rightmuzzle;
    fireAnim = fireleft ? leftfireAnim : rightfireAnim;
    if (engine::AudioSource* side = fireleft ? leftAudioSource.get() : rightAudioSource.get()) fireAudioSource = side;
    if (engine::GameObject* port = fireleft ? leftshellPos.get() : rightshellPos.get()) shellPos = port;
    genericShooter::fire();
    fireleft = !fireleft;
}

}  // namespace game
