// grenade.cpp -- the thrown hand grenade: a body that bounces about until its fuse runs out, then becomes its blast.
#include "game/player/grenade.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"

namespace game {

void grenade::reflect(engine::TypeBuilder<grenade>& t) {
    t.field("fuse", &grenade::fuse)
        .field("explosion", &grenade::explosion)
        .field("exploded", &grenade::exploded)
        .op("Explode", &grenade::Explode);
}
FPS_REGISTER(grenade)

void grenade::start() { startSequence(burn()); }

engine::Sequence grenade::burn() {
    co_await engine::wait(fuse);
    Explode();
}

void grenade::Explode() {
    if (exploded) return;
    exploded = true;
    engine::GameObject& self = *gameObject();
    if (explosion) {
        if (engine::GameObject* b = world().instantiate(*explosion, self.position(), engine::Quat::identity()))
            b->setActive(true);
    } else {
        engine::log().error("grenade: no explosion template on " + self.name());
    }
    world().destroy(&self);
}

}  // namespace game
