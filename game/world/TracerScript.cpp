// TracerScript.cpp -- the wait runs in game time, so tracers hang in the air during slow motion.
#include "game/world/TracerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace game {

void TracerScript::reflect(engine::TypeBuilder<TracerScript>& t) {
    t.field("despawnTime", &TracerScript::despawnTime);
}
FPS_REGISTER(TracerScript)

void TracerScript::start() {
    startSequence(despawn());
}

engine::Sequence TracerScript::despawn() {
    co_await engine::wait(despawnTime);
    world().destroy(gameObject());
}

}  // namespace game
