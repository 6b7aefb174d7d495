// arrow.cpp -- a launched shaft (arrow, bolt, slug): flies under its own drop, hurts and sticks in the first thing it meets.
#include "game/player/arrow.h"

#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/player/raycastfire.h"

namespace game {

void arrow::reflect(engine::TypeBuilder<arrow>& t) {
    using A = arrow;
    t.field("speed", &A::speed)
        .field("gravity", &A::gravity)
        .field("damage", &A::damage)
        .field("force", &A::force)
        .field("lifetime", &A::lifetime)
        .field("stickTime", &A::stickTime)
        .field("mask", &A::mask)
        .field("impact", &A::impact)
        .field("stuck", &A::stuck);
}
FPS_REGISTER(arrow)

void arrow::start() { velocity_ = gameObject()->forward() * speed; }

void arrow::update() {
    if (stuck) return;
    const float dt = world().clock().deltaTime();
    age_ += dt;
    engine::GameObject& self = *gameObject();
    velocity_.y -= gravity * dt;
    const float length = velocity_.length() * dt;
    if (length > 1e-6f) {
        const auto hit = world().system<engine::PhysicsWorld>().raycast(
            self.position(), velocity_, length, static_cast<std::uint32_t>(mask), engine::QueryTriggers::Ignore);
        if (hit && hit->gameObject && hit->gameObject->layer() != raycastfire::kIgnoredLayer) {
            strike(*hit->gameObject, hit->point, hit->normal);
            return;
        }
        self.setPosition(self.position() + velocity_ * dt);
        // Nose along the flight, so a dropping arrow tips over as it falls.
        self.setRotation(engine::Quat::lookRotation(velocity_));
    }
    if (age_ >= lifetime) world().destroy(&self);
}

void arrow::strike(engine::GameObject& hit, const engine::Vec3& point, const engine::Vec3& normal) {
    stuck = true;
    engine::GameObject& self = *gameObject();
    self.setPosition(point);
    hit.sendMessage("Damage", damage, engine::MessageScope::Upwards, false);
    if (auto* body = hit.getComponent<engine::Rigidbody>()) {
        const float v = velocity_.length();
        if (v > 1e-4f) body->addForceAtPosition(velocity_ / v * force, point, engine::ForceMode::Impulse);
    }
    if (impact)
        if (engine::GameObject* fx = world().instantiate(*impact, point, engine::Quat::fromToRotation(engine::Vec3::up, normal)))
            fx->setActive(true);
    // Carried along by what it hit, so a shaft in a moving target moves with it.
    self.setParent(&hit, true);
    world().destroy(&self, stickTime);
}

}  // namespace game
