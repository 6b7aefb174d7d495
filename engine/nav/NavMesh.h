// NavMesh.h -- a baked navigation mesh: path, nearest-point and walkability queries, and its file form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

// Complete: the path ends at the requested point (snapped to the mesh). Partial: the target cannot be reached
// and the path ends at the closest reachable point. Invalid: no path (an end is off the mesh, or no mesh).
enum class NavPathStatus { Complete, Partial, Invalid };
std::span<const std::string_view> enumNames(NavPathStatus);

// Where a straight walk along the mesh surface is stopped by the mesh's edge.
struct NavMeshHit {
    Vec3 position;
    // Horizontal, pointing out of the wall that was hit.
    Vec3 normal;
    float distance = 0;
};

// A point on the mesh and the polygon it lies on: what step-by-step movement carries from frame to frame.
struct NavMeshLocation {
    Vec3 position;
    std::uint64_t polygon = 0;
};

class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // A mesh written by save(); null (and the reason in `error`) for a missing, damaged or foreign file.
    static std::unique_ptr<NavMesh> load(const std::string& path, std::string* error = nullptr);
    bool save(const std::string& path, std::string* error = nullptr) const;

    // Fills `corners` with the straight path from `from` to `to` (both snapped to the mesh within
    // queryExtents()); the first corner is the snapped start, the last the snapped end. Reuses the
    // vector's storage, so a caller that keeps its vector pays no allocation once it is large enough.
    NavPathStatus findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    bool isReachable(const Vec3& from, const Vec3& to) const;
    // The closest point of the mesh within `maxDistance` of `point`.
    std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;
    // Like samplePosition, keeping the polygon for moveAlong.
    std::optional<NavMeshLocation> locate(const Vec3& point, float maxDistance) const;
    // Slides from `from` toward `target` over the surface (stopping at, and sliding along, the mesh's edges);
    // the result sits at the surface height. Cheap for the short moves of one frame. A location from another
    // mesh is looked up again first.
    NavMeshLocation moveAlong(const NavMeshLocation& from, const Vec3& target) const;
    // Walks the surface from `from` (snapped) straight toward `to`; the hit when an edge of the mesh is in
    // the way, nothing when the whole way is walkable. A start off the mesh is a hit at the start.
    std::optional<NavMeshHit> raycast(const Vec3& from, const Vec3& to) const;

    // Half size of the box path ends are snapped within.
    const Vec3& queryExtents() const;
    void setQueryExtents(const Vec3& halfExtents);

    const NavMeshSettings& settings() const;
    // Digest of the geometry and settings the mesh was baked from, to tell a stale baked file.
    std::uint64_t sourceHash() const;
    int tileCount() const;
    int polygonCount() const;

  private:
    friend class NavMeshBuilder;
    // The tile grid a mesh is laid out on.
    struct Layout {
        Vec3 origin;
        float tileWidth = 0;
        int maxTiles = 0;
        int maxPolysPerTile = 0;
    };
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    // Builds the mesh from baked tile blobs (copied); null and a reason when Detour refuses them.
    static std::unique_ptr<NavMesh> assemble(const NavMeshSettings& settings, std::uint64_t hash,
                                             const Layout& layout,
                                             const std::vector<std::vector<std::uint8_t>>& tiles,
                                             std::string* error);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
