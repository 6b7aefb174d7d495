// minigun.cpp -- the rotary gun: barrels spin up with a servo whine, and rounds leave at a fixed interval.
#include "game/player/minigun.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"
#include "platform/input/InputLayer.h"

namespace game {

// Adds barrel spin, servo pitch and a time-based fire limit to the base gun. Each update runs the
// base first, then eases spin and pitch towards targets chosen from the trigger and reload state.
// Spin is only for show: fire checks the clock, not barrelspeed.
void minigun::reflect(engine::TypeBuilder<minigun>& t) {
    using M = minigun;
    t.field("barrels", &M::barrels)
        .field("servoSource", &M::servoSource)
        .field("spinspeed", &M::spinspeed)
        .field("wantedspeed", &M::wantedspeed)
        .field("barrelspeed", &M::barrelspeed)
        .field("firepitch", &M::firepitch)
        .field("idlepitch", &M::idlepitch)
        .field("wantedpitch", &M::wantedpitch)
        .field("pitchspeed", &M::pitchspeed)
        .field("shotinterval", &M::shotinterval)
        .field("nextshot", &M::nextshot)
        .field("ammoToReload", &M::ammoToReload);
}
FPS_REGISTER(minigun)

void minigun::update() {
    genericShooter::update();
    auto& input = platform::InputLayer::of(world());
    const float dt = world().clock().deltaTime();
    const bool spinning = canfire && !isreloading && (input.getButton("Fire1") || input.getAxis("Fire1") > 0.1f);
    wantedspeed = spinning ? spinspeed : 0;
    wantedpitch = spinning ? firepitch : idlepitch;
    // Barrel spin and servo pitch share pitchspeed. At 2 and a 0.02 s frame the lerp factor is
    // 0.04, so a standing barrel reaches 43.2 of 1080 in the first frame.
    barrelspeed = engine::lerp(barrelspeed, wantedspeed, pitchspeed * dt);
    if (barrels)
        barrels->setLocalRotation(barrels->localRotation() *
                                  engine::Quat::angleAxis(barrelspeed * dt, engine::Vec3::forward));
    if (servoSource) servoSource->pitch = engine::moveTowards(servoSource->pitch, wantedpitch, pitchspeed * dt);
}

void minigun::fire() {
    const float now = static_cast<float>(world().clock().time());
    if (now < nextshot) return;
    // Counted from this shot, not from the missed due time, so a late frame never causes a burst
    // to catch up.
    nextshot = now + shotinterval;
    genericShooter::fire();
}

void minigun::refill() {
    // With clipSize 100, 30 loaded and 50 in reserve, min(70, 50) moves 50. The floor of zero
    // stops an overfull magazine from flowing back into the reserve.
    ammoToReload = std::max(0, std::min(clipSize - currentammo, ammo));
    currentammo += ammoToReload;
    ammo -= ammoToReload;
}

}  // namespace game
