// AutoDisabler.cpp -- each showing restarts the wait from zero (switching off stops the old one).
#include "game/world/AutoDisabler.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace game {

void AutoDisabler::reflect(engine::TypeBuilder<AutoDisabler>& t) {
    t.field("time", &AutoDisabler::time).field("isHeadshotAnim", &AutoDisabler::isHeadshotAnim);
}
FPS_REGISTER(AutoDisabler)

void AutoDisabler::onEnable() {
    // The shrink leaves the scale at zero; the next showing must be full size again.
    if (!haveScale_) {
        shownScale_ = gameObject()->localScale();
        haveScale_ = true;
    }
    gameObject()->setLocalScale(shownScale_);
    startSequence(hideLater());
}

engine::Sequence AutoDisabler::hideLater() {
    co_await engine::wait(time);
    if (isHeadshotAnim) {
        gameObject()->setLocalScale({0, 0, 0});
        co_await engine::wait(2.0f);
    }
    gameObject()->setActive(false);
}

}  // namespace game
