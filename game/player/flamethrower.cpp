// flamethrower.cpp -- the flamethrower: a stream of flames that burns everything in a short cone instead of rays.
#include "game/player/flamethrower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/raycastfire.h"
#include "platform/input/InputLayer.h"

namespace game {

// Keeps the flame particles in step with the trigger and replaces the base gun's ray shot with an
// area burn. The base update handles pose, ammunition and firing, and reaches shoot through fire.
// shoot gathers colliders in a sphere, narrows them to a cone and sends Damage once per object.
void flamethrower::reflect(engine::TypeBuilder<flamethrower>& t) {
    t.field("flames", &flamethrower::flames).field("coneangle", &flamethrower::coneangle);
}
FPS_REGISTER(flamethrower)

void flamethrower::update() {
    genericShooter::update();
    auto& input = platform::InputLayer::of(world());
    const bool held = canfire && currentammo > 0 && (input.getButton("Fire1") || input.getAxis("Fire1") > 0.1f);
    auto* ps = flames ? flames->getComponentInChildren<engine::ParticleSystem>() : nullptr;
    if (!ps) return;
    // Played or stopped only when the state changes, so a held trigger does not restart the stream
    // every frame.
    if (held && !ps->isEmitting()) ps->play();
    if (!held && ps->isEmitting()) ps->stop();
}

void flamethrower::shoot() {
    const engine::GameObject& eye = rayfirer ? *rayfirer : *gameObject();
    const engine::Vec3 origin = eye.position();
    const engine::Vec3 ahead = eye.forward();
    const std::uint32_t layers = weaponfirer ? static_cast<std::uint32_t>(weaponfirer->mask) : engine::kAllLayers;
    std::vector<engine::Collider*> touched;
    // The sphere spans from the eye to full range: for range 10 it sits 5 ahead with radius 5.
    world().system<engine::PhysicsWorld>().overlapSphere(origin + ahead * (range * 0.5f), range * 0.5f, touched,
                                                         layers, engine::QueryTriggers::Ignore);
    const float cosCone = std::cos(coneangle * 3.14159265f / 180.0f);
    std::vector<engine::GameObject*> burnt;
    for (engine::Collider* c : touched) {
        engine::GameObject* o = c ? c->gameObject() : nullptr;
        if (!o || o->layer() == raycastfire::kIgnoredLayer || std::find(burnt.begin(), burnt.end(), o) != burnt.end())
            continue;
        engine::Vec3 to = o->position() - origin;
        const float d = to.length();
        // Comparing cosines avoids an arccosine: at 20 degrees the dot product must reach about
        // 0.94. An object practically at the eye has no usable direction and counts as inside.
        if (d > range || (d > 1e-4f && engine::dot(to / d, ahead) < cosCone)) continue;
        burnt.push_back(o);
        o->sendMessage("Damage", damage, engine::MessageScope::Upwards, false);
    }
}

}  // namespace game
