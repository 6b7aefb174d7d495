// AiBullet.h -- an AI projectile, and the one place an AI shot delivers its damage messages.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/ai/AiLayers.h"
#include "platform/ai/AiShooterId.h"

namespace platform::ai {

// Flies straight from where it is created along its object's forward (or `velocity` when set by the gun),
// sweeping a ray each frame; on the first collider that is not its shooter's it strikes and disappears.
class AiBullet : public engine::Component {
    FPS_COMPONENT(AiBullet, engine::Component)
  public:
    float damage = 10.0f;
    float speed = 80.0f;
    float lifetime = 3.0f;
    int hitMask = kDefaultShotMask;
    AiShooterId shooter;
    // Whose colliders the bullet passes through (the firing character); set by the gun.
    engine::Ref<engine::GameObject> owner;

    // Delivers one hit to the struck collider's object, and only to it: "RecordhitByEnemyID" with the shooter
    // index when the shot carries one, then "Damage". A character's target tracker learns who fired first, so
    // its line-of-sight check on being hit knows where to look.
    static void strike(engine::GameObject& struck, float damage, const AiShooterId& shooter,
                       engine::GameObject* firedBy);
    // The first solid collider along the ray that is not `ignore`'s (or its children's); nothing struck yet.
    static std::optional<engine::RaycastHit> fireRay(engine::World& world, const engine::Vec3& origin,
                                                     const engine::Vec3& direction, float range,
                                                     std::uint32_t mask, engine::GameObject* ignore);

    void launch(const engine::Vec3& velocity);
    bool hasStruck() const { return struck_; }

    void start() override;
    void update() override;

  private:
    engine::Vec3 velocity_;
    double dieAt_ = 0;
    bool launched_ = false;
    bool struck_ = false;
};

}  // namespace platform::ai
