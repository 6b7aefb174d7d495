// SceneLighting.cpp -- finding the active scene settings and evaluating fog.
#include "engine/render/SceneLighting.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Publishes a scene's light, fog and sky values by name, looks up the settings component of a
// world and computes how much light gets through fog. No result is kept here: current searches on
// each call.
void SceneLighting::reflect(TypeBuilder<SceneLighting>& t) {
    t.field("ambientColor", &SceneLighting::ambientColor)
        .field("fog", &SceneLighting::fog)
        .field("fogColor", &SceneLighting::fogColor)
        .field("fogDensity", &SceneLighting::fogDensity)
        .field("sunDirection", &SceneLighting::sunDirection)
        .field("sunColor", &SceneLighting::sunColor)
        .field("sunIntensity", &SceneLighting::sunIntensity)
        .field("skyTopColor", &SceneLighting::skyTopColor)
        .field("skyBottomColor", &SceneLighting::skyBottomColor);
}
FPS_REGISTER(SceneLighting)

SceneLighting* SceneLighting::current(World& world) {
    return world.findObjectOfType<SceneLighting>();
}

SceneLighting* SceneLighting::current() {
    World* w = World::current();
    return w ? current(*w) : nullptr;
}

// The exponent grows with the square of the distance: at density 0.01, 50 m gives x = 0.5 and
// about 0.78, 100 m gives about 0.37.
float SceneLighting::fogTransmittance(float distance) const {
    if (!fog || distance <= 0) return 1;
    const float x = fogDensity * distance;
    return std::exp(-x * x);
}

}  // namespace engine
