// shotgun.cpp -- the pump gun: shells loaded one at a time, a pump stroke after each shot.
#include "game/player/shotgun.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Adds two timed strokes to the base weapon: a pump after a shot and a shell-by-shell reload.
// reloadLength() both reports the reload time and starts loadShells(), which plays the matching
// clips, while refill() moves the ammo.
void shotgun::reflect(engine::TypeBuilder<shotgun>& t) {
    using S = shotgun;
    t.field("toreloadAnim", &S::toreloadAnim)
        .field("reloadonceAnim", &S::reloadonceAnim)
        .field("reloadlastAnim", &S::reloadlastAnim)
        .field("reloadonceSound", &S::reloadonceSound)
        .field("pumpAnim", &S::pumpAnim)
        .field("pumpSound", &S::pumpSound)
        .field("handshell", &S::handshell)
        .field("ammoToReload", &S::ammoToReload);
}
FPS_REGISTER(shotgun)

void shotgun::fire() {
    const int before = currentammo;
    genericShooter::fire();
    // A drop in currentammo shows that the base really fired; the shot that empties the gun gets
    // no pump.
    if (currentammo < before && currentammo > 0) startSequence(pumpStroke());
}

engine::Sequence shotgun::pumpStroke() {
    co_await engine::until([this] { return !animationPlaying(); });
    // A reload may have begun during the wait, and the pump clip would cut into its animation.
    if (isreloading) co_return;
    playAnim(pumpAnim);
    if (myAudioSource && pumpSound) myAudioSource->playOneShot(pumpSound, 1);
}

float shotgun::reloadLength() {
    // With 5 of 8 loaded and 2 in reserve this is 2. It must be read before refill() changes the
    // counts.
    const int shells = std::max(0, std::min(clipSize - currentammo, ammo));
    auto len = [this](const std::string& n) { return myanimation && !n.empty() ? myanimation->clipLength(n) : 0.0f; };
    // Each call starts a new loading sequence, so call this once per reload.
    if (shells > 0 && !reloadonceAnim.empty()) startSequence(loadShells(shells));
    return len(toreloadAnim) + len(reloadonceAnim) * static_cast<float>(shells) + len(reloadlastAnim);
}

engine::Sequence shotgun::loadShells(int shells) {
    auto len = [this](const std::string& n) { return myanimation && !n.empty() ? myanimation->clipLength(n) : 0.0f; };
    if (handshell) handshell->setActive(true);
    // The opening clip is only waited out here, not played.
    co_await engine::wait(len(toreloadAnim));
    for (int i = 0; i < shells; ++i) {
        playAnim(reloadonceAnim);
        if (myAudioSource && reloadonceSound) myAudioSource->playOneShot(reloadonceSound, 1);
        co_await engine::wait(len(reloadonceAnim));
    }
    if (handshell) handshell->setActive(false);
    playAnim(reloadlastAnim);
}

void shotgun::refill() {
    // Shells go in one by one on top of those still in the tube.
    ammoToReload = std::max(0, std::min(clipSize - currentammo, ammo));
    // The same 5 of 8 with 2 in reserve becomes 7 and 0; the total stays the same.
    currentammo += ammoToReload;
    ammo -= ammoToReload;
}

}  // namespace game
