// TimeManagerScript.cpp -- slow motion on a boss kill, recovered linearly in real time unless paused.
#include "game/core/TimeManagerScript.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/hud/UIManagerScript.h"

namespace game {

// Drives the world clock's time scale: DoSlowMotion drops it to slowDownFactor, and update raises
// it back to 1 a little each frame. The climb needs isTime, which StartTime sets and StopTime
// clears, so a scale of 0 set by StopTime holds until StartTime.
engine::Ref<TimeManagerScript> TimeManagerScript::Instance;

void TimeManagerScript::reflect(engine::TypeBuilder<TimeManagerScript>& t) {
    using T = TimeManagerScript;
    t.staticField("Instance", &T::Instance)
        .field("UIM", &T::UIM)
        .field("player", &T::player)
        .field("slowDownFactor", &T::slowDownFactor)
        .field("slowDownLength", &T::slowDownLength)
        .field("isTime", &T::isTime)
        .op("DoSlowMotion", &T::DoSlowMotion)
        .op("StartTime", &T::StartTime)
        .op("StopTime", &T::StopTime);
}
FPS_REGISTER(TimeManagerScript)

void TimeManagerScript::start() {
    if (!Instance) Instance = this;
    if (world().clock().timeScale() < 1) world().clock().setTimeScale(1);
}

void TimeManagerScript::DoSlowMotion() {
    engine::Clock& clock = world().clock();
    clock.setTimeScale(slowDownFactor);
    clock.setFixedDeltaTime(clock.timeScale() * 0.2f);
}

void TimeManagerScript::update() {
    if (!UIM || UIM->isGamePause || !player || !player->activeInHierarchy() || !isTime) return;
    engine::Clock& clock = world().clock();
    // Real time is used because scaled time would slow the climb along with the game. With the
    // defaults the scale gains 0.5 per real second, so going from 0.05 to 1 takes 1.9 s; the clamp
    // ends it at 1.
    const float scale = clock.timeScale() + (1.0f / slowDownLength) * clock.realDeltaTime();
    clock.setTimeScale(std::clamp(scale, 0.0f, 1.0f));
}

void TimeManagerScript::StopTime() {
    isTime = false;
    world().clock().setTimeScale(0);
}

void TimeManagerScript::StartTime() {
    isTime = true;
    world().clock().setTimeScale(1);
}

}  // namespace game
