// AiBrain.h -- one AI character's decisions: idle behaviour, alert, combat movement, cover, dodge, stagger,
// death.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vec.h"
#include "platform/ai/AiDifficulty.h"

namespace engine {
class NavMeshAgent;
class Animator;
}  // namespace engine

namespace platform::ai {

class AiTargetTracker;
class AiAimRotator;
class AiGun;
class AiVoice;
class AiCoverPoint;
class AiSquadMember;

// Team 0 is the player's side (companions included), team 1 the enemy soldiers and team B's bots.
enum class AiSide { PlayerSide = 0, EnemySide = 1 };
std::span<const std::string_view> enumNames(AiSide);

// What a soldier does while it knows of no enemy.
enum class AiIdleBehaviour { Search, Patrol, Wander };
std::span<const std::string_view> enumNames(AiIdleBehaviour);

enum class AiState { Idle, Investigate, Combat, Dodge, Stagger, Dead };
std::span<const std::string_view> enumNames(AiState);

class AiBrain : public engine::Component {
    FPS_COMPONENT(AiBrain, engine::Component)
  public:
    AiSide side = AiSide::EnemySide;
    AiIdleBehaviour idleBehaviour = AiIdleBehaviour::Search;
    // Patrol route in order (looped); without one the soldier patrols a square around where it started.
    std::vector<engine::Ref<engine::GameObject>> patrolPoints;
    float patrolWait = 1.5f;
    float wanderRadius = 10.0f;

    AiDifficulty difficulty;
    // Mission level the difficulty is scaled to when the brain wakes; negative uses `difficulty` as authored.
    int levelId = -1;

    // Decide every this many frames (spread over frames among brains); movement and aim run every frame.
    int thinkInterval = 6;
    float walkSpeed = 2.0f;
    float runSpeed = 4.5f;
    // Chest height above the object's position: where others aim.
    float chestHeight = 1.2f;

    bool useCover = true;
    float coverSearchRadius = 14.0f;
    // Seconds between attempts to find cover while fighting in the open.
    float coverRetry = 3.0f;
    // 0..1: chance to flank instead of heading straight for a target out of sight.
    float flankChance = 0.5f;
    // Seconds without sight before the target is given up and the idle behaviour resumes.
    float loseTargetTime = 12.0f;

    // considerDodging: chance per call, pause between dodges, side-step length and speed, duration cap.
    float dodgeChance = 0.35f;
    float dodgeCooldown = 2.5f;
    float dodgeDistance = 2.5f;
    float dodgeSpeed = 7.0f;
    float dodgeTime = 0.6f;
    float staggerTime = 0.8f;
    // Seconds from death to the removal of the object.
    float removeDelay = 4.0f;
    // Death switches off every collider of the character, so the body stops taking hits and blocking shots.
    bool disableCollidersOnDeath = true;
    // Fire while moving between positions (otherwise only when standing).
    bool fireWhileMoving = true;

    // ---- what the game calls
    // -------------------------------------------------------------------------------- Maybe side-step (its
    // own odds and cool-down); true when a dodge started.
    bool considerDodging();
    // Dies once: stops, plays the death (animator trigger "isDie", or a fall without one), switches off its
    // colliders and AI roles, tells the death listeners and the object's components ("OnAiDeath"), and
    // removes the object removeDelay seconds later.
    void die();
    void onDeath() { die(); }
    // A heavy hit: stop, hold fire, for staggerTime.
    void stagger();
    void setCanFireFromCover(bool can) { canFireFromCover_ = can; }
    bool canFireFromCover() const { return canFireFromCover_; }
    bool isInCover() const { return inCover_; }

    // ---- for the other roles, spawners and tests ----------------------------------------------------------
    bool isDead() const { return state_ == AiState::Dead; }
    AiState state() const { return state_; }
    int team() const { return static_cast<int>(side); }
    void setIdleBehaviour(AiIdleBehaviour b) { idleBehaviour = b; }
    // Called with the brain at death (before removal); e.g. a respawner.
    void addDeathListener(std::function<void(AiBrain&)> listener);
    // A noise at `position` (AiAwareness::reportNoise).
    void hearNoise(const engine::Vec3& position);
    // Told by the tracker when a target comes into view or is reported.
    void alert(const engine::Vec3& where);
    engine::Vec3 aimPoint() const;
    engine::Vec3 homePosition() const { return home_; }
    // Whether the gun may fire this frame (target in sight, reaction time passed, aim settled, cover rules).
    bool wantsToFire() const { return wantsToFire_; }
    AiTargetTracker* tracker() const { return tracker_; }
    AiGun* gun() const { return gun_; }
    AiAimRotator* aimRotator() const { return aim_; }
    AiVoice* voice() const { return voice_; }
    engine::NavMeshAgent* agent() const { return agent_; }
    // Thinks so far (tests of the frame spreading).
    std::uint64_t thinkCount() const { return thinks_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

  private:
    void think();
    void idleThink();
    void combatThink();
    void investigateThink();
    void enterState(AiState s);
    bool moveTo(const engine::Vec3& p, float speed);
    bool arrived(float tolerance = 0.6f) const;
    bool findCover(const engine::Vec3& threat);
    bool coverShelters(const engine::Vec3& threatEye, const engine::Vec3& spot, float height) const;
    bool pickFiringPosition(const engine::Vec3& threat, float wanted);
    bool pickFlank(const engine::Vec3& threat);
    void leaveCover();
    engine::GameObject* nearestOpponent() const;
    void updateFireWish();
    engine::Sequence fall();

    AiTargetTracker* tracker_ = nullptr;
    AiAimRotator* aim_ = nullptr;
    AiGun* gun_ = nullptr;
    AiVoice* voice_ = nullptr;
    AiSquadMember* squad_ = nullptr;
    engine::NavMeshAgent* agent_ = nullptr;
    engine::Animator* animator_ = nullptr;

    AiState state_ = AiState::Idle;
    double stateUntil_ = 0;
    double nextDodge_ = 0;
    double idleWaitUntil_ = 0;
    double nextCoverTry_ = 0;
    double nextRepath_ = 0;
    double investigateUntil_ = 0;
    engine::Vec3 home_;
    engine::Vec3 noiseAt_;
    engine::Vec3 destination_;
    bool hasDestination_ = false;
    bool movingToCover_ = false;
    bool inCover_ = false;
    bool canFireFromCover_ = true;
    bool wantsToFire_ = false;
    bool scaled_ = false;
    int patrolIndex_ = 0;
    int thinkSlot_ = 0;
    std::uint64_t thinks_ = 0;
    engine::Ref<AiCoverPoint> cover_;
    std::vector<std::function<void(AiBrain&)>> deathListeners_;
};

}  // namespace platform::ai
