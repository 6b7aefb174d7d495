// MissionTestLevel.h -- a small mission level built in code: holder, hub, environment holder, spawn points.
#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/SoloModeHandlerScript.h"

namespace test {

// Builds a complete mission level without a scene file and leaves it switched off until start() is
// called. The constructor fills the holder's rows, the environment with its spawn points, the
// templates and the texts, and then wires them into an inactive hub. Tests can therefore still
// change hub fields before start(). The world owns all objects, and the pointers kept here are
// only borrowed from it, so they must not be used after an object is destroyed.
struct MissionTestLevel {
    engine::World world;
    game::MMStatsHolder* holder = nullptr;
    game::GameManagerScript* hub = nullptr;
    engine::GameObject* hubObject = nullptr;
    engine::GameObject* env = nullptr;
    engine::Text* counter = nullptr;
    engine::Text* label = nullptr;
    engine::Text* streak = nullptr;
    engine::GameObject* headshot = nullptr;

    explicit MissionTestLevel(int levelId, game::LevelStats row = randomRow(), std::uint64_t seed = 1) {
        world.random().seed(seed);
        // Both Instance references are static, so a value from an earlier level has to go before
        // new components are added.
        game::MMStatsHolder::Instance = nullptr;
        game::GameManagerScript::Instance = nullptr;
        holder = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        // Each row up to the chosen level gets the same data, which makes the level id a valid
        // index: level 75 needs 76 rows.
        holder->LevelsData.assign(static_cast<std::size_t>(levelId) + 1, row);
        holder->selectedLevelID = levelId;
        auto* music = world.createObject("Music");
        // These two sources are not passed to the hub in any field; the tag is what identifies
        // them.
        music->setTag("BGSource");
        music->addComponent<engine::AudioSource>()->playOnAwake = false;
        auto* effects = world.createObject("Effects");
        effects->setTag("SFXSource");
        effects->addComponent<engine::AudioSource>()->playOnAwake = false;

        env = world.createObject("Env0");
        // Inactive before the solo handler is added, so the handler does not start until the
        // environment is switched on, by which time its spawn holders are set.
        env->setActive(false);
        auto* mission = world.createObject("Mission", env);
        auto* players = world.createObject("PlayerStarts", env);
        // The start points lie at x = 0 and x = 5, the two positions a test accepts for the
        // player.
        for (int i = 0; i < 2; ++i) world.createObject("Start" + std::to_string(i), players)->setPosition({i * 5.0f, 0, 0});
        auto* fallback = world.createObject("Fallback", env);
        for (int i = 0; i < 3; ++i)
            world.createObject("Point" + std::to_string(i), fallback)->setPosition({0, 0, 20.0f + i});
        auto* solo = mission->addComponent<game::SoloModeHandlerScript>();
        solo->PSpawnHolder = players;
        solo->SSpawnHolder = fallback;

        // The templates are bare objects without any behaviour, so nothing they do disturbs the
        // counters. count() goes by the object's name, "Soldier", and not by the library key.
        auto soldier = std::make_unique<engine::GameObject>("Soldier");
        soldier->setTag("Enemy");
        engine::GameObject* soldierTpl = world.templates().add("TestSoldier", std::move(soldier));
        engine::GameObject* droneTpl = world.templates().add("TestDrone", std::make_unique<engine::GameObject>("Drone"));
        engine::GameObject* bossTpl = world.templates().add("TestBoss", std::make_unique<engine::GameObject>("Boss"));

        auto* player = world.createObject("Player");
        player->setTag("Player");
        auto* canvas = world.createObject("Canvas");
        counter = world.createObject("Counter", canvas)->addComponent<engine::Text>();
        label = world.createObject("Label", canvas)->addComponent<engine::Text>();
        streak = world.createObject("Streak", canvas)->addComponent<engine::Text>();
        // Hidden at first, so a test can tell that the hub has shown it.
        streak->gameObject()->setActive(false);
        headshot = world.createObject("Headshot", canvas);
        headshot->setActive(false);

        hubObject = world.createObject("Hub");
        // Keeps the hub from starting while its fields are still empty.
        hubObject->setActive(false);
        hub = hubObject->addComponent<game::GameManagerScript>();
        hub->Enemies = {soldierTpl};
        hub->flyingDroneAI = droneTpl;
        hub->bossAI = bossTpl;
        hub->player = player;
        // The same environment stands in all five places, so environment ids 0 to 4 are valid and
        // lead to the same spawn points.
        hub->levelPlacementHolder = {env, env, env, env, env};
        hub->enemiesCounter = counter;
        hub->levelsCounters = label;
        hub->doubleKillTM = streak;
        hub->headshot = headshot;
    }

    // Leaves the enemy count to the roll made at the start.
    static game::LevelStats randomRow() {
        game::LevelStats row;
        row.isRandonEnemies = true;
        return row;
    }
    // With the default type None the first wave comes by itself after 3 s; Boss and Droids rows
    // wait for a call.
    static game::LevelStats fixedRow(int enemies, game::LevelType type = game::LevelType::None, int envId = 0) {
        game::LevelStats row;
        row.enemiesInLevel = enemies;
        row.levelType = type;
        row.envID = envId;
        return row;
    }

    void start() { hubObject->setActive(true); }
    game::SoloModeHandlerScript* solo() { return world.findObjectOfType<game::SoloModeHandlerScript>(); }
    std::size_t count(const char* name) {
        std::size_t n = 0;
        // Each match adds 1. Objects that are inactive, themselves or through a parent, are left
        // out.
        world.forEachObject([&](engine::GameObject& o) { n += o.name() == name && o.activeInHierarchy(); });
        return n;
    }
    // What an enemy's death does to the hub's counters.
    void kill() {
        // The total must rise first, because SetEnemyCounter works from it. No soldier is removed,
        // so count("Soldier") stays the same.
        ++hub->totalKilledEnemies;
        hub->SetEnemyCounter();
    }
    // Runs on game time, so the real time it takes depends on the time scale.
    void advance(double seconds) { world.advanceGameSeconds(seconds, engine::kDefaultFrameTime); }
};

}  // namespace test
