// HealthScript.h -- a soldier's health and shields, its death, and what every kill sets off in each mode.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
// Declares the state of one soldier's health, from shields and stagger timing to the record of who
// made the kill. Hit zones write the killer and victim fields and then call Damage or run the
// single-hit sequence; the accounting reads those fields once health reaches zero. Shields recover
// over time through update.
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace platform::ai {
class AiAimRotator;
class AiBrain;
class AiGun;
class AiTargetTracker;
class AiVoice;
}  // namespace platform::ai

namespace game {

class EnemyWrapperScript;

class HealthScript : public engine::Component {
    FPS_COMPONENT(HealthScript, engine::Component)
public:
    float health = 100;
    float shields = 25;
    // Overwritten in awake with the starting shields, so this default does not survive.
    float maxShields = 10;
    bool shieldsBlockDamage = false;
    float timeBeforeShieldRegen = 5;
    float currentTimeBeforeShieldRegen = 0;
    float shieldRegenRate = 10;
    engine::Ref<platform::ai::AiTargetTracker> myTargetScript;
    engine::Ref<platform::ai::AiBrain> myAIBaseScript;
    engine::Ref<platform::ai::AiVoice> soundScript;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Ref<engine::Collider>> collidersToEnable;
    engine::Ref<platform::ai::AiAimRotator> rotateToAimGunScript;
    engine::Ref<engine::Animator> animator;
    engine::Ref<platform::ai::AiGun> gunScript;
    bool beenHitYetThisFrame = false;
    bool isCompanion = false;
    engine::Ref<EnemyWrapperScript> enemyWrapper;
    // Roster index of the shooter, not a player id of its own; killPerson is the victim's index in
    // the other team's roster.
    int hitBy = 0;
    int killPerson = 0;
    int killByTeamID = 0;
    bool isOnceKill = false;
    float staggerThreshhold = 1;
    bool canStagger = false;
    // Chance from 0 to 1, compared with a random draw.
    float staggerOdds = 0.5f;
    float timeTillNextStagger = 1;
    float timeBetweenNextStaggers = 1;

    void awake() override;
    void update() override;

    void Damage(float damage);
    // Starts the once-per-frame hit on this component; a hit zone runs `SingleHitBoxDamageSequence` itself.
    void SingleHitBoxDamage(float damage);
    engine::Sequence SingleHitBoxDamageSequence(float damage);
    void RecordhitByEnemyID(int enemyID);
    void SetTeamID(int _TID);
    void ReduceHealthAndShields(float damage);
    void DeathCheck();
    void KillAI();
    void ShowKillSlide();

private:
    void killAccounting();
};

}  // namespace game
