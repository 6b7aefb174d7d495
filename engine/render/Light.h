// Light.h -- a light source: the sun (directional), a bulb (point) or a torch beam (spot).
#pragma once

#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
std::span<const std::string_view> enumNames(LightType);

class Light : public Component {
    FPS_COMPONENT(Light, Component)
  public:
    // Written "lightType" in scene files.
    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1;
    // Reach of point and spot lights in metres.
    float range = 10;
    // Full cone angle of a spot light in degrees; it shines along the object's forward.
    float spotAngle = 30;
    bool shadows = false;
};

}  // namespace engine
