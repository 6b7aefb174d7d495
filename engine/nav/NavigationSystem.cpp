// NavigationSystem.cpp -- geometry gathering, bake/load policy, queries and agent stepping.
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

// Triangles from scene sources, added geometry and provider callbacks are merged into one vertex
// and index list, built into a mesh and kept for path queries. bake, bakeOrLoad and sceneLoaded
// share that collecting step and hand over to bakeFrom when a bake is needed. Replacing or
// dropping the mesh goes through meshChanged, which raises the version and tells the signed-in
// agents. Agents are held by raw pointer, so one must sign out before it is destroyed. Unloading a
// scene drops the added geometry and the mesh but keeps the providers and agents.
NavigationSystem::NavigationSystem(World& world) : world_(world) {}

NavigationSystem::~NavigationSystem() {
    // Agents can outlive the service, so their back pointers are cleared rather than left
    // dangling.
    for (NavMeshAgent* a : agents_) a->system_ = nullptr;
}

// ---- geometry
// --------------------------------------------------------------------------------------------------

void NavigationSystem::addGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    // Incoming indices count from the caller's own first vertex: with 8 vertices already held,
    // index 2 is stored as 10.
    const int base = static_cast<int>(extraVertices_.size());
    const int count = static_cast<int>(vertices.size());
    extraVertices_.insert(extraVertices_.end(), vertices.begin(), vertices.end());
    // The range test comes before the shift. With 8 held, a bad index of -3 would otherwise become
    // 5 and name a vertex of an earlier mesh.
    for (int i : indices) extraIndices_.push_back(i >= 0 && i < count ? i + base : -1);
}

void NavigationSystem::clearGeometry() {
    extraVertices_.clear();
    extraIndices_.clear();
}

int NavigationSystem::addGeometryProvider(GeometryProvider provider) {
    // Ids rise and are not reused after a removal, so an old id cannot remove a later provider.
    const int id = nextProviderId_++;
    providers_.push_back({id, std::move(provider)});
    return id;
}

void NavigationSystem::removeGeometryProvider(int id) {
    std::erase_if(providers_, [id](const Provider& p) { return p.id == id; });
}

void NavigationSystem::collectGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    for (NavMeshSource* source : world_.findObjectsOfType<NavMeshSource>())
        if (source->enabled()) source->appendTriangles(vertices, indices);
    // Taken after the sources have appended, so added geometry is shifted past their vertices and
    // past whatever the caller's lists already held.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), extraVertices_.begin(), extraVertices_.end());
    // The -1 marker must not be shifted: with a base of 24 it would become 23, a real vertex.
    for (int i : extraIndices_) indices.push_back(i < 0 ? -1 : i + base);
    std::vector<Vec3> pv;
    std::vector<int> pi;
    for (const Provider& p : providers_) {
        pv.clear();
        pi.clear();
        p.fn(pv, pi);
        const int at = static_cast<int>(vertices.size());
        const int count = static_cast<int>(pv.size());
        vertices.insert(vertices.end(), pv.begin(), pv.end());
        // A provider's bad index stays bad (the bake refuses it) rather than pointing into someone else's
        // mesh.
        for (int i : pi) indices.push_back(i >= 0 && i < count ? i + at : -1);
    }
}

// ---- the mesh
// --------------------------------------------------------------------------------------------------

bool NavigationSystem::bake() {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    collectGeometry(vertices, indices);
    return bakeFrom(vertices, indices, nullptr);
}

bool NavigationSystem::bakeFrom(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                const std::string* savePath) {
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder(settings_).build(vertices, indices, &error);
    if (!mesh) {
        lastError_ = "navigation bake failed: " + error;
        log().error(lastError_);
        clearNavMesh();
        return false;
    }
    // A failed write only warns, since the mesh in memory is still usable. Saving has to come
    // before the move below, which empties `mesh`.
    if (savePath && !mesh->save(*savePath, &error)) log().warning("navigation: " + error);
    setNavMesh(std::move(mesh));
    return true;
}

bool NavigationSystem::bakeOrLoad(const std::string& path) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    collectGeometry(vertices, indices);
    const std::uint64_t hash = NavMeshBuilder::inputHash(vertices, indices, settings_);
    // With an error code, exists does not throw; a failed lookup counts as no file and leads to a
    // bake.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string error;
        std::unique_ptr<NavMesh> loaded = NavMesh::load(path, &error);
        if (loaded && loaded->sourceHash() == hash) {
            setNavMesh(std::move(loaded));
            return true;
        }
        log().info(loaded ? "navigation: " + path + " is out of date, baking again"
                          : "navigation: " + error + ", baking again");
    }
    return bakeFrom(vertices, indices, &path);
}

bool NavigationSystem::load(const std::string& path) {
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::load(path, &error);
    if (!mesh) {
        lastError_ = "navigation load failed: " + error;
        log().error(lastError_);
        // Unlike a failed bake, a failed load leaves the current mesh in place.
        return false;
    }
    setNavMesh(std::move(mesh));
    return true;
}

bool NavigationSystem::save(const std::string& path) const {
    if (!mesh_) return false;
    std::string error;
    if (mesh_->save(path, &error)) return true;
    log().error("navigation save failed: " + error);
    return false;
}

void NavigationSystem::setNavMesh(std::unique_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    meshChanged();
}

void NavigationSystem::clearNavMesh() {
    // With no mesh to drop, the version stays put and agents are not told.
    if (!mesh_) return;
    mesh_.reset();
    meshChanged();
}

void NavigationSystem::meshChanged() {
    // Raised before the agents are told, so one that reads the version in its callback sees the
    // new number.
    ++version_;
    // Indexing rather than iterators lets a callback sign in another agent even if the vector
    // reallocates.
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->navMeshChanged();
}

// ---- queries
// ---------------------------------------------------------------------------------------------------

NavPathStatus NavigationSystem::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    if (!mesh_) {
        // Cleared so the caller cannot mistake an older path for this result.
        corners.clear();
        return NavPathStatus::Invalid;
    }
    return mesh_->findPath(from, to, corners);
}

bool NavigationSystem::isReachable(const Vec3& from, const Vec3& to) const {
    return mesh_ && mesh_->isReachable(from, to);
}

std::optional<Vec3> NavigationSystem::samplePosition(const Vec3& point, float maxDistance) const {
    if (!mesh_) return std::nullopt;
    return mesh_->samplePosition(point, maxDistance);
}

std::optional<NavMeshHit> NavigationSystem::raycast(const Vec3& from, const Vec3& to) const {
    // Reports a hit at the start instead of an empty result, so a missing mesh is not taken for a
    // clear line.
    if (!mesh_) return NavMeshHit{from, Vec3::zero, 0.0f};
    return mesh_->raycast(from, to);
}

// ---- agents and the frame
// --------------------------------------------------------------------------------------

void NavigationSystem::addAgent(NavMeshAgent& agent) {
    // Signing in twice keeps one entry, so an agent is not stepped twice in a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::removeAgent(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

void NavigationSystem::frameStep(float dt) {
    if (dt <= 0) return;
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->step(dt);
}

void NavigationSystem::sceneUnloading() {
    clearGeometry();
    clearNavMesh();
}

void NavigationSystem::sceneLoaded() {
    if (!autoBake) return;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    collectGeometry(vertices, indices);
    // A scene without triangles skips the bake and its error line, and a mesh set earlier stays.
    if (!indices.empty()) bakeFrom(vertices, indices, nullptr);
}

}  // namespace engine
