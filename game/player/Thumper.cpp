// Thumper.cpp -- the twin-barrel launcher: shots alternate between the left and right barrel, each with its magazine.
#include "game/player/Thumper.h"

#include <algorithm>
#include <utility>

#include "engine/reflect/Reflect.h"

namespace game {

void Thumper::reflect(engine::TypeBuilder<Thumper>& t) {
    using T = Thumper;
    t.field("fireleft", &T::fireleft)
        .field("leftmuzzle", &T::leftmuzzle)
        .field("rightmuzzle", &T::rightmuzzle)
        .field("leftclip", &T::leftclip)
        .field("rightclip", &T::rightclip)
        .field("reloadAnim2", &T::reloadAnim2)
        .field("reloadSound2", &T::reloadSound2)
        .field("ammoToReload", &T::ammoToReload);
}
FPS_REGISTER(Thumper)

void Thumper::fire() {
    if (animationPlaying() || currentammo <= 0) return;
    muzzle = fireleft ? leftmuzzle : rightmuzzle;
    genericShooter::fire();
    fireleft = !fireleft;
}

void Thumper::reload() { reloadPreferringEmpty(reloadAnim2, reloadSound2); }

void Thumper::lateUpdate() {
    // The magazine is split between the barrels: the left one empties first.
    if (leftclip) leftclip->setActive(currentammo > clipSize / 2);
    if (rightclip) rightclip->setActive(currentammo > 0);
}

void Thumper::refill() {
    ammoToReload = std::max(0, std::min(clipSize - currentammo, ammo));
    currentammo += ammoToReload;
    ammo -= ammoToReload;
}

}  // namespace game
