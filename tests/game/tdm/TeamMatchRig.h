// TeamMatchRig.h -- a small team match built in code: holder rosters, sound director, hub, player stand-in,
// spawn points, bot and companion templates and the score manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameInstances.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/PlayerCompanionHandlerScript.h"
#include "game/tdm/DTMManagerScript.h"
#include "game/tdm/HealthScript.h"
#include "game/tdm/HitBox.h"
#include "game/tdm/KillGuiHandler.h"
#include "game/tdm/TDMGamePlayHnadlerScript.h"
#include "game/tdm/TDM_EnemyController.h"

namespace tdmtest {

// The constructor wires everything by hand but leaves the manager switched off, so a test can
// still change fields before it calls start(). The world owns the objects; the pointers kept here
// only borrow them and are good for as long as the rig lives.
struct TeamMatchRig {
    static constexpr double kFrame = engine::kDefaultFrameTime;
    static constexpr float kBotHealth = 100;

    // Declared ahead of the pointers into it. Members are destroyed in reverse order, after the
    // destructor body, so the world still exists while forgetInstances() runs.
    engine::World world;
    game::MMStatsHolder* holder = nullptr;
    game::SoundHandlerScript* sound = nullptr;
    game::GameManagerScript* hub = nullptr;
    game::DTMManagerScript* manager = nullptr;
    game::TDMGamePlayHnadlerScript* gameplay = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* result = nullptr;
    engine::Text* teamAT = nullptr;
    engine::Text* teamBT = nullptr;
    // Entry i of each list is the object behind entry i of the handler's teamAPlayerPos or
    // teamBPlayerPos, so tests can compare positions without going through the handler.
    std::vector<engine::GameObject*> pointsA, pointsB;

    // Team A: "Ace", the player "Me", "Bravo", "Cobra"; team B: four bots.
    explicit TeamMatchRig(int matchesPlayed = 0, bool withFeed = false) {
        // The instances are statics that outlive a single rig. They are cleared before the new
        // holder, director and hub are registered below, so nothing points into an earlier world.
        game::forgetInstances();
        engine::log().clear();
        // A fixed seed makes random choices in the match repeat from run to run.
        world.random().seed(5);
        // Stored before the manager is switched on, so its start already sees the number of
        // matches played.
        world.store().setInt("isTDMPlayed", matchesPlayed);

        holder = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        holder->selectedMode = 1;
        holder->TeamANames = {"Ace", "Me", "Bravo", "Cobra"};
        // The player's flag breaks the pattern on purpose of the data: slots 0, 2 and 3 use their
        // index plus one, but slot 1 has flag_24, so a flag worked out from the slot number would
        // not match.
        holder->TeamAFlagSprites = {"flags/flag_1", "flags/flag_24", "flags/flag_3", "flags/flag_4"};
        holder->TeamBNames = {"Xan", "Yul", "Zed", "Wex"};
        holder->TeamBFlagSprites = {"flags/flag_5", "flags/flag_6", "flags/flag_7", "flags/flag_8"};
        game::MMStatsHolder::Instance = holder;

        auto* director = world.createObject("Director");
        // Off while it is being filled, so that switching it on below finds the source and the
        // clips already set.
        director->setActive(false);
        auto* fx = world.createObject("Effects", director)->addComponent<engine::AudioSource>();
        // Keeps the source quiet when the director is switched on, so that a cue is counted only
        // when something asks for it.
        fx->playOnAwake = false;
        sound = director->addComponent<game::SoundHandlerScript>();
        sound->otherSource = fx;
        auto& library = engine::AudioLibrary::of(world);
        // Silent clips stand in for real sounds. Their names are what cues() takes, so
        // cues("lead_taken") counts how often this one was started.
        sound->takingLeadVO = {engine::AudioClipRef(library.addSilent("lead_taken", 1))};
        sound->losingLeadVO = {engine::AudioClipRef(library.addSilent("lead_lost", 1))};
        sound->timerTik = engine::AudioClipRef(library.addSilent("tick", 0.1f));
        sound->dieSFX = {engine::AudioClipRef(library.addSilent("die", 1))};
        director->setActive(true);
        game::SoundHandlerScript::Insatnce = sound;

        player = world.createObject("Player");
        player->setTag("Player");
        auto* hubObject = world.createObject("Hub");
        // The hub is not switched on anywhere in the rig. Other scripts reach it through Instance,
        // which is set by hand below.
        hubObject->setActive(false);
        hub = hubObject->addComponent<game::GameManagerScript>();
        hub->mmStatsHolder = holder;
        hub->player = player;
        hub->FPSPlayerData = {player};
        game::GameManagerScript::Instance = hub;

        // The gameplay handler only lends its spawn points here: it stays switched off.
        auto* gameplayObject = world.createObject("Gameplay");
        gameplayObject->setActive(false);
        gameplay = gameplayObject->addComponent<game::TDMGamePlayHnadlerScript>();
        // The teams face each other 40 units apart along x, with 4 units between neighbours along
        // z. For i = 2 the points are (-20, 0, 8) and (20, 0, 8), so the sign of x alone tells
        // which team a spawned body belongs to.
        for (int i = 0; i < 4; ++i) {
            pointsA.push_back(world.createObject("A" + std::to_string(i)));
            pointsA.back()->setPosition({-20.0f, 0, 4.0f * static_cast<float>(i)});
            pointsB.push_back(world.createObject("B" + std::to_string(i)));
            pointsB.back()->setPosition({20.0f, 0, 4.0f * static_cast<float>(i)});
            gameplay->teamAPlayerPos.emplace_back(pointsA.back());
            gameplay->teamBPlayerPos.emplace_back(pointsB.back());
        }

        auto* canvas = world.createObject("Canvas");
        teamAT = world.createObject("TeamA", canvas)->addComponent<engine::Text>();
        teamBT = world.createObject("TeamB", canvas)->addComponent<engine::Text>();
        result = world.createObject("Result", canvas);
        // Starts hidden, so finding it active later shows that the match has ended.
        result->setActive(false);
        if (withFeed) addFeed(canvas);

        auto* managerObject = world.createObject("Manager");
        // Stays off until start(), because all the references and templates below must be set
        // before its own start runs.
        managerObject->setActive(false);
        manager = managerObject->addComponent<game::DTMManagerScript>();
        manager->OwnPlayer = player;
        manager->teamAT = teamAT;
        manager->teamBT = teamBT;
        manager->TDMCompletaionScreen = result;
        for (int i = 0; i < 4; ++i) manager->TDMEnemies.emplace_back(botTemplate(i));
        // Slot 1 is empty because the player fills it. The gap keeps the template index equal to
        // the companionID and to the index in TeamANames.
        manager->companionMembers = {companionTemplate(0), nullptr, companionTemplate(2), companionTemplate(3)};
    }
    // Clears the statics before the world goes, so that no instance is left pointing at destroyed
    // objects.
    ~TeamMatchRig() { game::forgetInstances(); }
    // A copy would hold pointers into the other rig's world, so copying is ruled out.
    TeamMatchRig(const TeamMatchRig&) = delete;
    TeamMatchRig& operator=(const TeamMatchRig&) = delete;

    // Switches the manager on and runs its start.
    void start() {
        manager->gameObject()->setActive(true);
        frames(1);
    }

    // Builds the bot detached from the world and hands it to the template library, so it takes no
    // part in the match itself. The returned pointer is borrowed from the library. The id goes
    // into the template name as well, which keeps the four apart.
    engine::GameObject* botTemplate(int id) {
        auto root = std::make_unique<engine::GameObject>("Bot" + std::to_string(id));
        auto* hs = root->addComponent<game::HealthScript>();
        hs->health = kBotHealth;
        root->addComponent<game::TDM_EnemyController>()->companionID = id;
        addZone(*root, hs);
        return world.templates().add("TestBot" + std::to_string(id), std::move(root));
    }

    // Built like a bot, with the isCompanion mark and the name and flag widgets that a companion
    // carries.
    engine::GameObject* companionTemplate(int id) {
        auto root = std::make_unique<engine::GameObject>("Mate" + std::to_string(id));
        auto* hs = root->addComponent<game::HealthScript>();
        hs->health = kBotHealth;
        hs->isCompanion = true;
        auto* mate = root->addComponent<game::PlayerCompanionHandlerScript>();
        mate->companionID = id;
        auto name = std::make_unique<engine::GameObject>("Name");
        // Taken before the object is moved into the root, since the unique_ptr is null after the
        // move. The component itself stays where it is, so the pointer remains good.
        mate->companionName = name->addComponent<engine::Text>();
        root->appendDetached(std::move(name));
        auto flag = std::make_unique<engine::GameObject>("Flag");
        mate->companionFlag = flag->addComponent<engine::Image>();
        root->appendDetached(std::move(flag));
        addZone(*root, hs);
        return world.templates().add("TestMate" + std::to_string(id), std::move(root));
    }

    // Gives the body one hit zone that passes its hits to hs. The script should be the one on the
    // same root, or hits would hurt another body.
    static void addZone(engine::GameObject& root, game::HealthScript* hs) {
        auto zone = std::make_unique<engine::GameObject>("Torso");
        zone->setTag("HitBox");
        zone->addComponent<game::HitBox>()->myScript = hs;
        root.appendDetached(std::move(zone));
    }

    // Builds three rows, all hidden. The four lists run in parallel: index i in each belongs to
    // row i, so they must be filled together.
    void addFeed(engine::GameObject* canvas) {
        auto* feedObject = world.createObject("Feed", canvas);
        feed = feedObject->addComponent<game::KillGuiHandler>();
        for (int i = 0; i < 3; ++i) {
            auto* row = world.createObject("Slot" + std::to_string(i), feedObject);
            row->setActive(false);
            feed->killHolder.emplace_back(row);
            feed->killBy.emplace_back(world.createObject("By", row)->addComponent<engine::Text>());
            feed->killPerson.emplace_back(world.createObject("Person", row)->addComponent<engine::Text>());
            feed->gunsVectorImage.emplace_back(world.createObject("Gun", row)->addComponent<engine::Image>());
        }
        feed->gunsVector = {"weapons/Pistol", "weapons/Kalash"};
    }

    // Live copies carrying a component of type T.
    template <class T>
    std::vector<T*> live() {
        // Templates are kept in the library and not in the world, so the count covers spawned
        // copies only.
        return world.findObjectsOfType<T>();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Advances game time in steps of kFrame, where frames() counts steps instead.
    void seconds(double s) { world.advanceGameSeconds(s, kFrame); }
    std::size_t cues(const char* clip) { return world.system<engine::AudioSystem>().countStarted(clip); }

    // Stays null unless the rig was made with withFeed. Although it is declared last, its
    // initialiser runs before the constructor body, so the value set by addFeed() is kept.
    game::KillGuiHandler* feed = nullptr;
};

}  // namespace tdmtest
