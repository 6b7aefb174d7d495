// Light.cpp -- reflection of lights and their type names.
#include "engine/render/Light.h"

#include <array>

#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 3> kLightNames{"Directional", "Point", "Spot"};
}

std::span<const std::string_view> enumNames(LightType) {
    return kLightNames;
}

void Light::reflect(TypeBuilder<Light>& t) {
    // "type" names the component in scene files, so the kind of light goes by "lightType".
    t.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
}
FPS_REGISTER(Light)

}  // namespace engine
