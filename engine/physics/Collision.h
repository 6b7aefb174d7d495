// Collision.h -- what a contact hook is told about the object it ran into.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

class Collider;
class GameObject;

struct Collision {
    // The other party: its collider and the object that collider sits on.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    // A world-space contact point, and the contact normal pointing from the other party towards the receiver.
    Vec3 point;
    Vec3 normal;
    // The other party's velocity minus the receiver's, both as they were just before the contact step, so its
    // length is the impact speed a sound or damage rule wants.
    Vec3 relativeVelocity;
};

}  // namespace engine
