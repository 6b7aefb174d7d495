// StoreLockNotice.cpp -- the second-copy question on the splash.
#include "game/meta/StoreLockNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "platform/Services.h"
#include "platform/device/DeviceServices.h"

namespace game {

// Holds the game clock still while the player decides what to do about a save file held by another
// copy. The start method decides whether to ask, and asking_ marks the question as open: both
// buttons and release do nothing without it. The answer is kept in a world system instead of in
// this component, so a later splash can read it.
void StoreLockNotice::reflect(engine::TypeBuilder<StoreLockNotice>& t) {
    t.field("panel", &StoreLockNotice::panel)
        .op("OnQuit", &StoreLockNotice::OnQuit)
        .op("OnPlayWithoutSaving", &StoreLockNotice::OnPlayWithoutSaving);
}
FPS_REGISTER(StoreLockNotice)

void StoreLockNotice::start() {
    engine::World& w = world();
    const bool ask = w.store().lockedByAnotherCopy() && !w.system<StoreLockChoice>().settled;
    if (panel) panel->setActive(ask);
    if (!ask) return;
    // The clock is left running here, because without a panel there is no button that could start
    // it again.
    if (!panel) {
        engine::log().error("StoreLockNotice on " + gameObject()->path() + ": no panel to ask with; playing on without saving");
        w.system<StoreLockChoice>().settled = true;
        return;
    }
    engine::log().warning("Another copy of the game is running on this save file: asking whether to quit or play "
                          "without saving");
    asking_ = true;
    // Read before the clock is stopped; the other way round, release would put back 0 and the game
    // would stay frozen.
    heldScale_ = w.clock().timeScale();
    w.clock().setTimeScale(0);
}

void StoreLockNotice::onDestroy() { release(); }

void StoreLockNotice::release() {
    // After the player chooses to play on, onDestroy calls this again; the flag keeps that second
    // call from overwriting a time scale set since.
    if (!asking_) return;
    asking_ = false;
    world().clock().setTimeScale(heldScale_);
}

void StoreLockNotice::OnQuit() {
    if (!asking_) return;
    engine::log().info("Quitting: another copy of the game is running");
    platform::Services::of(world()).device().quit();
}

void StoreLockNotice::OnPlayWithoutSaving() {
    if (!asking_) return;
    world().system<StoreLockChoice>().settled = true;
    engine::log().warning("Playing without saving: another copy of the game holds the save file");
    if (panel) panel->setActive(false);
    release();
}

}  // namespace game
