// PilotSight.cpp -- line-of-sight tests with the physics ray casts the player's gun uses.
#include "game/autoplay/PilotSight.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {

void collect(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    for (const auto& c : o.children()) {
        if (!c->activeInHierarchy()) continue;
        if (c->layer() == PilotSight::kHitZoneLayer && c->getComponent<engine::Collider>()) out.push_back(c.get());
        collect(*c, out);
    }
}

}  // namespace

void PilotSight::hitZones(engine::GameObject& character, bool headFirst, std::vector<engine::GameObject*>& out) {
    out.clear();
    collect(character, out);
    // Higher zones first (head, torso, legs): more of a standing soldier shows above cover than below it.
    const auto before = [headFirst](engine::GameObject* a, engine::GameObject* b) {
        const bool ha = a->tag() == "Headshot", hb = b->tag() == "Headshot";
        if (ha != hb) return headFirst ? ha : hb;
        return a->position().y > b->position().y;
    };
    // A handful of zones, looked at every frame: an insertion sort keeps equals in order without the
    // buffer std::stable_sort would allocate.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

namespace {
// What a ray from the eye towards the point strikes first, or nothing when the point is out of range.
const engine::GameObject* firstStruck(engine::World& world, const engine::Vec3& eye, const engine::Vec3& point,
                                      std::uint32_t mask, float range) {
    const engine::Vec3 d = point - eye;
    const float dist = d.length();
    if (dist < 1e-3f || dist > range) return nullptr;
    auto* physics = world.findSystem<engine::PhysicsWorld>();
    if (!physics) return nullptr;
    const auto hit = physics->raycast(eye, d, range, mask);
    return hit ? hit->gameObject : nullptr;
}
}  // namespace

bool PilotSight::clearShot(engine::World& world, const engine::Vec3& eye, const engine::Vec3& point,
                           std::uint32_t mask, const engine::GameObject& character, float range) {
    const engine::GameObject* struck = firstStruck(world, eye, point, mask, range);
    return struck && struck->layer() == kHitZoneLayer && (struck == &character || struck->isChildOf(&character));
}

bool PilotSight::clearShotAt(engine::World& world, const engine::Vec3& eye, const engine::Vec3& point,
                             std::uint32_t mask, const engine::GameObject& target, float range) {
    const engine::GameObject* struck = firstStruck(world, eye, point, mask, range);
    return struck && (struck == &target || struck->isChildOf(&target));
}

std::optional<engine::Vec3> PilotSight::visiblePoint(engine::World& world, const engine::Vec3& eye,
                                                     std::uint32_t mask, engine::GameObject& character,
                                                     bool headFirst, float range, int maxRays) {
    std::vector<engine::GameObject*> zones;
    return visiblePoint(world, eye, mask, character, headFirst, range, zones, maxRays);
}

std::optional<engine::Vec3> PilotSight::visiblePoint(engine::World& world, const engine::Vec3& eye,
                                                     std::uint32_t mask, engine::GameObject& character,
                                                     bool headFirst, float range,
                                                     std::vector<engine::GameObject*>& zones, int maxRays) {
    hitZones(character, headFirst, zones);
    int rays = 0;
    for (engine::GameObject* z : zones) {
        if (rays++ >= maxRays) break;
        const engine::Vec3 p = z->position();
        if (clearShot(world, eye, p, mask, character, range)) return p;
    }
    return std::nullopt;
}

}  // namespace game
