// CrossHairHandler.cpp -- settings only: nothing steers the aim from them yet.
#include "game/hud/CrossHairHandler.h"

#include "engine/reflect/Reflect.h"

namespace game {

void CrossHairHandler::reflect(engine::TypeBuilder<CrossHairHandler>& t) {
    using C = CrossHairHandler;
    t.field("AssistedTargeting", &C::AssistedTargeting)
        .field("AssistedTargetingSpeed", &C::AssistedTargetingSpeed)
        .field("AssistedTargetingRadius", &C::AssistedTargetingRadius)
        .field("AssistedTargetingTrackingRadius", &C::AssistedTargetingTrackingRadius);
}
FPS_REGISTER(CrossHairHandler)

}  // namespace game
