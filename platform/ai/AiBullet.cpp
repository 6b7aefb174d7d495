// AiBullet.cpp -- projectile flight and the ordered damage messages of every AI shot.
#include "platform/ai/AiBullet.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "platform/ai/AiDirector.h"
#include "platform/ai/AiTargetTracker.h"

namespace platform::ai {

// Flies a projectile by casting a ray over each frame's step, and on a hit passes damage on
// through messages. launch fixes the velocity, start sets the time limit, and update moves,
// strikes or expires. strike and fireRay use no bullet state, so a shot without a projectile can
// use them too.
void AiBullet::reflect(engine::TypeBuilder<AiBullet>& t) {
    t.field("damage", &AiBullet::damage)
        .field("speed", &AiBullet::speed)
        .field("lifetime", &AiBullet::lifetime)
        .field("hitMask", &AiBullet::hitMask)
        .field("shooter", &AiBullet::shooter)
        .field("owner", &AiBullet::owner);
}
FPS_REGISTER(AiBullet)

void AiBullet::strike(engine::GameObject& struck, float dmg, const AiShooterId& id,
                      engine::GameObject* firedBy) {
    if (firedBy)
        if (auto* tracker = struck.getComponentInParent<AiTargetTracker>()) tracker->noteAttacker(firedBy);
    // Sent ahead of Damage, so a receiver that dies of the damage already knows who hit it. An id
    // that doesn't resolve is left out.
    if (const std::optional<int> index = id.resolve())
        struck.sendMessage("RecordhitByEnemyID", engine::Value(*index), engine::MessageScope::Self);
    struck.sendMessage("Damage", engine::Value(dmg), engine::MessageScope::Self);
}

std::optional<engine::RaycastHit> AiBullet::fireRay(engine::World& world, const engine::Vec3& origin,
                                                    const engine::Vec3& direction, float range,
                                                    std::uint32_t mask, engine::GameObject* ignore) {
    AiDirector& director = world.system<AiDirector>();
    auto& hits = director.hitScratch();
    director.physics().raycastAll(origin, direction, range, hits, mask, engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : hits) {
        if (!h.gameObject) continue;
        // Skips the shooter and its children, so a shot starting inside its own body passes out.
        if (ignore && (h.gameObject == ignore || h.gameObject->isChildOf(ignore))) continue;
        return h;
    }
    return std::nullopt;
}

void AiBullet::launch(const engine::Vec3& velocity) {
    velocity_ = velocity;
    launched_ = true;
}

void AiBullet::start() {
    // A velocity launched before start wins over speed.
    if (!launched_) launch(gameObject()->forward() * speed);
    dieAt_ = world().clock().time() + lifetime;
}

void AiBullet::update() {
    if (struck_) return;
    engine::World& w = world();
    const float dt = w.clock().deltaTime();
    if (w.clock().time() >= dieAt_) {
        struck_ = true;
        w.destroy(gameObject());
        return;
    }
    const engine::Vec3 from = gameObject()->position();
    // The ray spans the whole step, so at 100 units a second and 0.02 seconds a wall within those
    // 2 units isn't jumped over.
    const float step = velocity_.length() * dt;
    if (step <= 0) return;
    const engine::Vec3 dir = velocity_ / velocity_.length();
    if (auto hit = fireRay(w, from, dir, step, toMask(hitMask), owner.get())) {
        // Blocks a second strike if update runs again before the object is gone.
        struck_ = true;
        gameObject()->setPosition(hit->point);
        strike(*hit->gameObject, damage, shooter, owner.get());
        w.destroy(gameObject());
        return;
    }
    gameObject()->setPosition(from + dir * step);
}

}  // namespace platform::ai
