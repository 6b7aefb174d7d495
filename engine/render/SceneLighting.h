// SceneLighting.h -- a scene's light and air: ambient light, fog, the sun and the sky gradient.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

class World;

class SceneLighting : public Component {
    FPS_COMPONENT(SceneLighting, Component)
  public:
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};
    // Exponential-squared fog density per metre.
    float fogDensity = 0.01f;
    // Direction the sunlight travels (from the sun toward the ground).
    Vec3 sunDirection{-0.4f, -0.8f, 0.45f};
    Color sunColor{1, 0.96f, 0.88f, 1};
    float sunIntensity = 1;
    Color skyTopColor{0.25f, 0.45f, 0.8f, 1};
    Color skyBottomColor{0.75f, 0.8f, 0.85f, 1};

    // The first enabled settings of the world; null when the scene has none (the front end uses the
    // defaults).
    static SceneLighting* current(World& world);
    static SceneLighting* current();
    // Fraction of light surviving fog over `distance` metres, 1 without fog.
    float fogTransmittance(float distance) const;
};

}  // namespace engine
