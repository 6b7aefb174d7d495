// machinegun.cpp -- the belt-fed gun: the last rounds of the belt are visible, and an empty belt has its own reload.
#include "game/player/machinegun.h"

#include <algorithm>
#include <utility>

#include "engine/reflect/Reflect.h"

namespace game {

// Shows what is left in the magazine as up to eight round models, set again on each lateUpdate
// from currentammo. Reloading goes through the base class's shared path, handing it a second clip
// and sound for an empty magazine.
void machinegun::reflect(engine::TypeBuilder<machinegun>& t) {
    using M = machinegun;
    t.field("bullet1", &M::bullet1)
        .field("bullet2", &M::bullet2)
        .field("bullet3", &M::bullet3)
        .field("bullet4", &M::bullet4)
        .field("bullet5", &M::bullet5)
        .field("bullet6", &M::bullet6)
        .field("bullet7", &M::bullet7)
        .field("bullet8", &M::bullet8)
        .field("nextbullet", &M::nextbullet)
        .field("reloadAnim2", &M::reloadAnim2)
        .field("reloadSound2", &M::reloadSound2);
}
FPS_REGISTER(machinegun)

void machinegun::reload() { reloadPreferringEmpty(reloadAnim2, reloadSound2); }

void machinegun::lateUpdate() {
    engine::GameObject* rounds[kVisibleRounds] = {bullet1.get(), bullet2.get(), bullet3.get(), bullet4.get(),
                                                  bullet5.get(), bullet6.get(), bullet7.get(), bullet8.get()};
    // Clamping keeps the loop's comparison in range: 50 rounds light all eight models, while 3
    // leave bullet1 to bullet3 active and hide the rest. Unassigned models are skipped.
    nextbullet = std::clamp(currentammo, 0, kVisibleRounds);
    for (int i = 0; i < kVisibleRounds; ++i)
        if (rounds[i]) rounds[i]->setActive(i < nextbullet);
}

}  // namespace game
