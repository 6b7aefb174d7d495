// NavigationSystem.h -- the navigation service: gathers geometry, bakes or loads, queries, steps agents.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class NavMeshAgent;

class NavigationSystem final : public System {
  public:
    static constexpr int kOrder = 200;
    // Appends world-space triangles (see NavMeshBuilder for the winding) to the two lists.
    using GeometryProvider = std::function<void(std::vector<Vec3>& vertices, std::vector<int>& indices)>;

    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    // Used by the next bake; a mesh already baked keeps the settings it was baked with.
    NavMeshSettings& settings() { return settings_; }
    // Bake on scene load when the scene has geometry (default on).
    bool autoBake = true;

    // ---- geometry
    // ------------------------------------------------------------------------------------------------ Extra
    // triangles for this scene's bakes, dropped when the scene unloads.
    void addGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    void clearGeometry();
    // A callback asked for triangles at every bake, until removed (services such as physics register one).
    int addGeometryProvider(GeometryProvider provider);
    void removeGeometryProvider(int id);
    // Everything a bake would use: active NavMeshSource objects, added geometry, then the providers.
    void collectGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    // ---- the mesh
    // ---------------------------------------------------------------------------------------------- Bakes
    // from the collected geometry; false (and an error line) when there is nothing walkable. A failed bake
    // leaves no mesh, so nobody walks on a level that no longer exists.
    bool bake();
    // Loads `path` when it was baked from the current geometry and settings; bakes and writes it otherwise.
    bool bakeOrLoad(const std::string& path);
    bool load(const std::string& path);
    bool save(const std::string& path) const;
    void setNavMesh(std::unique_ptr<NavMesh> mesh);
    void clearNavMesh();
    const NavMesh* navMesh() const { return mesh_.get(); }
    NavMesh* navMesh() { return mesh_.get(); }
    // Rises whenever the mesh is replaced; agents re-plan when it moves.
    std::uint64_t navMeshVersion() const { return version_; }
    // Why the last bake or load failed.
    const std::string& lastError() const { return lastError_; }

    // ---- queries (Invalid / nothing without a mesh)
    // ---------------------------------------------------------
    NavPathStatus findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    bool isReachable(const Vec3& from, const Vec3& to) const;
    std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;
    std::optional<NavMeshHit> raycast(const Vec3& from, const Vec3& to) const;

    // ---- agents
    // ---------------------------------------------------------------------------------------------------
    // Enabled agents sign in and out themselves; they are stepped in sign-in order.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    std::size_t agentCount() const { return agents_.size(); }

    void frameStep(float dt) override;
    void sceneUnloading() override;
    void sceneLoaded() override;

  private:
    struct Provider {
        int id;
        GeometryProvider fn;
    };
    bool bakeFrom(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                  const std::string* savePath);
    void meshChanged();

    World& world_;
    NavMeshSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    std::uint64_t version_ = 0;
    std::string lastError_;
    std::vector<Vec3> extraVertices_;
    std::vector<int> extraIndices_;
    std::vector<Provider> providers_;
    int nextProviderId_ = 1;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
