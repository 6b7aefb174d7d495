// SmallObjectPool.cpp -- effects and projectiles are made once per weapon and recycled by switching.
#include "game/drones/SmallObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

// Makes all copies up front and lends them out in a ring starting at cacheIndex. A copy counts as
// busy while it is active, so one that gets switched off is free again without being reported. All
// pools park their copies under one static container.
engine::Ref<engine::GameObject> SmallObjectPool::container;

SmallObjectPool::SmallObjectPool(engine::World& world, const engine::GameObject& prefab, int poolSize) {
    if (!container || container->world() != &world || container->isDestroyed())
        container = world.createObject(kContainerName);
    name = prefab.name();
    pool.resize(static_cast<std::size_t>(poolSize > 0 ? poolSize : 0));
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* copy = world.instantiate(prefab, container.get());
        // A failed copy leaves a null slot, and Get returns null when it lands on it.
        if (!copy) continue;
        copy->setActive(false);
        copy->setName(name + std::to_string(i));
        pool[static_cast<std::size_t>(i)] = copy;
    }
}

engine::GameObject* SmallObjectPool::Get() {
    const int n = size();
    if (n == 0) return nullptr;
    engine::GameObject* entry = nullptr;
    // If all are active, the index comes full circle and entry holds the last one tried. With
    // three copies and cacheIndex 1 the order is 1, 2, 0, so copy 0 is taken back.
    for (int tries = 0; tries < n; ++tries) {
        entry = at(cacheIndex);
        if (!entry || !entry->activeSelf()) break;
        cacheIndex = (cacheIndex + 1) % n;
    }
    if (entry && entry->activeSelf()) {
        engine::log().warning("Spawn of " + name + " exceeds cache size of " + std::to_string(n) +
                              "! Reusing already active object.");
        Destroy(entry);
    }
    cacheIndex = (cacheIndex + 1) % n;
    return entry;
}

void SmallObjectPool::Destroy(engine::GameObject* copy) {
    if (!copy) return;
    if (container && copy->parent() != container.get()) copy->setParent(container.get(), true);
    copy->setActive(false);
}

void SmallObjectPool::Clear() {
    // The slots remain, so size() is unchanged and Get returns null from then on.
    for (auto& entry : pool) entry = nullptr;
}

}  // namespace game
