// DroidDestroyer.h -- a drone's wreck: takes the drone's pose and motion, burns, breaks, dissolves and goes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

class DroidDestroyer : public engine::Component {
    FPS_COMPONENT(DroidDestroyer, engine::Component)
  public:
    engine::Ref<engine::Rigidbody> _rigidbody;
    // Fire or smoke switched on when the burn starts.
    engine::Ref<engine::GameObject> effect;
    // Switched off when the burn is complete; burnEffects switched on then.
    std::vector<engine::Ref<engine::GameObject>> partsToDestroy;
    std::vector<engine::Ref<engine::GameObject>> burnEffects;
    // At the end, switch the wreck off instead of removing it.
    bool deactivateOnly = false;
    float destructionDelay = 0;
    // Burn rate, units of burn level per second.
    float destructionSpeed = 0;
    bool addTorque = false;
    float torqueScale = 1;
    engine::ForceMode mode = engine::ForceMode::Force;
    // The dissolving look of the pieces after the burn; its colour's alpha is scaled by the visibility.
    engine::Material burnMaterial;
    // The charred look the burn moves the wreck's own colours toward, and its glow.
    engine::Color charColor{0.08f, 0.07f, 0.06f, 1};
    engine::Color emberColor{1.0f, 0.35f, 0.05f, 1};
    // 0 (as built) to 1 (burnt through), and 1 (solid) to 0 (gone) while dissolving.
    float burnLevel = 0;
    float visibility = 1;

    // Puts this wreck where the drone `target` is, moving as it moved, and swaps the drone for the wreck.
    void SetTarget(engine::GameObject* target);
    // Copies the world pose of every node of `ragdoll`'s tree from the first namesake in `target`'s tree.
    static void AlignToTransform(engine::GameObject* target, engine::GameObject* ragdoll);

    void start() override;
    void onTriggerExit(engine::Collider& other) override;

  private:
    engine::Sequence Destruct();
    void applyBurn();
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
    std::vector<engine::Material> original_;
};

}  // namespace game
