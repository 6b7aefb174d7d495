// Sight.cpp -- the view-cone test and collider bounds.
#include "game/drones/Sight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"

namespace game {

// Decides visibility by geometry alone: a distance check on the box centre, then an angle check on
// the centre, the top and the bottom, stopping at the first hit. Obstacles between the two are not
// considered. boundsOf supplies such boxes from colliders, sending local shapes through
// transformedBox.
bool Sight::IsVisible(const Bounds& bounds, const engine::GameObject& node, float fov, float near, float far) {
    const engine::Vec3 origin = node.position();
    const engine::Vec3 v = bounds.center - origin;
    const float d2 = v.sqrLength();
    if (d2 > far * far || d2 < near * near) return false;
    // The angle is measured from the forward axis to either side, so a fov of 90 accepts up to 45
    // degrees off it.
    const float half = fov * 0.5f;
    const engine::Vec3 forward = node.forward();
    if (engine::angle(forward, v) < half) return true;
    // A tall target close by can have its centre outside the cone and its head inside. Width gets
    // no such sampling.
    const engine::Vec3 top{bounds.center.x, bounds.center.y + bounds.extents.y, bounds.center.z};
    if (engine::angle(forward, top - origin) < half) return true;
    const engine::Vec3 bottom{bounds.center.x, bounds.center.y - bounds.extents.y, bounds.center.z};
    return engine::angle(forward, bottom - origin) < half;
}

namespace {
// The box around a local box of half size `half` at `center` carried into world space by `o`.
Bounds transformedBox(const engine::GameObject& o, engine::Vec3 center, engine::Vec3 half) {
    // Every corner has to be carried over, since rotation can make a different one the extreme. A
    // box of half size 1 turned 45 degrees about y gets half extents of about 1.41 in x and z.
    const engine::Mat4 m = o.localToWorld();
    engine::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    // The three low bits of i choose the signs: 5 is binary 101, giving +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner{center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                                  center.z + ((i & 4) ? half.z : -half.z)};
        const engine::Vec3 w = m.transformPoint(corner);
        lo = engine::min(lo, w);
        hi = engine::max(hi, w);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
}  // namespace

// The collider must be attached to an object, as it is dereferenced at once. Box, sphere and
// capsule are given in local space and pick up the object's rotation and scale; the character
// controller is read in world values and stays upright.
Bounds Sight::boundsOf(const engine::Collider& collider) {
    const engine::GameObject& o = *collider.gameObject();
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&collider))
        return transformedBox(o, box->center, box->size * 0.5f);
    if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider))
        return transformedBox(o, sphere->center, engine::Vec3{1, 1, 1} * sphere->radius);
    if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        engine::Vec3 half{capsule->radius, capsule->radius, capsule->radius};
        // Half the height includes the round ends and cannot be less than the radius: height 2,
        // radius 0.5 and direction 1 give (0.5, 1, 0.5). The clamp keeps the axis index within the
        // vector.
        half[std::clamp(capsule->direction, 0, 2)] = std::max(capsule->radius, capsule->height * 0.5f);
        return transformedBox(o, capsule->center, half);
    }
    if (auto* character = dynamic_cast<const engine::CharacterController*>(&collider)) {
        const float r = character->worldRadius();
        const float h = std::max(r, character->worldHeight() * 0.5f);
        return {character->worldCenter(), {r, h, r}};
    }
    return {o.position(), {0, 0, 0}};
}

}  // namespace game
