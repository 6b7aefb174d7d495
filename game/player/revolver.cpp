// revolver.cpp -- the six-shooter: visible rounds in the cylinder and a reload that loads them one at a time.
#include "game/player/revolver.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/reflect/Reflect.h"

namespace game {

void revolver::reflect(engine::TypeBuilder<revolver>& t) {
    using R = revolver;
    t.field("bullet1", &R::bullet1)
        .field("bullet2", &R::bullet2)
        .field("bullet3", &R::bullet3)
        .field("bullet4", &R::bullet4)
        .field("bullet5", &R::bullet5)
        .field("bullet6", &R::bullet6)
        .field("reloadbulletAnim", &R::reloadbulletAnim)
        .field("ammoToReload", &R::ammoToReload);
}
FPS_REGISTER(revolver)

void revolver::lateUpdate() {
    engine::GameObject* chambers[kChambers] = {bullet1.get(), bullet2.get(), bullet3.get(),
                                               bullet4.get(), bullet5.get(), bullet6.get()};
    for (int i = 0; i < kChambers; ++i)
        if (chambers[i]) chambers[i]->setActive(i < currentammo);
}

float revolver::reloadLength() {
    const float open = genericShooter::reloadLength();
    const int rounds = std::max(0, std::min(clipSize - currentammo, ammo));
    const float each = myanimation && !reloadbulletAnim.empty() ? myanimation->clipLength(reloadbulletAnim) : 0;
    return open + each * static_cast<float>(rounds);
}

void revolver::refill() {
    // Spent cases are tipped out but live rounds stay in the cylinder.
    ammoToReload = std::max(0, std::min(clipSize - currentammo, ammo));
    currentammo += ammoToReload;
    ammo -= ammoToReload;
}

}  // namespace game
