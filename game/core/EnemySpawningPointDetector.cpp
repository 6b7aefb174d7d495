// EnemySpawningPointDetector.cpp -- one overlap query on the spawn-point layer.
#include "game/core/EnemySpawningPointDetector.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"

namespace game {

namespace {
// A sphere overlap limited to this one layer bit collects the objects that own the colliders
// found. It runs once at start, and other code can repeat it to refresh the list.
constexpr std::uint32_t kSpawnPointMask = 1u << 26;
}

void EnemySpawningPointDetector::reflect(engine::TypeBuilder<EnemySpawningPointDetector>& t) {
    t.field("radius", &EnemySpawningPointDetector::radius)
        .field("surroundingEnemies", &EnemySpawningPointDetector::surroundingEnemies);
}
FPS_REGISTER(EnemySpawningPointDetector)

void EnemySpawningPointDetector::start() { GetEnemiesSpawningPoints(); }

// The reference returned is to the member itself, so the next call changes what an earlier caller
// still holds; copy the list to keep it.
const std::vector<engine::Ref<engine::GameObject>>& EnemySpawningPointDetector::GetEnemiesSpawningPoints() {
    surroundingEnemies.clear();
    std::vector<engine::Collider*> found;
    const int n = world().system<engine::PhysicsWorld>().overlapSphere(gameObject()->position(), radius, found,
                                                                        kSpawnPointMask, engine::QueryTriggers::Collide);
    engine::log().info(std::to_string(n) + " Lengthh");
    // Adds one entry per collider, so an object with two matching colliders is listed twice.
    for (int i = 0; i < n; ++i) surroundingEnemies.emplace_back(found[static_cast<std::size_t>(i)]->gameObject());
    return surroundingEnemies;
}

}  // namespace game
