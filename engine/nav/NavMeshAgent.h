// NavMeshAgent.h -- walks its object along navigation paths: acceleration, braking, turning.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
    FPS_COMPONENT(NavMeshAgent, Component)
  public:
    // Metres per second, degrees per second, metres per second squared.
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    // The agent stops this far (along the path) short of the destination.
    float stoppingDistance = 0.0f;
    // The agent's size; the mesh itself is baked for NavMeshSettings' agent size.
    float radius = 0.5f;
    float height = 2.0f;
    // Height of the object's pivot above the mesh surface.
    float baseOffset = 0.0f;
    // Slow down so as to stop at the end of the path instead of arriving at full speed.
    bool autoBraking = true;
    // Brakes to a halt (keeping the path) while set.
    bool isStopped = false;
    // Whether the agent writes its simulated position / facing to the object's transform.
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path from where the agent stands to `target` (planning is immediate). False when the agent is
    // not on a mesh or no path exists; a Partial path (target unreachable) still counts and is followed.
    // Asking again for the same destination keeps the current path.
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    // Along the path, from the agent to its end, measured over the ground plan (as is the speed); 0 without a
    // path.
    float remainingDistance() const { return hasPath_ ? remaining_ : 0.0f; }
    bool hasPath() const { return hasPath_; }
    // Paths are planned on the spot, so nothing is ever pending.
    bool pathPending() const { return false; }
    // Invalid while the agent has no path.
    NavPathStatus pathStatus() const { return hasPath_ ? status_ : NavPathStatus::Invalid; }
    Vec3 velocity() const { return velocity_; }
    // The simulated position on the mesh (what the transform follows when updatePosition is set).
    Vec3 nextPosition() const { return at_.position; }
    // The path corner the agent is heading for (its own position without a path).
    Vec3 steeringTarget() const;
    const std::vector<Vec3>& pathCorners() const { return corners_; }
    bool isOnNavMesh() const { return onMesh_; }
    // Drops the path; the agent halts.
    void resetPath();
    // Teleports to the mesh point nearest `position` and drops the path; false when there is none nearby.
    bool warp(const Vec3& position);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class NavigationSystem;
    // One frame of movement, run by the navigation service.
    void step(float dt);
    // The service's mesh was replaced: stand on the new one and re-plan toward the destination.
    void navMeshChanged();
    bool placeOnMesh(const Vec3& worldPosition);
    bool plan();
    // Picks up moves of the object made by someone else (a teleport, a respawn) and re-plans from there.
    void syncFromTransform();
    void writeTransform(const Vec3& direction, float dt);
    float lengthAhead() const;
    Vec3 objectFeet() const;

    NavigationSystem* system_ = nullptr;
    // The simulated position and the polygon under it.
    NavMeshLocation at_;
    Vec3 lastWritten_{0, 0, 0};
    Vec3 destination_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    std::vector<Vec3> corners_;
    std::size_t next_ = 0;
    float remaining_ = 0;
    float currentSpeed_ = 0;
    NavPathStatus status_ = NavPathStatus::Invalid;
    bool onMesh_ = false;
    bool hasPath_ = false;
    // Set by setDestination, cleared by resetPath/warp: re-plan when the mesh is rebaked.
    bool wantsPath_ = false;
    bool warnedOffMesh_ = false;
};

}  // namespace engine
