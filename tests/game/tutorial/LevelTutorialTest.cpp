// LevelTutorialTest.cpp -- the tutorial level's steps and trigger zones over a small hand-built level.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/PlayerControllerWrapperScript.h"
#include "game/player/weaponselector.h"
#include "game/tutorial/ToEnableOrDisableInteractionScript.h"
#include "game/tutorial/TriggerPopUpOnTriggerScript.h"
#include "game/tutorial/TriggerWeaponOnCollisionScript.h"
#include "game/tutorial/TriggeringFireTutorial.h"
#include "game/tutorial/TutorialHandlerScript.h"

namespace {

// One step is 0.02 seconds. The waits below often add 0.05 to a delay, a little over two steps, so
// that a timer due on the boundary has surely fired.
constexpr double kFrame = 1.0 / 50.0;

// Builds a fresh tutorial level for each test. The parts whose change is to be observed start in
// the opposite state, such as hidden hints and enemies, a disabled board and a standing blocker,
// so every switch made by a step can be seen.
class LevelTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests count exact log lines, so lines from earlier tests must be gone.
        engine::log().clear();
        // The static would otherwise still point at the HUD of the previous test, whose world has
        // been destroyed.
        game::UIManagerScript::Insatnce = nullptr;
        auto* hud = world.createObject("HUD");
        ui = hud->addComponent<game::UIManagerScript>();
        controls = world.createObject("Controls");
        ui->controllerUI = {controls};
        popup = world.createObject("Popup");
        popup->setActive(false);
        ui->popupDialog = popup;
        ui->popupText = world.createObject("PopupText", popup)->addComponent<engine::Text>();
        // The popup test waits 2.1 seconds to get just past this.
        ui->popupStayTime = 2;

        auto* root = world.createObject("Tutorial");
        // Off until every field is set, because the handler acts on them when it starts; switching
        // it on is the last thing done before the first frame.
        root->setActive(false);
        tutorial = root->addComponent<game::TutorialHandlerScript>();
        auto& t = *tutorial;
        // One line for each step in order, with different words, so said() tells which step ran
        // last: "Look" is entry 0 and "Done" is entry 4.
        t.tutorialText = {"Look", "Move", "Fire", "Switch", "Done"};
        t.tutorialDialogue = world.createObject("Dialogue");
        t.tutorialDialogue->setActive(false);
        t.desTM = world.createObject("DialogueText", t.tutorialDialogue.get())->addComponent<engine::Text>();
        for (int i = 0; i < 2; ++i) t.btnFire.push_back(world.createObject("Fire" + std::to_string(i)));
        // Each pair holds the address of a handler field and a name, so the loop writes straight
        // into the tutorial. The fields must be set here before the zone is added to fireTriggerer
        // below.
        for (auto [field, name] : {std::pair{&t.lookAreaTutorial, "LookHint"}, std::pair{&t.joystickTutorial, "StickHint"},
                                   std::pair{&t.fireTriggerer, "FireZone"}, std::pair{&t.weaponSwitcherTutorial, "SwitchHint"}}) {
            *field = world.createObject(name);
            (*field)->setActive(false);
        }
        t.demoEnemy = world.createObject("DemoEnemy");
        demoAnim = t.demoEnemy->addComponent<engine::Animator>();
        // Set to true so that the switch step can be seen to clear it.
        demoAnim->setBool("isTrue", true);
        t.SwitcherT = world.createObject("SwitchPointer");
        t.blocker = world.createObject("Blocker");
        t.enemies = world.createObject("Enemies");
        t.enemies->setActive(false);

        zone = t.fireTriggerer->addComponent<game::TriggeringFireTutorial>();
        zone->tHandler = tutorial;
        zone->effect = world.createObject("ZoneEffect");
        board = world.createObject("Board")->addComponent<engine::Animator>();
        board->setEnabled(false);
        zone->fireBoardAnimator = board;

        player = world.createObject("Player");
        player->setTag("Player");
        playerCollider = player->addComponent<engine::BoxCollider>();
        // Has a collider but no "Player" tag, which lets the tests tell zones that check who
        // enters from those that do not.
        companion = world.createObject("Companion");
        companionCollider = companion->addComponent<engine::BoxCollider>();
        root->setActive(true);
        // One frame lets the start code run, and the tests begin after it, with the controls
        // already hidden.
        world.step(kFrame);
    }
    void seconds(double s) { world.advanceGameSeconds(s, kFrame); }
    // True only when both buttons are on, so a false result means that at least one is off, not
    // necessarily both.
    bool fireOn() { return tutorial->btnFire[0]->activeSelf() && tutorial->btnFire[1]->activeSelf(); }
    // Reads the label even while the dialogue is hidden, so it gives the last text set and not
    // proof that it is showing.
    std::string said() { return tutorial->desTM->text(); }

    engine::World world;
    game::UIManagerScript* ui = nullptr;
    engine::GameObject* controls = nullptr;
    engine::GameObject* popup = nullptr;
    game::TutorialHandlerScript* tutorial = nullptr;
    engine::Animator* demoAnim = nullptr;
    game::TriggeringFireTutorial* zone = nullptr;
    engine::Animator* board = nullptr;
    engine::GameObject* player = nullptr;
    engine::Collider* playerCollider = nullptr;
    engine::GameObject* companion = nullptr;
    engine::Collider* companionCollider = nullptr;
};

TEST_F(LevelTutorialTest, TheStepsRunInOrderFromHiddenControlsToTheRealEnemies) {
    EXPECT_FALSE(controls->activeSelf()) << "the level starts with the controls hidden";
    EXPECT_FALSE(fireOn());

    tutorial->TriggerLookAreaWithDelay();
    // 11.9 seconds must show nothing and 0.2 more must show the dialogue, which places the delay
    // at about twelve seconds.
    seconds(11.9);
    EXPECT_FALSE(tutorial->tutorialDialogue->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(tutorial->tutorialDialogue->activeSelf());
    EXPECT_EQ(said(), "Look");
    EXPECT_TRUE(tutorial->lookAreaTutorial->activeSelf());

    tutorial->TriggerJoyStickTutorialWithDelay();
    seconds(4.05);
    EXPECT_FALSE(tutorial->lookAreaTutorial->activeSelf());
    EXPECT_TRUE(tutorial->joystickTutorial->activeSelf());
    EXPECT_TRUE(tutorial->fireTriggerer->activeSelf());
    EXPECT_EQ(said(), "Move");

    // The zone does not check who walks in: a companion starts the step as the player would.
    zone->onTriggerEnter(*companionCollider);
    EXPECT_EQ(said(), "Fire");
    EXPECT_TRUE(fireOn());
    EXPECT_TRUE(board->enabled());
    EXPECT_FALSE(zone->effect->activeSelf());
    EXPECT_FALSE(tutorial->joystickTutorial->activeSelf());
    seconds(4.05);
    EXPECT_FALSE(tutorial->tutorialDialogue->activeSelf());
    // The dialogue has just closed, so a second run of the step would open it again and be
    // noticed.
    zone->onTriggerEnter(*playerCollider);
    EXPECT_FALSE(tutorial->tutorialDialogue->activeSelf()) << "the zone acts once";

    tutorial->TriggerWeaponSwitcherTutorial();
    // The step comes in two parts. The demo enemy's flag drops about 3 seconds after the call, and
    // the enemy, the fire buttons and the text change about 2 seconds later, 5.05 in all with the
    // slack.
    seconds(3.05);
    EXPECT_FALSE(demoAnim->getBool("isTrue"));
    seconds(2.0);
    EXPECT_FALSE(tutorial->demoEnemy->activeSelf());
    EXPECT_FALSE(fireOn());
    EXPECT_EQ(said(), "Switch");
    EXPECT_TRUE(tutorial->weaponSwitcherTutorial->activeSelf());
    // Matched letter for letter, so the spelling here has to stay the same as in the handler's log
    // call.
    EXPECT_EQ(engine::log().countExact("Swicher T Triggered!"), 1u);

    tutorial->TriggerMissionTutorialComplete();
    // The switch step took the fire buttons away, and completion has to give them back, or the
    // player would meet the real enemies unable to shoot.
    EXPECT_TRUE(fireOn());
    EXPECT_EQ(said(), "Done");
    EXPECT_FALSE(tutorial->SwitcherT->activeSelf());
    EXPECT_FALSE(tutorial->blocker->activeSelf());
    EXPECT_TRUE(tutorial->enemies->activeSelf());
    seconds(5.05);
    EXPECT_FALSE(tutorial->tutorialDialogue->activeSelf());
    // About five seconds after completion the handler switches off its own object, along with the
    // dialogue.
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
}

TEST_F(LevelTutorialTest, HitsWithinTheDelayRunTheSwitchStepOncePerHitAndKeepItsText) {
    // The calls come at 0, 1 and 2 seconds and each starts its own five-second wait, due at about
    // 5, 6 and 7. The loop ends at 3, and five more seconds reach 8, past the last one, hence
    // three log lines.
    for (int i = 0; i < 3; ++i) {
        tutorial->TriggerWeaponSwitcherTutorial();
        seconds(1.0);
    }
    seconds(5.0);
    EXPECT_EQ(engine::log().countExact("Swicher T Triggered!"), 3u);
    EXPECT_EQ(said(), "Switch");
    EXPECT_FALSE(fireOn());
}

// Completing early (the shop before the switch step) must not let the pending switch step take the fire
// buttons away for the rest of the level.
TEST_F(LevelTutorialTest, AStepFallingDueAfterCompletionDoesNothing) {
    tutorial->TriggerWeaponSwitcherTutorial();
    seconds(1.0);
    tutorial->TriggerMissionTutorialComplete();
    EXPECT_TRUE(tutorial->enemies->activeSelf());
    EXPECT_FALSE(tutorial->blocker->activeSelf());
    // Completion came at 1 second and the pending step is due at about 5. Waiting until 5.5 passes
    // that moment, so the checks below show that it was dropped and not merely late.
    seconds(4.5);
    EXPECT_TRUE(fireOn());
    EXPECT_EQ(said(), "Done");
    EXPECT_EQ(engine::log().countExact("Swicher T Triggered!"), 0u);
    // Steps called directly after completion must be ignored too, not only those already waiting.
    tutorial->TriggerLookAreaT();
    tutorial->TriggerFireTutorial();
    EXPECT_EQ(said(), "Done");
    seconds(2.0);
    EXPECT_TRUE(fireOn());
}

TEST_F(LevelTutorialTest, PopUpAndWeaponZonesAnswerOnlyThePlayersFirstEntry) {
    auto* popZone = world.createObject("PopZone")->addComponent<game::TriggerPopUpOnTriggerScript>();
    popZone->message = "Grab the bomb";
    popZone->objToEnable = {world.createObject("Arrow")};
    popZone->objToEnable[0]->setActive(false);
    popZone->objToDisable = {world.createObject("Door")};

    auto* p = world.createObject("PlayerRig");
    // Off until the wrapper has its weaponHandler, so that both components start fully wired.
    p->setActive(false);
    auto* selector = p->addComponent<game::weaponselector>();
    for (int i = 0; i < 33; ++i) selector->Weapons.push_back(world.createObject("W" + std::to_string(i), p));
    auto* wrapper = p->addComponent<game::PlayerControllerWrapperScript>();
    wrapper->weaponHandler = selector;
    p->setActive(true);
    auto* weaponZone = world.createObject("BombZone")->addComponent<game::TriggerWeaponOnCollisionScript>();
    weaponZone->PCW = wrapper;
    weaponZone->effect = world.createObject("BombGlow");
    world.step(kFrame);

    // A braced list in a range loop needs a single element type, so both zones are cast to their
    // common base.
    for (auto* z : {static_cast<engine::Component*>(popZone), static_cast<engine::Component*>(weaponZone)})
        z->onTriggerEnter(*companionCollider);
    EXPECT_FALSE(popup->activeSelf());
    // A companion must not use up the single entry. If isOnce were set here, the player's own
    // entry below would be ignored.
    EXPECT_FALSE(popZone->isOnce);
    EXPECT_FALSE(weaponZone->isOnce);
    EXPECT_NE(selector->equipWeapon, game::TriggerWeaponOnCollisionScript::kRemoteBombSlot);

    popZone->onTriggerEnter(*playerCollider);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(ui->popupText->text(), "Grab the bomb");
    EXPECT_TRUE(popZone->objToEnable[0]->activeSelf());
    EXPECT_FALSE(popZone->objToDisable[0]->activeSelf());
    weaponZone->onTriggerEnter(*playerCollider);
    EXPECT_EQ(selector->equipWeapon, game::TriggerWeaponOnCollisionScript::kRemoteBombSlot);
    EXPECT_FALSE(weaponZone->effect->activeSelf());

    seconds(2.1);
    EXPECT_FALSE(popup->activeSelf()) << "the HUD hides it after its stay";
    // The door is put back by hand, so that a zone acting a second time would hide it again and
    // fail the last check.
    popZone->objToDisable[0]->setActive(true);
    popZone->onTriggerEnter(*playerCollider);
    EXPECT_FALSE(popup->activeSelf()) << "only the first entry";
    EXPECT_TRUE(popZone->objToDisable[0]->activeSelf());
}

TEST_F(LevelTutorialTest, AnInteractionBlockerFreezesAndReleasesAtTheFixedSpeed) {
    auto* host = world.createObject("Blocking");
    // The blocker freezes things when its object is switched on and releases them when it is
    // switched off, so it has to be wired while off.
    host->setActive(false);
    auto* block = host->addComponent<game::ToEnableOrDisableInteractionScript>();
    auto* walker = world.createObject("Walker");
    auto* agent = walker->addComponent<engine::NavMeshAgent>();
    // Differs from the 7 expected after release, which proves that the speed is set to a fixed
    // value and not restored from before.
    agent->speed = 2.5f;
    block->agent = agent;
    block->objToDisable = {world.createObject("Joystick")};
    auto* button = world.createObject("Shop")->addComponent<engine::Button>();
    block->btnToDisable = {button};
    auto* flag = world.createObject("Flag")->addComponent<engine::Image>();
    block->flagImages = {flag};
    block->flagsSprites = {"flags/flag_3"};
    host->setActive(true);
    EXPECT_FLOAT_EQ(agent->speed, 0);
    EXPECT_FALSE(block->objToDisable[0]->activeSelf());
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(flag->overridePicture, "flags/flag_3");
    // Switching the host off is the release; no other call is needed.
    host->setActive(false);
    EXPECT_FLOAT_EQ(agent->speed, 7.0f) << "whatever it was before";
    EXPECT_TRUE(block->objToDisable[0]->activeSelf());
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(flag->overridePicture, "flags/flag_3") << "the flags keep their override";
    // No field of the blocker is given this animator, so ToSetAnimator() has to find it on its own
    // object, and it does so even though the host is switched off at this point.
    auto* anim = host->addComponent<engine::Animator>();
    block->ToSetAnimator();
    EXPECT_FALSE(anim->enabled());
}

}  // namespace
