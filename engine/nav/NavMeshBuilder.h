// NavMeshBuilder.h -- bakes a navigation mesh from world-space triangles with Recast.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class NavMeshBuilder {
  public:
    explicit NavMeshBuilder(const NavMeshSettings& settings = {}) : settings_(settings) {}
    const NavMeshSettings& settings() const { return settings_; }

    // Bakes the surfaces of a triangle soup (three indices per triangle) that the agent can stand on. A
    // triangle's face points along cross(b - a, c - a): floors must face up, solids face outward (a floor
    // wound the other way is treated as a ceiling). Null, with the reason in `error`, for bad input or
    // nothing walkable. Deterministic: the same input gives the same bytes.
    std::unique_ptr<NavMesh> build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                   std::string* error = nullptr) const;

    // Digest of input and settings, stored with the mesh so a baked file can be checked against its level.
    static std::uint64_t inputHash(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                   const NavMeshSettings& settings);

  private:
    NavMeshSettings settings_;
};

}  // namespace engine
