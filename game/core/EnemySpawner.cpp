// EnemySpawner.cpp -- the spawn sequence: wait, pick the template and idle behaviour, copy, give health, switch off.
#include "game/core/EnemySpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GameManagerScript.h"
#include "game/tdm/HealthScript.h"
#include "platform/ai/AiBrain.h"

namespace game {

// Enabling the object starts a sequence that waits, picks a soldier template, copies it at the
// spawner's own position, sets the copy's health and switches the spawner off. A kill-based
// spawner skips that start and begins the same sequence from update once enough enemies have died.
// Both the kill total and the template list come from the hub, which is cached in GM.
void EnemySpawner::reflect(engine::TypeBuilder<EnemySpawner>& t) {
    using S = EnemySpawner;
    t.field("enemyPrefab", &S::enemyPrefab)
        .field("spawnTime", &S::spawnTime)
        .field("health", &S::health)
        .field("isKillBaseEnabler", &S::isKillBaseEnabler)
        .field("isOnce", &S::isOnce)
        .field("spawnAfterNoOfKills", &S::spawnAfterNoOfKills)
        .field("isRandom", &S::isRandom)
        .field("isPistol", &S::isPistol)
        .field("isShotgun", &S::isShotgun)
        .field("isAssault", &S::isAssault)
        .field("isRifle", &S::isRifle)
        .field("isBoss", &S::isBoss)
        .field("isPatrol", &S::isPatrol)
        .field("isWander", &S::isWander)
        .field("isSearch", &S::isSearch)
        .field("GM", &S::GM);
}
FPS_REGISTER(EnemySpawner)

namespace {

// Indices into the hub's enemy list, which is authored in this order.
constexpr int kPistol = 0;
constexpr int kShotgun = 1;
constexpr int kAssault = 2;
constexpr int kBoss = 3;
constexpr int kRifle = 4;

}  // namespace

GameManagerScript* EnemySpawner::hub() {
    // A spawner enabled before its start (the usual case) has not looked the hub up yet.
    if (!GM) GM = world().findObjectOfType<GameManagerScript>();
    if (!GM) GM = GameManagerScript::Instance;
    return GM.get();
}

// Looks the hub up afresh, replacing a GM that content set or hub() cached, with the static
// instance as the fallback.
void EnemySpawner::start() {
    GM = world().findObjectOfType<GameManagerScript>();
    if (!GM) GM = GameManagerScript::Instance;
}

void EnemySpawner::onEnable() {
    // isOnce is not consulted here, so a timed spawner that is switched on again runs another
    // spawn.
    if (!isKillBaseEnabler) startSequence(spawnSequence());
}

void EnemySpawner::update() {
    if (!isKillBaseEnabler || isOnce) return;
    GameManagerScript* gm = hub();
    if (gm && gm->totalKilledEnemies >= spawnAfterNoOfKills) {
        startSequence(spawnSequence());
        // The kill total still meets the threshold on later frames, so without this latch each
        // update would start another sequence.
        isOnce = true;
    }
}

engine::Sequence EnemySpawner::spawnSequence() {
    // Delays over 50 seconds are replaced by 3: 60 becomes 3, while 50 stays as it is.
    if (spawnTime > 50) spawnTime = 3;
    co_await engine::wait(spawnTime);

    // Fetched after the wait, so the raw pointer is not held across a suspension.
    GameManagerScript* gm = hub();
    auto templateAt = [&](int index) -> engine::GameObject* {
        // A missing hub, a list that is too short and an empty slot all end as a logged null; the
        // index must not be negative.
        if (!gm || index >= static_cast<int>(gm->Enemies.size()) || !gm->Enemies[static_cast<std::size_t>(index)]) {
            engine::log().error("EnemySpawner " + gameObject()->name() + ": no enemy template at index " +
                                std::to_string(index));
            return nullptr;
        }
        return gm->Enemies[static_cast<std::size_t>(index)].get();
    };

    engine::GameObject* tpl = nullptr;
    // A random spawner ignores the kind flags, enemyPrefab and the idle behaviour, which belong to
    // the other branch.
    if (isRandom) {
        tpl = templateAt(world().random().range(kPistol, kShotgun + 1));
    } else {
        // The first flag set in this order wins, so assault and pistol together give index 2. With
        // none set, -1 keeps the enemyPrefab assigned in content.
        int index = -1;
        if (isAssault) index = kAssault;
        else if (isPistol) index = kPistol;
        else if (isShotgun) index = kShotgun;
        else if (isBoss) index = kBoss;
        else if (isRifle) index = kRifle;
        if (index >= 0) {
            engine::GameObject* chosen = templateAt(index);
            // A kind whose template is missing ends the spawn instead of falling back to
            // enemyPrefab.
            if (!chosen) co_return;
            enemyPrefab = chosen;
        }
        tpl = enemyPrefab.get();
        if (tpl) {
            // Set on the template itself, so later copies of it share the behaviour.
            if (auto* brain = tpl->getComponent<platform::ai::AiBrain>()) {
                // Patrol beats search and search beats wander. isSearch starts out true, so wander
                // takes effect only where content clears it.
                if (isPatrol) brain->setIdleBehaviour(platform::ai::AiIdleBehaviour::Patrol);
                else if (isSearch) brain->setIdleBehaviour(platform::ai::AiIdleBehaviour::Search);
                else if (isWander) brain->setIdleBehaviour(platform::ai::AiIdleBehaviour::Wander);
            }
        }
    }
    if (!tpl) {
        engine::log().error("EnemySpawner " + gameObject()->name() + ": no soldier template");
        co_return;
    }

    engine::GameObject* copy = world().instantiate(*tpl, gameObject()->position(), gameObject()->rotation());
    // The default of 50 falls below 200 and is replaced by a random value; a health of 200 or more
    // set in content is kept.
    if (health < 200) health = static_cast<float>(world().random().range(250, 400));
    if (auto* hs = copy ? copy->getComponent<HealthScript>() : nullptr) hs->health = health;
    // Reached only after the copy step; the early exits above leave the spawner active.
    gameObject()->setActive(false);
}

}  // namespace game
