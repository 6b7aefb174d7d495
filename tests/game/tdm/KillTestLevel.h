// KillTestLevel.h -- a small level for the kill accounting: holder, hub, sound director, soldiers with hit zones.
#pragma once

#include <string>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/EnemyWrapperScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LevelPlacemenetManager.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/tdm/FlickerEffect.h"
#include "game/tdm/HealthScript.h"
#include "game/tdm/HitBox.h"

namespace test {

// Builds a small World by hand and publishes its holder, sound script and hub through the static
// instance pointers. The constructor clears those statics first and wires everything, soldier()
// then adds targets, and frames() moves time on in fixed steps. Results are read back from the hub
// and labels directly, or through dieCues(), surpriseCues() and playerKills(), which ask the audio
// system and the save store. The raw pointers refer to objects owned by the world, so they are
// valid no longer than the level itself. Because the statics are shared by the whole process, the
// last level built is the one game code finds.
struct KillTestLevel {
    static constexpr double kFrame = engine::kDefaultFrameTime;

    engine::World world;
    game::MMStatsHolder* holder = nullptr;
    game::GameManagerScript* hub = nullptr;
    game::SoundHandlerScript* sound = nullptr;
    engine::Text* counter = nullptr;
    engine::Text* streak = nullptr;
    engine::GameObject* pickup = nullptr;
    engine::GameObject* pickupHolder = nullptr;

    explicit KillTestLevel(int mode, int enemies = 10) {
        // A fixed seed makes random choices repeat from run to run, so a failing test fails again
        // the same way.
        world.random().seed(7);
        // Statics outlive a World, so an earlier test can leave pointers to destroyed objects
        // here. They are cleared before the first component is added; this constructor gives the
        // placement and time managers no replacement.
        game::MMStatsHolder::Instance = nullptr;
        game::GameManagerScript::Instance = nullptr;
        game::LevelPlacemenetManager::Instance = nullptr;
        game::TimeManagerScript::Instance = nullptr;
        game::SoundHandlerScript::Insatnce = nullptr;

        holder = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        holder->selectedMode = mode;
        game::MMStatsHolder::Instance = holder;

        auto* director = world.createObject("Director");
        // The director stays inactive until its source and both clip lists are set, so that
        // switching it on further down finds it fully wired.
        director->setActive(false);
        auto* fx = world.createObject("Effects", director)->addComponent<engine::AudioSource>();
        // Without this, switching the director on could start the source by itself and blur what a
        // kill played.
        fx->playOnAwake = false;
        sound = director->addComponent<game::SoundHandlerScript>();
        sound->otherSource = fx;
        auto& library = engine::AudioLibrary::of(world);
        // The clip names are the keys that dieCues() and surpriseCues() count by, so a renamed
        // clip must be renamed there too. Silent clips are enough because the tests count starts,
        // not sound.
        sound->dieSFX = {engine::AudioClipRef(library.addSilent("die", 1))};
        sound->atSurpriseVO = {engine::AudioClipRef(library.addSilent("surprise", 1))};
        director->setActive(true);
        game::SoundHandlerScript::Insatnce = sound;

        auto* canvas = world.createObject("Canvas");
        counter = world.createObject("Counter", canvas)->addComponent<engine::Text>();
        streak = world.createObject("Streak", canvas)->addComponent<engine::Text>();
        // The streak label and the pickup start hidden, so finding one active later shows that
        // something during the test switched it on.
        streak->gameObject()->setActive(false);
        pickupHolder = world.createObject("PickupHolder");
        pickup = world.createObject("Pickup", pickupHolder);
        pickup->setActive(false);

        // The hub stays switched off: its level start is not under test, only the calls the kills make.
        auto* hubObject = world.createObject("Hub");
        hubObject->setActive(false);
        hub = hubObject->addComponent<game::GameManagerScript>();
        hub->mmStatsHolder = holder;
        hub->enemiesCounter = counter;
        hub->doubleKillTM = streak;
        hub->weaponPickUp = pickup;
        hub->weaponPickHolder = pickupHolder;
        hub->totalInLevelEnemy = enemies;
        game::GameManagerScript::Instance = hub;
    }

    // Handles to one soldier's parts, owned by the world. `wrapper` stays null when soldier() is
    // called with `withWrapper` false, so check it before use.
    struct Soldier {
        engine::GameObject* root = nullptr;
        game::HealthScript* health = nullptr;
        game::EnemyWrapperScript* wrapper = nullptr;
        game::HitBox* body = nullptr;
        game::HitBox* head = nullptr;
    };

    // A soldier with a body and a head zone; `withWrapper` adds the wrapper (and its health bar), `boss` marks it.
    Soldier soldier(const std::string& name, float hp = 100, bool withWrapper = true, bool boss = false,
                    bool flicker = false) {
        Soldier s;
        s.root = world.createObject(name);
        s.root->setPosition({3, 0, 4});
        // The wrapper goes on before the health script, which looks for a wrapper on its own
        // object when it is created. Swapping the two steps would leave that link to chance.
        if (withWrapper) {
            s.wrapper = s.root->addComponent<game::EnemyWrapperScript>();
            s.wrapper->isBoss = boss;
            s.wrapper->HBCanvas = world.createObject("HealthBar", s.root);
            s.wrapper->HBCanvas->setActive(false);
        }
        s.health = s.root->addComponent<game::HealthScript>();
        s.health->health = hp;
        if (flicker) s.root->addComponent<game::FlickerEffect>();
        auto* torso = world.createObject("Torso", s.root);
        // The tags tell the two zones apart, while both zones point at the same health script, so
        // either one drains the same pool.
        torso->setTag("HitBox");
        s.body = torso->addComponent<game::HitBox>();
        s.body->myScript = s.health;
        auto* headObj = world.createObject("Head", s.root);
        headObj->setTag("Headshot");
        s.head = headObj->addComponent<game::HitBox>();
        s.head->myScript = s.health;
        // A hit of 10 on this zone is worth 25. The body zone keeps the component's default
        // multiplier.
        s.head->damageMultiplyer = 2.5f;
        return s;
    }

    std::size_t dieCues() const {
        // The cast lets this const reader call World's system lookup; the call itself reads a
        // count.
        return const_cast<engine::World&>(world).system<engine::AudioSystem>().countStarted("die");
    }
    std::size_t surpriseCues() const {
        return const_cast<engine::World&>(world).system<engine::AudioSystem>().countStarted("surprise");
    }
    // Reads the saved total in the store, which is kept apart from the hub's own
    // totalKilledEnemies.
    int playerKills() const { return const_cast<engine::World&>(world).store().getInt("PlayerKills"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
};

}  // namespace test
