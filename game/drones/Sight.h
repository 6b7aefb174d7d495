// Sight.h -- the view-cone test shared by drone eyes and drone guns, and collider bounds to test against.
#pragma once

#include "engine/math/Vec.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

// An axis-aligned box in world space.
struct Bounds {
    engine::Vec3 center;
    engine::Vec3 extents;
    engine::Vec3 min() const { return center - extents; }
    engine::Vec3 max() const { return center + extents; }
};

class Sight {
  public:
    // Whether the box lies within `near`..`far` of `node` and its centre, top centre or bottom centre within
    // half of `fov` degrees of the node's forward direction.
    static bool IsVisible(const Bounds& bounds, const engine::GameObject& node, float fov, float near, float far);

    // The world-space box around a box, sphere, capsule or character collider (a point at its object for
    // other kinds).
    static Bounds boundsOf(const engine::Collider& collider);
};

}  // namespace game
