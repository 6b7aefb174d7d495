// MeshRenderer.cpp -- reflection of the mesh renderer and its shape names.
#include "engine/render/MeshRenderer.h"

#include <array>

#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// Names the built-in shapes for reflection and publishes the renderer's mesh, material and shadow
// fields; the array must keep the enumerator order of MeshType, so that index 4, for instance, is
// Plane in both.
constexpr std::array<std::string_view, 6> kMeshNames{"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
}

std::span<const std::string_view> enumNames(MeshType) {
    return kMeshNames;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}
FPS_REGISTER(MeshRenderer)

}  // namespace engine
