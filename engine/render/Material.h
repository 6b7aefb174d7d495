// Material.h -- how a mesh looks: tint, glow, transparency and an optional tiled texture.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

struct Material {
    Color color = Color::white;
    // Added light the surface gives off regardless of lighting (muzzle flashes, screens, lamps).
    Color emission = Color::black;
    // Blended with what is behind it using color.a.
    bool transparent = false;
    // Name of a texture the front end knows; empty for a plain colour.
    std::string texture;
    Vec2 tiling{1, 1};

    static void reflect(RecordBuilder<Material>& r) {
        r.field("color", &Material::color)
            .field("emission", &Material::emission)
            .field("transparent", &Material::transparent)
            .field("texture", &Material::texture)
            .field("tiling", &Material::tiling);
    }
};

}  // namespace engine
