// NavMeshSource.h -- marks an object's box or flat plane as geometry the navigation mesh is baked from.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// Box: a solid box (its top is walkable, its sides block). Plane: a flat two-sided rectangle in the local XZ
// plane at center.y, size.x by size.z (size.y is unused).
enum class NavMeshSourceShape { Box, Plane };
std::span<const std::string_view> enumNames(NavMeshSourceShape);

class NavMeshSource : public Component {
    FPS_COMPONENT(NavMeshSource, Component)
  public:
    NavMeshSourceShape shape = NavMeshSourceShape::Box;
    // In the object's local space, moved, turned and scaled by its transform.
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    // Appends this source's triangles in world space, wound the way NavMeshBuilder expects.
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    // Makes sure the navigation service exists, so a loaded scene with sources gets baked.
    void awake() override;
};

}  // namespace engine
