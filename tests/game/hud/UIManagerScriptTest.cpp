// UIManagerScriptTest.cpp -- the HUD manager on the HudLevel test scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/AppLifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/LevelStats.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/device/LocalDevice.h"
#include "platform/input/InputLayer.h"
#include "platform/loading/SceneLoaderWithTips.h"

namespace {

// Time moves in sixtieths of a second, so the checks sit a little to either side of a due time: a
// margin of 0.05 s is three frames.
constexpr double kFrame = 1.0 / 60.0;
// The time scale of a paused game is tiny but not zero. At this scale 30 real seconds pass only
// 0.0003 game seconds, so waits in game time all but stand still while waits in real time run on.
constexpr float kPause = 0.00001f;

using game::UIManagerScript;

// gtest builds a new fixture for each test, so the world, its store and its services start fresh.
// Saved settings and the stats holder go in before load(), because the manager shows the store's
// values as soon as the level comes up. After load() a test calls hud directly and moves time by
// hand; nothing runs between those steps.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This pointer is static and outlives the world of the previous test, so it is cleared
        // before a new level can bring up its own manager.
        UIManagerScript::Insatnce = nullptr;
        // The macro must expand to a string literal, since it is joined to the suffix at compile
        // time. The directory has to be set before load() looks for a scene.
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
        auto dev = std::make_unique<platform::LocalDevice>();
        // The stub reports success without opening anything, so the rate button can be pressed on
        // a build machine.
        dev->setLauncher([](const std::string&) { return true; });
        // The raw pointer is taken before the move, as dev is empty afterwards. The services own
        // the device and the fixture only looks at it.
        device = dev.get();
        platform::Services::of(world).setDevice(std::move(dev));
    }

    // A stats holder that outlives the level loads, as the menu leaves it behind.
    game::MMStatsHolder* makeHolder(int mode) {
        // Call this before load(), so that the holder is already there when the level's manager
        // starts. The holder belongs to the world; the caller only fills in its fields.
        auto* h = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        h->selectedMode = mode;
        world.step(kFrame);
        return h;
    }

    // Brings up the level, finds its manager and runs one frame, so a test starts with the HUD
    // already in play. The ASSERT macros need a void function and return from this helper only,
    // not from the calling test.
    void load() {
        ASSERT_TRUE(world.scenes().loadNow("HudLevel"));
        hud = world.findPath("HUD")->getComponent<UIManagerScript>();
        ASSERT_NE(hud, nullptr);
        world.step(kFrame);
    }

    engine::GameObject* obj(const char* path) { return world.findPath(path); }
    // This reads the object's own active flag, so hiding a parent does not show up here. The path
    // must exist, as the result of the lookup is used without a null check; the same goes for
    // image() and text().
    bool shown(const char* path) { return world.findPath(path)->activeSelf(); }
    engine::Image* image(const char* path) { return world.findPath(path)->getComponent<engine::Image>(); }
    engine::Text* text(const char* path) { return world.findPath(path)->getComponent<engine::Text>(); }
    float scale() { return world.clock().timeScale(); }

    engine::World world;
    platform::LocalDevice* device = nullptr;
    // The manager belongs to the loaded scene, so this pointer is good only until the scene is
    // replaced. After a reload it may be compared but not followed.
    UIManagerScript* hud = nullptr;
};

// ---- screens ----------------------------------------------------------------------------------------------

class MissionCompleteDelay : public HudTest, public ::testing::WithParamInterface<float> {};

// The checks fall at 0.95, 1.05, 4.9 and 5.0 real seconds: the badge comes on at one second and
// gives way to the screen at five. At a time scale of 0.05, five game seconds would take 100 real
// ones, so a wait counted in game time would fail here.
TEST_P(MissionCompleteDelay, OpensFiveRealSecondsAfterTheRequestWithTheBadgeInTheLastFour) {
    load();
    world.clock().setTimeScale(0.05f);  // the boss's slow motion must not stretch the wait
    hud->TriggerScreen(1, GetParam());
    world.advanceRealSeconds(0.95, kFrame);
    EXPECT_FALSE(shown("Canvas/Badge"));
    world.advanceRealSeconds(0.1, kFrame);
    EXPECT_TRUE(shown("Canvas/Badge"));
    world.advanceRealSeconds(3.85, kFrame);
    EXPECT_TRUE(shown("Canvas/Badge"));
    EXPECT_FALSE(shown("Canvas/CompleteScreen"));
    EXPECT_TRUE(shown("Canvas/Counters"));
    world.advanceRealSeconds(0.1, kFrame);
    EXPECT_FALSE(shown("Canvas/Badge"));
    EXPECT_TRUE(shown("Canvas/CompleteScreen"));
    // Opening the screen replaces the slow motion's 0.05 with the pause scale.
    EXPECT_FLOAT_EQ(scale(), kPause);
    EXPECT_TRUE(hud->isGamePause);
    EXPECT_FALSE(shown("Canvas/Counters"));
    EXPECT_FALSE(shown("Canvas/BtnPause"));
}

// The delays lie below, near, at and above five seconds, yet share one timetable: for this screen
// the requested delay has no effect.
INSTANTIATE_TEST_SUITE_P(AnyDelay, MissionCompleteDelay, ::testing::Values(0.0f, 4.0f, 5.0f, 8.0f));

// Screen ids are 0 for pause, 1 for mission complete and 2 for failed. The delay is in real
// seconds, and path names the object whose active flag shows whether that screen opened.
struct DelayCase {
    int screen;
    float delay;
    const char* path;
};

class OtherScreenDelay : public HudTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(OtherScreenDelay, OpensAfterItsOwnDelayInRealTime) {
    const DelayCase c = GetParam();
    load();
    world.clock().setTimeScale(0.05f);
    hud->TriggerScreen(c.screen, c.delay);
    // With no delay there is no earlier moment to check. For 1.5 s the screen must be closed at
    // 1.45 and open at 1.55.
    if (c.delay > 0) {
        world.advanceRealSeconds(c.delay - 0.05, kFrame);
        EXPECT_FALSE(shown(c.path));
    }
    world.advanceRealSeconds(0.1, kFrame);
    EXPECT_TRUE(shown(c.path));
    EXPECT_FALSE(shown("Canvas/Badge")) << "only the mission complete screen has a badge";
    EXPECT_FLOAT_EQ(scale(), kPause);
    EXPECT_TRUE(hud->isGamePause);
}

INSTANTIATE_TEST_SUITE_P(Screens, OtherScreenDelay,
                         ::testing::Values(DelayCase{2, 0, "Canvas/FailedScreen"},
                                           DelayCase{2, 1.5f, "Canvas/FailedScreen"},
                                           DelayCase{0, 0, "Canvas/PauseScreen"},
                                           DelayCase{0, 3, "Canvas/PauseScreen"}));

class OverFailedScreen : public HudTest, public ::testing::WithParamInterface<DelayCase> {};

// The first request is made while play still runs, the last with the failed screen already up.
// Both must be refused, so the check cannot happen only when a screen is requested; it has to hold
// when the delay runs out as well.
TEST_P(OverFailedScreen, NothingOpensOnceTheMissionHasFailed) {
    const DelayCase c = GetParam();
    load();
    // Requested before the failure, due after it: still refused.
    hud->TriggerScreen(c.screen, c.delay);
    hud->TriggerScreen(2, 0);
    world.advanceRealSeconds(0.1, kFrame);
    ASSERT_TRUE(shown("Canvas/FailedScreen"));
    hud->TriggerScreen(c.screen, 0);
    // Six seconds outlast the longest wait, the five seconds of mission complete, so both requests
    // have fallen due by now. The wait is in real time because the failed screen has paused the
    // clock.
    world.advanceRealSeconds(6, kFrame);
    EXPECT_FALSE(shown(c.path));
    EXPECT_TRUE(shown("Canvas/FailedScreen"));
}

INSTANTIATE_TEST_SUITE_P(Screens, OverFailedScreen,
                         ::testing::Values(DelayCase{1, 0, "Canvas/CompleteScreen"},
                                           DelayCase{1, 4, "Canvas/CompleteScreen"},
                                           DelayCase{0, 1, "Canvas/PauseScreen"}));

TEST_F(HudTest, AnUnknownScreenIdIsLoggedAndOpensNothing) {
    load();
    // Clearing the log first keeps lines from loading the level out of the search below.
    engine::log().clear();
    hud->TriggerScreen(7, 0);
    world.advanceRealSeconds(0.1, kFrame);
    // A refused id must not pause either: the clock and the flag stay as they were in play.
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(hud->isGamePause);
    bool logged = false;
    for (const auto& l : engine::log().lines()) logged |= l.text.find("no screen 7") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- pause ------------------------------------------------------------------------------------------------

TEST_F(HudTest, PauseButtonPausesAndResumeRestoresPlay) {
    load();
    hud->TriggerScreenWithoutDelay(0);
    world.step(kFrame);
    EXPECT_TRUE(shown("Canvas/PauseScreen"));
    EXPECT_FLOAT_EQ(scale(), kPause);
    EXPECT_TRUE(hud->isGamePause);
    EXPECT_FALSE(shown("Canvas/Counters"));
    // The checks that follow run without another step, so resume has to close the screen, restore
    // the clock and flag and bring back the counters within the call itself.
    hud->BtnOnResumeClick();
    EXPECT_FALSE(shown("Canvas/PauseScreen"));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(hud->isGamePause);
    EXPECT_TRUE(shown("Canvas/Counters"));
    EXPECT_TRUE(shown("Canvas/BtnPause"));
}

// An event from the application and whether it should pause play. The same flag gives the expected
// screen, pause flag and time scale, since these three change together.
struct LifecycleCase {
    engine::AppEvent event;
    bool pauses;
};

class HudLifecycle : public HudTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(HudLifecycle, LosingFocusOrAPauseRequestOpensThePauseScreen) {
    load();
    world.system<engine::AppLifecycle>().post(GetParam().event);
    // The result is read after one frame, which gives the posted event its chance to be delivered.
    world.step(kFrame);
    EXPECT_EQ(shown("Canvas/PauseScreen"), GetParam().pauses);
    EXPECT_EQ(hud->isGamePause, GetParam().pauses);
    EXPECT_FLOAT_EQ(scale(), GetParam().pauses ? kPause : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Events, HudLifecycle,
                         ::testing::Values(LifecycleCase{engine::AppEvent::FocusLost, true},
                                           LifecycleCase{engine::AppEvent::PauseAsked, true},
                                           LifecycleCase{engine::AppEvent::FocusGained, false},
                                           LifecycleCase{engine::AppEvent::QuitAsked, false}));

TEST_F(HudTest, ALifecycleEventUnderAnotherScreensPauseOpensNoPauseScreen) {
    load();
    hud->TriggerScreenWithoutDelay(1);
    // Mission complete opens after five seconds, so six leave it open and the game paused before
    // the event arrives.
    world.advanceRealSeconds(6, kFrame);
    ASSERT_TRUE(hud->isGamePause);
    world.system<engine::AppLifecycle>().post(engine::AppEvent::FocusLost);
    world.step(kFrame);
    EXPECT_FALSE(shown("Canvas/PauseScreen"));
}

TEST_F(HudTest, ADisabledHudIgnoresLifecycleEvents) {
    load();
    // This turns off the component, not its object, so the HUD stays in the scene and just stops
    // reacting.
    hud->setEnabled(false);
    world.system<engine::AppLifecycle>().post(engine::AppEvent::FocusLost);
    world.step(kFrame);
    EXPECT_FALSE(shown("Canvas/PauseScreen"));
    EXPECT_FALSE(hud->isGamePause);
}

TEST_F(HudTest, TimeScaleAndPauseFlagCanBeSetByCallers) {
    load();
    // The two calls take opposite senses: false here means paused, while IsGameStatus(true) below
    // means paused. ToSetTimeScle changes clock and flag together; IsGameStatus changes the flag
    // alone.
    hud->ToSetTimeScle(false);
    EXPECT_FLOAT_EQ(scale(), kPause);
    EXPECT_TRUE(hud->isGamePause);
    hud->ToSetTimeScle(true);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(hud->isGamePause);
    hud->IsGameStatus(true);
    EXPECT_TRUE(hud->isGamePause);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "the flag alone leaves the clock";
    hud->IsGameStatus(false);
    EXPECT_FALSE(hud->isGamePause);
}

// The desktop front end holds the mouse for looking only while this says so.
TEST_F(HudTest, PlayWantsThePointerOnlyWithNothingOpen) {
    auto& input = platform::InputLayer::of(world);
    EXPECT_FALSE(input.pointerLockWanted()) << "no level yet";
    load();
    EXPECT_TRUE(input.pointerLockWanted());
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    // The failed screen comes last because a failed mission turns later screen requests away, so a
    // case placed after it might not open at all. The list covers three separate reasons to free
    // the pointer: an open screen, the pause flag and the loading screen.
    for (const Case& c : {Case{"pause", [&] { hud->TriggerScreenWithoutDelay(0); }},
                          Case{"paused by a caller", [&] { hud->ToSetTimeScle(false); }},
                          Case{"loading screen", [&] { obj("Canvas/Loading")->setActive(true); }},
                          Case{"failed screen", [&] { hud->TriggerScreen(2, 0.0f); }}}) {
        c.open();
        world.step(kFrame);
        world.step(kFrame);
        EXPECT_FALSE(input.pointerLockWanted()) << c.what;
        // Each round is undone in full, whatever it opened, so the next one starts from plain
        // play. Screens may hold empty entries, hence the null check.
        for (const auto& screen : hud->Screens)
            if (screen) screen->setActive(false);
        obj("Canvas/Loading")->setActive(false);
        hud->BtnOnResumeClick();
        world.step(kFrame);
        EXPECT_TRUE(input.pointerLockWanted()) << "after " << c.what;
    }
    // A passing pick-up note keeps the aim where it is.
    hud->TriggerPopUpMessage("Ammo");
    world.step(kFrame);
    EXPECT_TRUE(input.pointerLockWanted());
    // Leaving the level hands the pointer back.
    ASSERT_TRUE(world.scenes().loadNow("HudNext"));
    // No step comes between the load and this check: the old level must let go of the pointer as
    // it goes away.
    EXPECT_FALSE(input.pointerLockWanted());
}

// ---- pop-ups ----------------------------------------------------------------------------------------------

TEST_F(HudTest, PopUpShowsItsMessageAndHidesAfterItsStayTime) {
    // The checks at 1.9 and 2.1 game seconds stand on either side of a two-second stay.
    load();
    hud->TriggerPopUpMessage("Grenade picked");
    EXPECT_TRUE(shown("Canvas/Popup"));
    EXPECT_EQ(text("Canvas/Popup/Label")->text(), "Grenade picked");
    world.advanceGameSeconds(1.9, kFrame);
    EXPECT_TRUE(shown("Canvas/Popup"));
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_FALSE(shown("Canvas/Popup"));
}

TEST_F(HudTest, PopUpUnderPauseStaysUntilPlayResumesAndItsTimeHasPassed) {
    load();
    hud->ToSetTimeScle(false);
    hud->TriggerPopUpMessage("Paused hint");
    // The stay is counted in game time, so these 30 real seconds use up almost none of it. After
    // play resumes, nearly the full two seconds are still to run.
    world.advanceRealSeconds(30, kFrame);
    EXPECT_TRUE(shown("Canvas/Popup"));
    hud->ToSetTimeScle(true);
    world.advanceGameSeconds(1.9, kFrame);
    EXPECT_TRUE(shown("Canvas/Popup"));
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_FALSE(shown("Canvas/Popup"));
}

// The first message is due to hide at 2.0 s. The second replaces its text at 1.5 s but does not
// cancel that hide, so at 2.1 s the pop-up is closed after barely half a second of the second
// message. Only the object is hidden; the label keeps its last text.
TEST_F(HudTest, AnEarlierPopUpsHideAlsoClosesALaterOne) {
    load();
    hud->TriggerPopUpMessage("first");
    world.advanceGameSeconds(1.5, kFrame);
    hud->TriggerPopUpMessage("second");
    world.advanceGameSeconds(0.6, kFrame);
    EXPECT_FALSE(shown("Canvas/Popup"));
    EXPECT_EQ(text("Canvas/Popup/Label")->text(), "second");
}

// ---- control sets -----------------------------------------------------------------------------------------

struct ControlCase {
    // One control set: a name for failure messages, the call that switches it and the paths that
    // call must affect.
    const char* name;
    std::function<void(UIManagerScript&, bool)> set;
    std::vector<const char*> members;
};

TEST_F(HudTest, ControlSetsSwitchExactlyTheirMembers) {
    load();
    const std::vector<ControlCase> cases{
        {"player", [](UIManagerScript& u, bool on) { u.ToSetPlayerUI(on); }, {"Canvas/Stick", "Canvas/FireButton"}},
        {"tdm", [](UIManagerScript& u, bool on) { u.ToSetTDMPlayerUI(on); }, {"Canvas/TDMHealth"}},
        {"other", [](UIManagerScript& u, bool on) { u.ToSetOtherUI(on); }, {"Canvas/Counters", "Canvas/BtnPause"}},
    };
    // LevelLabel belongs to none of the three sets, so it catches a call that reaches too far.
    const std::vector<const char*> all{"Canvas/Stick",    "Canvas/FireButton", "Canvas/TDMHealth",
                                       "Canvas/Counters", "Canvas/BtnPause",   "Canvas/LevelLabel"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*hud, false);
        // With one set off, every path is checked: members must be hidden and the others still
        // shown. Switching the set on again must bring everything back, which also gives the next
        // case a full HUD to start from.
        for (const char* p : all) {
            bool member = false;
            // Converting to std::string compares the characters; two const char pointers would
            // compare addresses.
            for (const char* m : c.members) member |= std::string(m) == p;
            EXPECT_EQ(shown(p), !member) << p;
        }
        c.set(*hud, true);
        for (const char* p : all) EXPECT_TRUE(shown(p)) << p;
    }
}

TEST_F(HudTest, TdmControlsAlsoSwitchTheTouchCanvas) {
    load();
    // The touch controls have a canvas of their own, and it is the component that is switched
    // rather than the object, so the active flags checked in the previous test would not show it.
    auto* sticks = obj("Sticks")->getComponent<engine::Canvas>();
    hud->ToSetTDMPlayerUI(false);
    EXPECT_FALSE(sticks->enabled());
    hud->ToSetTDMPlayerUI(true);
    EXPECT_TRUE(sticks->enabled());
}

TEST_F(HudTest, DanceAndDyingHideTheirSetsAndTheJoystickCallChangesNothing) {
    load();
    hud->ToSetPlayerJoyStick(false);
    EXPECT_TRUE(shown("Canvas/Stick"));
    // The order matters: the solo call hides the level label and must leave the counters alone,
    // which can only be seen before the dance call hides them too.
    hud->DisableSoloModeOtherUI();
    EXPECT_FALSE(shown("Canvas/LevelLabel"));
    EXPECT_TRUE(shown("Canvas/Counters"));
    hud->DisableUIOnDance();
    EXPECT_FALSE(shown("Canvas/Counters"));
    EXPECT_FALSE(shown("Canvas/BtnPause"));
}

// ---- cross-hair -------------------------------------------------------------------------------------------

TEST_F(HudTest, CrossHairOverAnEnemyAndBackLeavesTheMainImageRed) {
    load();
    auto* main = image("Canvas/CrossHair");
    hud->SetCrossHairOnEnemy(true);
    EXPECT_EQ(main->color, engine::Color::red);
    for (const char* p : {"Canvas/CrossHair/PartA", "Canvas/CrossHair/PartB"}) EXPECT_EQ(image(p)->color, engine::Color::red);
    EXPECT_TRUE(shown("Canvas/CrossHair/EnemyMark"));
    // The cross-hair grows to 2.1 over an enemy and returns to 1.8 off it. Checking x and z here
    // and y below covers the three axes between them.
    EXPECT_FLOAT_EQ(obj("Canvas/CrossHair")->localScale().x, 2.1f);
    EXPECT_FLOAT_EQ(obj("Canvas/CrossHair")->localScale().z, 2.1f);
    hud->SetCrossHairOnEnemy(false);
    EXPECT_EQ(main->color, engine::Color::red);
    for (const char* p : {"Canvas/CrossHair/PartA", "Canvas/CrossHair/PartB"}) EXPECT_EQ(image(p)->color, engine::Color::white);
    EXPECT_FALSE(shown("Canvas/CrossHair/EnemyMark"));
    EXPECT_FLOAT_EQ(obj("Canvas/CrossHair")->localScale().y, 1.8f);
}

TEST_F(HudTest, FireButtonDrivesTheCrossHairsFireState) {
    load();
    // The animator is built by hand with just the one parameter the HUD drives, so the test needs
    // no animation asset.
    auto c = std::make_shared<engine::AnimatorController>("CrossHair");
    c->addBool("isFire");
    auto* anim = obj("Canvas/CrossHair")->addComponent<engine::Animator>();
    anim->setController(c);
    auto& input = platform::InputLayer::of(world);
    engine::log().clear();
    input.press("Fire1");
    world.step(kFrame);
    EXPECT_TRUE(anim->getBool("isFire"));
    world.step(kFrame);
    EXPECT_TRUE(anim->getBool("isFire")) << "held, not pressed again";
    input.release("Fire1");
    world.step(kFrame);
    EXPECT_FALSE(anim->getBool("isFire"));
    // Only these two words are kept, as other lines may be logged too. The button is held over two
    // frames, yet one Pressed is expected: the manager acts on the change, not on the held state.
    std::vector<std::string> said;
    for (const auto& l : engine::log().lines())
        if (l.text == "Pressed" || l.text == "Released") said.push_back(l.text);
    EXPECT_EQ(said, (std::vector<std::string>{"Pressed", "Released"}));
}

// ---- coins ------------------------------------------------------------------------------------------------

struct CountCase {
    int amount;
    int ticks;
    int rise;
};

class HudCountUp : public HudTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HudCountUp, ReadOutRisesInTicksOfATenthAndTheWalletStays) {
    const CountCase c = GetParam();
    // The wallet is filled before load(), since the read-out takes its starting value from the
    // store when the level comes up.
    world.store().setInt("haveCoins", 1000);
    load();
    ASSERT_EQ(text("Canvas/Cash")->text(), "1000");
    hud->ToSetTimeScle(false);  // real-time ticks run under the pause
    hud->AddTotalCoins(c.amount);
    for (int i = 1; i <= c.ticks; ++i) {
        world.advanceRealSeconds(0.05, kFrame);
        // The read-out may lag a frame behind the tick but must not pass its final value.
        EXPECT_LE(std::stoi(text("Canvas/Cash")->text()), 1000 + c.rise);
    }
    // Slightly more than one frame of slack lets the last tick land before the exact check.
    world.advanceRealSeconds(0.02, kFrame);
    EXPECT_EQ(text("Canvas/Cash")->text(), std::to_string(1000 + c.rise));
    // Another second shows that the count has ended and no further tick follows.
    world.advanceRealSeconds(1, kFrame);
    EXPECT_EQ(text("Canvas/Cash")->text(), std::to_string(1000 + c.rise));
    EXPECT_EQ(world.store().getInt("haveCoins"), 1000);
}

// A tenth is taken in whole numbers: 400 gives 40 a tick for 10 ticks, and 25 gives 2 a tick, so
// it takes 13 ticks and ends at 26. For 5 a tenth would be zero, and the full amount goes in one
// tick. Zero starts no visible count.
INSTANTIATE_TEST_SUITE_P(Amounts, HudCountUp,
                         ::testing::Values(CountCase{400, 10, 400}, CountCase{25, 13, 26}, CountCase{5, 1, 5},
                                           CountCase{0, 0, 0}));

TEST_F(HudTest, TwoEnemyCoinDropsBackToBackBothCount) {
    world.store().setInt("haveCoins", 300);
    load();
    hud->AddInGameCashCounter();
    EXPECT_TRUE(shown("Canvas/CashAnim"));
    hud->AddInGameCashCounter();
    world.advanceRealSeconds(0.25, kFrame);
    // Each drop is worth 400 and runs its own count of 40 a tick. After 0.25 s both have made five
    // ticks, giving 300 + 400 = 700; at the end the read-out is 300 + 800 = 1100. A second count
    // that replaced the first would fall short.
    EXPECT_EQ(text("Canvas/Cash")->text(), std::to_string(300 + 2 * 40 * 5));
    world.advanceRealSeconds(1, kFrame);
    EXPECT_EQ(text("Canvas/Cash")->text(), "1100");
    EXPECT_EQ(world.store().getInt("haveCoins"), 300);
}

TEST_F(HudTest, AReadOutThatIsNotANumberStopsTheCount) {
    load();
    // std::stoi would read 12 from this text and carry on, so the unchanged label shows that the
    // whole text has to be a number.
    text("Canvas/Cash")->setText("12 coins");
    hud->AddTotalCoins(400);
    world.advanceRealSeconds(1, kFrame);
    EXPECT_EQ(text("Canvas/Cash")->text(), "12 coins");
    // The count must end rather than idle. This covers every sequence in the world, so a test
    // scene with one of its own running would break the check.
    EXPECT_EQ(world.sequences().count(), 0u);
}

// ---- settings ---------------------------------------------------------------------------------------------

TEST_F(HudTest, EnablingShowsTheSavedSettings) {
    // The sound key works in reverse: 1 means muted, as the SoundOff icon below shows, while 1 for
    // auto fire means on.
    world.store().setInt("isSound", 1);
    world.store().setInt("isAutoFire", 1);
    world.store().setFloat("sensitivity", 4.5f);
    world.store().setInt("haveCoins", 2500);
    load();
    EXPECT_EQ(image("Canvas/SoundIcon")->picture, "SoundOff");
    EXPECT_EQ(image("Canvas/AutoFireIcon")->picture, "AutoOn");
    EXPECT_FLOAT_EQ(obj("Canvas/Sensitivity")->getComponent<engine::Slider>()->value(), 4.5f);
    EXPECT_EQ(text("Canvas/Cash")->text(), "2500");
}

TEST_F(HudTest, SoundToggleSavesFlipsTheIconAndTheListenerAndTwiceRestores) {
    load();
    auto* listener = obj("Camera")->getComponent<engine::AudioListener>();
    ASSERT_EQ(world.store().getInt("isSound"), 0);
    EXPECT_EQ(image("Canvas/SoundIcon")->picture, "SoundOn");
    // True flips the saved key and then applies it; false, used further down, only applies what is
    // saved.
    hud->OnSoundClick(true);
    EXPECT_EQ(world.store().getInt("isSound"), 1);
    EXPECT_EQ(image("Canvas/SoundIcon")->picture, "SoundOff");
    EXPECT_FALSE(listener->enabled());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f) << "flat sounds stop too";
    hud->OnSoundClick(true);
    EXPECT_EQ(world.store().getInt("isSound"), 0);
    EXPECT_EQ(image("Canvas/SoundIcon")->picture, "SoundOn");
    EXPECT_TRUE(listener->enabled());
    hud->OnSoundClick(false);
    EXPECT_EQ(world.store().getInt("isSound"), 0) << "display only";
    EXPECT_TRUE(listener->enabled());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
}

TEST_F(HudTest, ASoundSwitchedOffGoesBackWithTheLevel) {
    load();
    hud->OnSoundClick(true);
    ASSERT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
    // The volume is static and would carry over into whatever loads next, so tearing down the
    // level has to set it back to 1. The saved key is left alone and can mute the next level
    // again.
    world.replaceScene({});
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(world.store().getInt("isSound"), 1) << "the setting itself stays";
}

TEST_F(HudTest, AutoFireClickFlipsTheKeyAndTheIcon) {
    world.store().setInt("isAutoFire", 7);  // anything but 1 reads as off
    load();
    EXPECT_EQ(image("Canvas/AutoFireIcon")->picture, "AutoOff");
    // From 7, which counts as off, the first click must write 1; after that the key alternates
    // between 0 and 1.
    const std::vector<std::pair<int, const char*>> expected{{1, "AutoOn"}, {0, "AutoOff"}, {1, "AutoOn"}};
    for (const auto& [key, icon] : expected) {
        // The log is cleared in each round because the check below looks at the first line the
        // click writes.
        engine::log().clear();
        hud->OnAutoFireClick();
        EXPECT_EQ(world.store().getInt("isAutoFire"), key);
        EXPECT_EQ(image("Canvas/AutoFireIcon")->picture, icon);
        ASSERT_FALSE(engine::log().lines().empty());
        EXPECT_EQ(engine::log().lines().front().text, "__");
    }
}

TEST_F(HudTest, AutoFireOffResetsTheCrossHairParts) {
    world.store().setInt("isAutoFire", 1);
    load();
    // The cross-hair is put in its enemy state first, so that switching auto fire off has
    // something to reset.
    hud->SetCrossHairOnEnemy(true);
    hud->OnAutoFireClick();
    EXPECT_EQ(image("Canvas/CrossHair/PartA")->color, engine::Color::white);
    EXPECT_FALSE(shown("Canvas/CrossHair/EnemyMark"));
}

TEST_F(HudTest, SensitivityIsSavedFromTheSliderAndFromTheTouchValue) {
    load();
    auto* slider = obj("Canvas/Sensitivity")->getComponent<engine::Slider>();
    slider->setValue(7.25f);
    hud->ToSetSensitivity(slider);
    EXPECT_FLOAT_EQ(world.store().getFloat("sensitivity"), 7.25f);
    // A null slider must neither crash nor overwrite the saved value.
    hud->ToSetSensitivity(nullptr);
    EXPECT_FLOAT_EQ(world.store().getFloat("sensitivity"), 7.25f);
    hud->ToSetTouchSensitivity(3.0f);  // no level hub in this scene: the setting is still kept
    EXPECT_FLOAT_EQ(world.store().getFloat("sensitivity"), 3.0f);
}

TEST_F(HudTest, RateButtonOpensTheStorePage) {
    load();
    hud->BtnOnRateUSClick();
    // The device keeps a list of the addresses it was asked to open, which is compared in full, so
    // a second request would fail as well.
    EXPECT_EQ(device->openedUrls(), (std::vector<std::string>{"https://store.example.com/fps"}));
}

// ---- loading ----------------------------------------------------------------------------------------------

TEST_F(HudTest, LoadLevelShowsTheScreenAndFillsTheBarUntilTheSceneArrives) {
    load();
    auto* bar = image("Canvas/Loading/Bar");
    // A leftover fill is set so that the zero expected in the first reading proves the load itself
    // emptied the bar.
    bar->setFillAmount(0.3f);
    hud->BtnOnMainClick("HudNext");
    EXPECT_TRUE(shown("Canvas/Loading"));
    ASSERT_NE(hud->asyncLoadLevel, nullptr);
    // Held at activation, the engine's 0.9 must read as a full bar.
    hud->asyncLoadLevel->allowSceneActivation = false;
    std::vector<float> fills;
    for (int i = 0; i < 6; ++i) {
        // The bar is read before each step, so the first reading shows the state straight after
        // the click and the last one comes after five steps.
        fills.push_back(bar->fillAmount());
        world.step(kFrame);
    }
    // While activation is held back the old scene stays current, which keeps bar and hud usable
    // for the checks here.
    EXPECT_EQ(world.scenes().currentName(), "HudLevel");
    EXPECT_FLOAT_EQ(fills.front(), 0.0f);
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](float f) { return f > 0.0f && f < 1.0f; }))
        << "the bar moves through the reading stage";
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    hud->asyncLoadLevel->allowSceneActivation = true;
    world.advanceRealSeconds(0.1, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "HudNext");
    EXPECT_NE(world.findPath("NextLevelMarker"), nullptr);
}

TEST_F(HudTest, RestartReloadsTheCurrentScene) {
    load();
    // The counters are hidden to mark this copy of the level; only a fresh one would show them
    // again.
    world.findPath("Canvas/Counters")->setActive(false);
    hud->BtnOnRestartClick();
    world.advanceRealSeconds(0.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "HudLevel");
    EXPECT_TRUE(shown("Canvas/Counters")) << "a fresh copy of the level";
    ASSERT_NE(UIManagerScript::Insatnce.get(), nullptr) << "the new level's manager took over";
    EXPECT_NE(UIManagerScript::Insatnce.get(), hud);
}

TEST_F(HudTest, LoadingAnUnknownSceneLogsAndStays) {
    load();
    engine::log().clear();
    hud->LoadLevel("NoSuchLevel");
    world.advanceRealSeconds(0.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "HudLevel");
    bool logged = false;
    for (const auto& l : engine::log().lines()) logged |= l.text.find("NoSuchLevel") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The starting mode, environment and level, and the scene that should be current after the next
// button is pressed.
struct NextCase {
    int mode;
    int env;
    int level;
    const char* expectScene;  // null: nothing loads
};

class HudNextLevel : public HudTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(HudNextLevel, NextButtonPicksTheSceneOfTheNewLevelOrOfTheEnvironment) {
    const NextCase c = GetParam();
    auto* h = makeHolder(c.mode);
    h->selectedEnvID = c.env;
    h->selectedLevelID = c.level;
    // Environment ids index this list and level ids index LevelsData. In mode 0, going from level
    // 0 to row 1 gives environment 1 and so HudNext; in mode 2 selectedEnvID is used directly and
    // the rows are not consulted.
    h->envSceneName = {"HudLevel", "HudNext"};
    h->LevelsData.resize(3);
    h->LevelsData[1].envID = 1;
    h->LevelsData[2].envID = 0;
    load();
    auto* loaderObj = world.createObject("Loader");
    loaderObj->addComponent<platform::SceneLoaderWithTips>();
    hud->BtnOnNextClick();
    // The level id moves on in every case, even when there is no row or environment for it and
    // nothing loads.
    EXPECT_EQ(h->selectedLevelID, c.level + 1);
    world.advanceRealSeconds(0.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), c.expectScene ? c.expectScene : "HudLevel");
}

INSTANTIATE_TEST_SUITE_P(Modes, HudNextLevel,
                         ::testing::Values(NextCase{0, 0, 0, "HudNext"},   // row 1 lives in environment 1
                                           NextCase{0, 1, 1, "HudLevel"},  // row 2 lives in environment 0
                                           NextCase{2, 1, 0, "HudNext"},   // free-for-all stays in its environment
                                           NextCase{0, 0, 2, nullptr},     // no row 3: logged, nothing loads
                                           NextCase{2, 5, 0, nullptr}));   // no such environment

TEST_F(HudTest, NextButtonWithoutASceneLoaderLogs) {
    auto* h = makeHolder(0);
    h->envSceneName = {"HudLevel", "HudNext"};
    // Rows 0 and 1 exist, so the next level has its data and the loader is what is lacking.
    h->LevelsData.resize(2);
    load();
    engine::log().clear();
    hud->BtnOnNextClick();
    world.advanceRealSeconds(0.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "HudLevel");
    EXPECT_FALSE(engine::log().lines().empty());
}

TEST_F(HudTest, TheFirstManagerStaysTheInstance) {
    load();
    // A second manager may exist beside the first, but it must not take over the static instance.
    auto* second = world.createObject("SecondHud")->addComponent<UIManagerScript>();
    EXPECT_EQ(UIManagerScript::Insatnce.get(), hud);
    EXPECT_NE(second, hud);
}

}  // namespace

namespace {

// The hitscan weapon is the player folder's work; once it is in the build the flag it carries is checked.
TEST_F(HudTest, AutoFireSettingReachesTheHitscanWeapon) {
    // The weapon is looked up by its registered name, so this test compiles without its header and
    // skips when the type is absent.
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find("raycastfire");
    if (!type) GTEST_SKIP() << "no hitscan weapon in this build";
    load();
    engine::Component* gun = world.createObject("Rig")->addComponent(*type);
    ASSERT_NE(gun, nullptr);
    const engine::FieldInfo* flag = type->findField("isAutoFire");
    ASSERT_NE(flag, nullptr);
    // The field is read through its type description because the class itself is unknown here. The
    // lambda looks again at each call, so it sees the value after the latest change.
    auto read = [&] { return flag->type->get(flag->address(gun)).equals(engine::Value(true)); };
    hud->OnAutoFireClick();
    EXPECT_TRUE(read());
    hud->OnAutoFireClick();
    EXPECT_FALSE(read());
    // The key is written straight to the store, without a click, so ToSetState has to read it from
    // there and pass it on to the weapon.
    world.store().setInt("isAutoFire", 1);
    hud->ToSetState();
    EXPECT_TRUE(read());
}

}  // namespace
