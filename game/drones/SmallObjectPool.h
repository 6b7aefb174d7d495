// SmallObjectPool.h -- a fixed set of switched-off copies of a template, handed out and taken back in turn.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class SmallObjectPool {
  public:
    static constexpr const char* kContainerName = "_SmallObjectPoolContainer_";

    SmallObjectPool() = default;
    // Builds `poolSize` switched-off copies of `prefab` under the shared container.
    SmallObjectPool(engine::World& world, const engine::GameObject& prefab, int poolSize);

    // A switched-off copy for the caller to place and switch on; when every copy is busy, the one handed out
    // just before is taken back (with a warning) and handed out again.
    engine::GameObject* Get();
    // Takes a copy back: under the container again, switched off.
    void Destroy(engine::GameObject* copy);
    // Forgets every copy (they stay in the scene).
    void Clear();

    int size() const { return static_cast<int>(pool.size()); }
    engine::GameObject* at(int i) const { return pool[static_cast<std::size_t>(i)].get(); }

    // One parent for the copies of every pool; made again when its scene has gone.
    static engine::Ref<engine::GameObject> container;
    std::vector<engine::Ref<engine::GameObject>> pool;
    int cacheIndex = 0;
    std::string name;
};

}  // namespace game
