// AI.h -- a drone's brain: its parts, and the switch between its attack and return behaviours.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/drones/AISight.h"

namespace game {

class AIActivator;
class AIBehaviour;
class IMovementMotor;
class IWeapon;

class AI : public engine::Component {
    FPS_COMPONENT(AI, engine::Component)
  public:
    static constexpr const char* kReadyState = "Base Layer.Active";
    static constexpr const char* kOfflineState = "Base Layer.Inactive";

    engine::Ref<AIBehaviour> behaviourOnSpotted;
    engine::Ref<AIBehaviour> behaviourOnLostTrack;
    engine::Ref<AIActivator> activator;
    // The drone's root: the parent of the AI's object.
    engine::Ref<engine::GameObject> _character;
    // Where the AI's object stood when created; the return behaviour drives back there.
    engine::Vec3 _spawnPos;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<AISight> _sight;
    engine::Ref<engine::NavMeshAgent> _agent;

    engine::GameObject* character() const { return _character.get(); }
    engine::Vec3 spawnPos() const { return _spawnPos; }
    engine::Animator* animator() const { return _animator.get(); }
    AISight* sight() const { return _sight.get(); }
    // Null for drones without one (turrets); guarded so a removed part reads null.
    IMovementMotor* motor() const { return motorOwner_ ? motor_ : nullptr; }
    // The drone root's weapon; a root without one (the flying drone, whose handler switches on one of several
    // weapon parts) uses the first switched-on part below it that carries one.
    IWeapon* weapon();
    engine::NavMeshAgent* agent() const { return _agent.get(); }
    engine::GameObject* player() const;

    void Activate(bool active);
    bool IsActive() const;
    bool IsReady() const;
    bool IsOffline() const;
    void OnSpotted();
    void OnLostTrack();
    bool CanSeePlayer() const;
    bool IsAttacking() const;
    bool IsReturning() const;
    bool SupportsNavMesh() const { return static_cast<bool>(_agent); }

    void awake() override;
    void start() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    IMovementMotor* motor_ = nullptr;
    engine::Ref<engine::Component> motorOwner_;
    IWeapon* weapon_ = nullptr;
    engine::Ref<engine::Component> weaponOwner_;
};

}  // namespace game
