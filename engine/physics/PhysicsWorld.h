// PhysicsWorld.h -- the physics service: steps the simulation, answers ray/sphere queries, reports contacts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vec.h"

namespace engine {

class Collider;
class Rigidbody;

// Which layers a query sees: bit n stands for layer n (0..31).
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

// Whether a query reports trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers().
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    // The object the collider sits on, and the body it belongs to (null for static colliders).
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// Owns the simulation. Collider and Rigidbody components register themselves when switched on and leave when
// switched off or removed. Each fixed step: object moves made by code are picked up (except on objects flagged
// static), the world advances by exactly the step, dynamic bodies write their pose back and contact hooks run
// (pairs in instance-id order). Trigger events need a body or a character on at least one side.
class PhysicsWorld final : public System {
public:
    static constexpr int kOrder = 100;
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void fixedStep(float dt) override;
    void sceneUnloading() override;
    void sceneLoaded() override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);
    // Layers told apart neither collide, nor raise contact hooks, nor block characters; queries are unaffected
    // (they have their masks). Objects changing layer later keep the pairs they already have until those end.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layerCollisionIgnored(int a, int b) const;
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);
    // Pushes object moves and shape edits made by code to the simulation now instead of at the next step. The
    // step itself skips colliders on objects flagged static (level geometry never moves); this call does not.
    void syncTransforms();

    // ---- queries (layers are read from the objects at query time) ---------------------------------------------
    // Closest hit along the ray; `direction` need not be unit length.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1e5f,
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Every collider along the ray, nearest first, one hit each; `out` is cleared first. Returns out.size().
    int raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
                   std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Closest hit of a sphere swept along the ray. Colliders the sphere already overlaps at the origin may be
    // reported at distance 0.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = 1e5f, std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Colliders touching the sphere, each once. The span form writes at most out.size() and returns that many;
    // the vector form is cleared and filled (keep one around to avoid allocating every frame).
    int overlapSphere(const Vec3& center, float radius, std::span<Collider*> out,
                      std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    int overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    bool checkSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // A capsule between the centres of its two end spheres.
    bool checkCapsule(const Vec3& start, const Vec3& end, float radius, std::uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal) const;

    // Number of simulated objects (static, trigger, character and body entries); for tests and tools.
    int objectCount() const;

    // ---- used by the physics components ---------------------------------------------------------------------
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
