// MeshRenderer.h -- draws one of the built-in shapes with a material at its object's transform.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Unit shapes centred on the object: a 1x1x1 box, a sphere of diameter 1, a capsule and a cylinder 2 high and
// 1 wide, a 10x10 plane facing up, a 1x1 quad facing -Z (towards a camera looking along +Z).
enum class MeshType { Box, Sphere, Capsule, Cylinder, Plane, Quad };
std::span<const std::string_view> enumNames(MeshType);

class MeshRenderer : public Component {
    FPS_COMPONENT(MeshRenderer, Component)
  public:
    MeshType mesh = MeshType::Box;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    // Whether the front end should draw it this frame.
    bool visible() const { return isActiveAndEnabled(); }
};

}  // namespace engine
