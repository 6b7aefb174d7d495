// sniper.cpp -- the bolt-action rifle: a shell-ejection stroke after each shot and a top-up reload.
#include "game/player/sniper.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/reflect/Reflect.h"

namespace game {

void sniper::reflect(engine::TypeBuilder<sniper>& t) {
    t.field("shellejectAnim", &sniper::shellejectAnim).field("ammoToReload", &sniper::ammoToReload);
}
FPS_REGISTER(sniper)

void sniper::fire() {
    const int before = currentammo;
    genericShooter::fire();
    // Only a shot that went off works the bolt; a reload started by the last round has its own animation.
    if (currentammo < before && currentammo > 0 && !shellejectAnim.empty()) startSequence(ejectStroke());
}

engine::Sequence sniper::ejectStroke() {
    co_await engine::until([this] { return !animationPlaying(); });
    if (!isreloading) playAnim(shellejectAnim);
}

void sniper::refill() {
    // A bolt rifle is topped up round by round, so what is still chambered is kept.
    ammoToReload = std::max(0, std::min(clipSize - currentammo, ammo));
    currentammo += ammoToReload;
    ammo -= ammoToReload;
}

}  // namespace game
