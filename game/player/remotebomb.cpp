// remotebomb.cpp -- the placed remote bomb: on the detonator's click it waits a moment, then bursts into its blast.
#include "game/player/remotebomb.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace game {

void remotebomb::reflect(engine::TypeBuilder<remotebomb>& t) {
    t.field("waitdetonate", &remotebomb::waitdetonate)
        .field("explosion", &remotebomb::explosion)
        .op("Detonate", &remotebomb::Detonate);
}
FPS_REGISTER(remotebomb)

void remotebomb::Detonate() {
    if (detonating_) return;
    detonating_ = true;
    startSequence(blast());
}

engine::Sequence remotebomb::blast() {
    co_await engine::wait(waitdetonate);
    engine::GameObject& self = *gameObject();
    if (explosion) {
        if (engine::GameObject* b = world().instantiate(*explosion, self.position(), self.rotation()))
            b->setActive(true);
    } else {
        engine::log().error("remotebomb: no explosion template on " + self.name());
    }
    world().destroy(&self);
}

}  // namespace game
