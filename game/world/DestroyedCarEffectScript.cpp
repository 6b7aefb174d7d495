// DestroyedCarEffectScript.cpp -- the push repeats on every enable, so a pooled wreck can be reused.
#include "game/world/DestroyedCarEffectScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/world/explosionForce.h"

namespace game {

// Pushes the bodies around the bomb point through explosionForce, using the authored power, radius
// and upForce. Enabling the component calls Detonate, which is also registered as an op so it can
// be asked for by name.
void DestroyedCarEffectScript::reflect(engine::TypeBuilder<DestroyedCarEffectScript>& t) {
    t.field("bomb", &DestroyedCarEffectScript::bomb)
        .field("power", &DestroyedCarEffectScript::power)
        .field("radius", &DestroyedCarEffectScript::radius)
        .field("upForce", &DestroyedCarEffectScript::upForce)
        .op("Detonate", &DestroyedCarEffectScript::Detonate);
}
FPS_REGISTER(DestroyedCarEffectScript)

void DestroyedCarEffectScript::onEnable() {
    Detonate();
}

void DestroyedCarEffectScript::Detonate() {
    engine::log().info("Explode!");
    if (!bomb) {
        engine::log().error("DestroyedCarEffectScript on " + gameObject()->path() + ": no bomb point");
        return;
    }
    // Radius goes before power here, the reverse of the field order; both are floats, so a swap
    // would compile unnoticed.
    explosionForce::pushBodies(world(), bomb->position(), radius, power, upForce);
}

}  // namespace game
