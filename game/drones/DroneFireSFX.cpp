// DroneFireSFX.cpp -- pitch and volume vary so a burst does not sound like one sample repeated.
#include "game/drones/DroneFireSFX.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace game {

void DroneFireSFX::reflect(engine::TypeBuilder<DroneFireSFX>& t) { t.field("audioFireSFX", &DroneFireSFX::audioFireSFX); }
FPS_REGISTER(DroneFireSFX)

void DroneFireSFX::onEnable() {
    auto* source = getComponent<engine::AudioSource>();
    if (!source || audioFireSFX.empty()) return;
    auto& rng = world().random();
    source->pitch = rng.range(0.7f, 1.0f);
    source->volume = rng.range(0.03f, 0.09f);
    source->playOneShot(audioFireSFX[static_cast<std::size_t>(rng.range(0, static_cast<int>(audioFireSFX.size())))]);
}

}  // namespace game
