// AiDirector.h -- the per-world service the AI roles share: who is fighting, cover points, the player,
// scratch.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace platform::ai {

class AiBrain;
class AiCoverPoint;

// Lists kept by the roles themselves as they switch on and off, so per-frame code never searches the scene.
class AiDirector final : public engine::System {
  public:
    static constexpr int kOrder = 250;
    explicit AiDirector(engine::World& world);

    void addBrain(AiBrain& b);
    void removeBrain(AiBrain& b);
    const std::vector<AiBrain*>& brains() const { return brains_; }
    void addCover(AiCoverPoint& c);
    void removeCover(AiCoverPoint& c);
    const std::vector<AiCoverPoint*>& covers() const { return covers_; }

    // The object tagged "Player" (the human's side, team 0); looked up again at most twice a second while
    // absent.
    engine::GameObject* player();

    // Handed out round-robin so brains that think every N frames spread over those frames.
    int nextThinkSlot() { return thinkSlots_++; }

    // Reused buffers for queries; valid until the next query that uses them.
    std::vector<engine::RaycastHit>& hitScratch() { return hits_; }
    std::vector<engine::Collider*>& colliderScratch() { return colliders_; }
    engine::PhysicsWorld& physics() { return *physics_; }

    // Counters for tests and the benchmark.
    std::uint64_t sightRays = 0;
    std::uint64_t pathRequests = 0;

    void sceneUnloading() override;

  private:
    engine::World& world_;
    engine::PhysicsWorld* physics_;
    std::vector<AiBrain*> brains_;
    std::vector<AiCoverPoint*> covers_;
    engine::Ref<engine::GameObject> player_;
    double nextPlayerSearch_ = -1;
    int thinkSlots_ = 0;
    std::vector<engine::RaycastHit> hits_;
    std::vector<engine::Collider*> colliders_;
};

}  // namespace platform::ai
