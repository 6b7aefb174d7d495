// HealthScript.cpp -- damage arithmetic, death and the per-mode kill accounting of one soldier.
#include "game/tdm/HealthScript.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/meta/SavedState.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/EnemyWrapperScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LevelPlacemenetManager.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/player/raycastfire.h"
#include "game/tdm/DTMManagerScript.h"
#include "game/tdm/FlickerEffect.h"
#include "game/tdm/KillGuiHandler.h"
#include "game/tdm/TDMKillCalcScipt.h"
#include "platform/ai/AiAimRotator.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiTargetTracker.h"
#include "platform/ai/AiVoice.h"

namespace game {

// Applies hits to one soldier's shields and health, and turns a fatal Damage call into a death and
// a kill record. Damage runs ReduceHealthAndShields, then at zero health DeathCheck, which stops
// the soldier through KillAI, and finally killAccounting. The latter reads hitBy and killByTeamID,
// and ShowKillSlide also needs killPerson, so these must be set before the fatal hit. Meanwhile
// update runs the regeneration and stagger countdowns that each hit may restart.
void HealthScript::reflect(engine::TypeBuilder<HealthScript>& t) {
    using H = HealthScript;
    t.field("health", &H::health)
        .field("shields", &H::shields)
        .field("maxShields", &H::maxShields)
        .field("shieldsBlockDamage", &H::shieldsBlockDamage)
        .field("timeBeforeShieldRegen", &H::timeBeforeShieldRegen)
        .field("currentTimeBeforeShieldRegen", &H::currentTimeBeforeShieldRegen)
        .field("shieldRegenRate", &H::shieldRegenRate)
        .field("myTargetScript", &H::myTargetScript)
        .field("myAIBaseScript", &H::myAIBaseScript)
        .field("soundScript", &H::soundScript)
        .field("rigidbodies", &H::rigidbodies)
        .field("collidersToEnable", &H::collidersToEnable)
        .field("rotateToAimGunScript", &H::rotateToAimGunScript)
        .field("animator", &H::animator)
        .field("gunScript", &H::gunScript)
        .field("beenHitYetThisFrame", &H::beenHitYetThisFrame)
        .field("isCompanion", &H::isCompanion)
        .field("enemyWrapper", &H::enemyWrapper)
        .field("hitBy", &H::hitBy)
        .field("killPerson", &H::killPerson)
        .field("killByTeamID", &H::killByTeamID)
        .field("isOnceKill", &H::isOnceKill)
        .field("staggerThreshhold", &H::staggerThreshhold)
        .field("canStagger", &H::canStagger)
        .field("staggerOdds", &H::staggerOdds)
        .field("timeTillNextStagger", &H::timeTillNextStagger)
        .field("timeBetweenNextStaggers", &H::timeBetweenNextStaggers)
        .op("Damage", &H::Damage)
        .op("SingleHitBoxDamage", &H::SingleHitBoxDamage)
        .op("RecordhitByEnemyID", &H::RecordhitByEnemyID)
        .op("SetTeamID", &H::SetTeamID)
        .op("ReduceHealthAndShields", &H::ReduceHealthAndShields)
        .op("DeathCheck", &H::DeathCheck)
        .op("KillAI", &H::KillAI)
        .op("ShowKillSlide", &H::ShowKillSlide);
}
FPS_REGISTER(HealthScript)

namespace {

// Falls back to a world search when no Instance is set. The result can still be null, so callers
// check it.
GameManagerScript* findHub(engine::World& w) {
    if (GameManagerScript::Instance) return GameManagerScript::Instance.get();
    return w.findObjectOfType<GameManagerScript>();
}

// Without an MMStatsHolder the result is -1, which matches neither mode 0 nor mode 1, so the work
// tied to those modes is skipped.
int selectedMode() { return MMStatsHolder::Instance ? MMStatsHolder::Instance->selectedMode : -1; }

void playDieCue() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerDieSFX();
}

}  // namespace

void HealthScript::awake() {
    soundScript = getComponent<platform::ai::AiVoice>();
    enemyWrapper = getComponent<EnemyWrapperScript>();
    // A negative start value becomes 0.1 before it is copied to maxShields. This keeps the upper
    // bound of the clamp in update from falling below its lower bound of 0.
    if (shields < 0) shields = 0.1f;
    // The starting shields set the ceiling, replacing whatever maxShields held: with the defaults,
    // 25 replaces 10.
    maxShields = shields;
}

void HealthScript::update() {
    const float dt = world().clock().deltaTime();
    currentTimeBeforeShieldRegen -= dt;
    timeTillNextStagger -= dt;
    beenHitYetThisFrame = false;
    // Regeneration waits until the countdown drops below zero, and each hit sets it back. With the
    // defaults, empty shields wait 5 seconds and then take 2.5 seconds to reach 25 at 10 per
    // second.
    if (currentTimeBeforeShieldRegen < 0 && shields < maxShields) {
        shields = std::clamp(shields + shieldRegenRate * dt, 0.0f, maxShields);
        // The clamp makes shields land exactly on maxShields, so this equality is reliable. It
        // gives back the firing from cover that a hit exceeding the shields took away.
        if (shields == maxShields && myAIBaseScript) myAIBaseScript->setCanFireFromCover(true);
    }
}

void HealthScript::Damage(float damage) {
    if (myTargetScript) myTargetScript->checkLineOfSightAllDirections();
    ReduceHealthAndShields(damage);
    if (myAIBaseScript) myAIBaseScript->considerDodging();
    EnemyWrapperScript* wrapper = enemyWrapper.get();
    // The health bar canvas comes up on a hit if it is hidden, and the death branch below hides it
    // again.
    if (wrapper && wrapper->HBCanvas && !wrapper->HBCanvas->activeSelf()) wrapper->EnablingPlayerHBCanvas();
    if (health > 0) return;
    DeathCheck();
    if (wrapper && wrapper->HBCanvas) wrapper->HBCanvas->setActive(false);
    // Hits can still arrive after death. killAccounting sets this flag at its end, so a later
    // Damage call stops here and the kill is counted once.
    if (isOnceKill) return;
    killAccounting();
}

void HealthScript::killAccounting() {
    engine::World& w = world();
    GameManagerScript* gm = findHub(w);
    LevelPlacemenetManager* placement = LevelPlacemenetManager::Instance.get();
    // The test runs before this kill is added to totalKilledEnemies, hence the + 1: with 10
    // enemies in the level it holds when 9 are already counted. Moving the increment above it
    // would shift the result by one kill.
    const bool lastOfLevel = placement && gm && placement->enemyInSelectedLevel == gm->totalKilledEnemies + 1;
    if (lastOfLevel) {
        engine::log().info("Die In SOlo");
        gm->SetEnemyCounter();
    } else {
        // The shooter's roster index goes to the counter of the killing team; a team id other than
        // 0 or 1 reaches neither. The last enemy of a level skips this branch and the kill slide.
        if (DTMManagerScript* manager = DTMManagerScript::Instance.get()) {
            if (killByTeamID == 0) {
                engine::log().info("Kill By " + std::to_string(hitBy));
                manager->IncreamntInTeamAKillsCounter(hitBy);
            } else if (killByTeamID == 1) {
                manager->IncreamntInTeamBKillsCounter(hitBy);
            }
        }
        if (selectedMode() == 1) ShowKillSlide();
    }

    if (gm) gm->EnablingWeaponPickUp(gameObject());

    // Mode 0 raises the saved PlayerKills here, while mode 1 does so at the end of ShowKillSlide,
    // so a kill is not saved twice.
    if (selectedMode() == 0) {
        addToSavedCounter(w.store(), "PlayerKills", 1);
        engine::log().info("Solo DIe!");
        if (gm) gm->SetDoubleKillCount();
        if (auto* flicker = getComponent<FlickerEffect>()) {
            flicker->IsDispearEnemy();
            engine::log().info("Trigger Dispiar Effect!");
        }
    }

    playDieCue();
    // A boss lowers bossKillCount and leaves totalKilledEnemies alone, so bosses do not move the
    // last-enemy test above.
    const bool boss = enemyWrapper && enemyWrapper->isBoss;
    if (boss) {
        if (TimeManagerScript::Instance) TimeManagerScript::Instance->DoSlowMotion();
        if (gm) gm->bossKillCount -= 1;
    } else if (gm) {
        gm->totalKilledEnemies += 1;
    }
    // Two die clips, each drawn at random, overlap on purpose.
    playDieCue();
    if (gm) gm->SetEnemyCounter();
    else engine::log().error("HealthScript: no GameManagerScript in the level, kill not counted");
    isOnceKill = true;
}

// Shows the kill in the feed, raises the killing team's total, and gives points if the local gun
// made the kill. Each missing object ends the method at that step, so without a feed neither the
// total nor the points change.
void HealthScript::ShowKillSlide() {
    if (killByTeamID != 0 && killByTeamID != 1) {
        engine::log().error("not Assigned!");
        return;
    }
    engine::World& w = world();
    DTMManagerScript* manager = DTMManagerScript::Instance.get();
    if (!manager) return;
    const bool byTeamA = killByTeamID == 0;
    // hitBy indexes the killing team's roster and killPerson the opposite one. For killByTeamID 0,
    // hitBy 2 and killPerson 4, the names come from teamAplayersData[2] and teamBplayersData[4].
    const std::vector<PlayerInfo>& killers = byTeamA ? manager->teamAplayersData : manager->teamBplayersData;
    const std::vector<PlayerInfo>& victims = byTeamA ? manager->teamBplayersData : manager->teamAplayersData;
    // An index outside its roster leaves out the slide, the score and the points of this kill, nothing else.
    if (hitBy < 0 || hitBy >= static_cast<int>(killers.size()) || killPerson < 0 ||
        killPerson >= static_cast<int>(victims.size())) {
        engine::log().warning("HealthScript: kill of roster index " + std::to_string(killPerson) + " by " +
                              std::to_string(hitBy) + " is outside the rosters");
        return;
    }
    KillGuiHandler* feed = w.findObjectOfType<KillGuiHandler>();
    if (!feed) return;
    feed->ShowKIllSlide(killers[static_cast<std::size_t>(hitBy)].playerName,
                        victims[static_cast<std::size_t>(killPerson)].playerName, 0);
    if (!byTeamA) {
        manager->DoIncrementInTeamBKills();
        return;
    }
    manager->DoIncrementInTeamAKills();
    auto* gun = w.findObjectOfType<raycastfire>();
    // A team A kill made by another member stops here; points and the saved counter belong to the
    // gun whose playerID equals hitBy.
    if (!gun || gun->playerID != hitBy) return;
    engine::GameObject* holder = w.findWithTag("PointAdderHolder");
    if (!holder || holder->childCount() == 0) return;
    engine::GameObject* popUp = holder->child(0);
    // A pop-up still on screen gets its points increased instead of being activated a second time.
    if (popUp->activeSelf()) {
        if (auto* points = popUp->getComponent<TDMKillCalcScipt>()) points->InCreaseDamagepoint();
    } else {
        popUp->setActive(true);
    }
    w.store().setInt("PlayerKills", w.store().getInt("PlayerKills") + 1);
}

void HealthScript::SingleHitBoxDamage(float damage) { startSequence(SingleHitBoxDamageSequence(damage)); }

engine::Sequence HealthScript::SingleHitBoxDamageSequence(float damage) {
    // A hit zone can run this sequence on itself, so this component may be gone when the next
    // frame comes. The Ref is tested before the flag is written for that reason.
    engine::Ref<HealthScript> self(this);
    if (myTargetScript) myTargetScript->checkLineOfSightAllDirections();
    // When several parts are struck in one frame, the first hit counts and the rest are dropped
    // until the flag clears.
    if (!beenHitYetThisFrame) {
        ReduceHealthAndShields(damage);
        if (health <= 0) DeathCheck();
        beenHitYetThisFrame = true;
    }
    co_await engine::nextFrame();
    if (self) self->beenHitYetThisFrame = false;
}

void HealthScript::RecordhitByEnemyID(int enemyID) {
    engine::log().info("hit Recorded : " + std::to_string(enemyID));
    hitBy = enemyID;
}

void HealthScript::SetTeamID(int _TID) { killByTeamID = _TID; }

void HealthScript::ReduceHealthAndShields(float damage) {
    const float shieldsBefore = shields;
    // Compared with the shields as they were before the hit, since the code below changes them.
    // Damage equal to the shields does not count as passing through.
    const bool passedThrough = shieldsBefore < damage;
    // With 25 shields, 100 health and 40 damage, blocking shields leave 85 health, while
    // non-blocking ones leave 60. Both end with 0 shields; without blocking, health takes the full
    // damage even while shields remain.
    if (shieldsBlockDamage) {
        if (shields >= damage) {
            shields -= damage;
        } else {
            health -= damage - shields;
            shields = 0;
        }
    } else {
        shields = std::max(shields - damage, 0.0f);
        health -= damage;
    }
    if (passedThrough) {
        if (myAIBaseScript) {
            myAIBaseScript->setCanFireFromCover(false);
            if (myAIBaseScript->isInCover() && shieldsBefore > 0 && soundScript) soundScript->maybePlaySuppressed();
        }
    }
    currentTimeBeforeShieldRegen = timeBeforeShieldRegen;
    if (soundScript) soundScript->maybePlayDamaged();
    // The random draw comes after the health, threshold and canStagger tests, so hits failing
    // those use up no random value. The countdown then spaces staggers at least
    // timeBetweenNextStaggers apart.
    if (health > 0 && damage > staggerThreshhold && canStagger && world().random().value() < staggerOdds &&
        timeTillNextStagger < 0) {
        if (myAIBaseScript) myAIBaseScript->stagger();
        timeTillNextStagger = timeBetweenNextStaggers;
    }
}

void HealthScript::KillAI() {
    // A disabled component counts as already dead, so the isDie trigger is not set again on a
    // repeated call.
    if (!enabled()) return;
    if (animator) animator->setTrigger("isDie");
    if (rotateToAimGunScript) rotateToAimGunScript->setEnabled(false);
    if (gunScript) gunScript->setEnabled(false);
    setEnabled(false);
}

void HealthScript::DeathCheck() {
    KillAI();
    if (enemyWrapper) enemyWrapper->DropEnemyGun();
    if (myAIBaseScript) myAIBaseScript->die();
    setEnabled(false);
}

}  // namespace game
