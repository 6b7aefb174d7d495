// AiDirector.cpp -- registries of brains and cover points, and the cached player.
#include "platform/ai/AiDirector.h"

#include <algorithm>

namespace platform::ai {

// Holds plain pointers to brains and cover points, so each must be removed before it is destroyed.
// The player is kept as a reference, checked on every request and searched for again only when
// that check fails.
AiDirector::AiDirector(engine::World& world)
    : world_(world), physics_(&world.system<engine::PhysicsWorld>()) {
    brains_.reserve(64);
    covers_.reserve(64);
    hits_.reserve(32);
    colliders_.reserve(64);
}

void AiDirector::addBrain(AiBrain& b) {
    // Adding twice keeps one entry, so a single remove is enough.
    if (std::find(brains_.begin(), brains_.end(), &b) == brains_.end()) brains_.push_back(&b);
}

void AiDirector::removeBrain(AiBrain& b) {
    brains_.erase(std::remove(brains_.begin(), brains_.end(), &b), brains_.end());
}

void AiDirector::addCover(AiCoverPoint& c) {
    if (std::find(covers_.begin(), covers_.end(), &c) == covers_.end()) covers_.push_back(&c);
}

void AiDirector::removeCover(AiCoverPoint& c) {
    covers_.erase(std::remove(covers_.begin(), covers_.end(), &c), covers_.end());
}

engine::GameObject* AiDirector::player() {
    engine::GameObject* p = player_.get();
    if (p && p->activeInHierarchy() && p->compareTag("Player")) return p;
    const double now = world_.clock().time();
    if (now >= nextPlayerSearch_) {
        // Set before the search, so a failed one also waits half a second.
        nextPlayerSearch_ = now + 0.5;
        player_ = world_.findWithTag("Player");
    }
    p = player_.get();
    return p && p->activeInHierarchy() ? p : nullptr;
}

void AiDirector::sceneUnloading() {
    player_ = nullptr;
    // Lets the next scene's first request search at once.
    nextPlayerSearch_ = -1;
}

}  // namespace platform::ai
