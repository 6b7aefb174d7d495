// TDMMatchScreensTest.cpp -- what the player sees around a team match: the clock, the kill feed, the points
// pop-up, the kill-streak reset and the result screen with its pay.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/tdm/DoubleKillTMHandler.h"
#include "game/tdm/TDMKillCalcScipt.h"
#include "game/tdm/TDMPlayerSpawnHandler.h"
#include "game/tdm/TDMTimeHandlerScript.h"
#include "game/tdm/TDMVictoryDefeatScript.h"
#include "tests/game/tdm/TeamMatchRig.h"

namespace {

using tdmtest::TeamMatchRig;

// Exercises the match screens on top of TeamMatchRig: each test sets fields, moves time on, then
// reads texts, active flags, the log and the store. ClockRig and ResultRig add the wiring for one
// screen each and share the rig's `result` object, which the clock switches on and the result
// screen script sits on. The choice of time matters. The clock and pop-up tests advance game time,
// while the spawn count-down and the result screen slow or stop the game and so have to be driven
// by real seconds.
TEST(TDMTimeHandlerScriptTest, ReadOutRoundsEachPartAndKeepsTwoDigits) {
    // Minutes are cut down and seconds are rounded separately, with no carry between them. So
    // 599.4 gives 9 minutes and 59.4 seconds, shown as "09:59", while 59.6 gives 0 minutes and 60
    // rounded seconds, shown as "00:60".
    const std::pair<float, const char*> table[] = {{600, "10:00"}, {599.4f, "09:59"}, {61, "01:01"},
                                                   {59.6f, "00:60"}, {9.2f, "00:09"}, {0.4f, "00:00"}};
    for (auto [t, text] : table) EXPECT_EQ(game::TDMTimeHandlerScript::format(t), text) << t;
}

// Adds a clock that is wired but still switched off, so a test can change its fields before
// activating it. The result object comes from the base rig.
struct ClockRig : TeamMatchRig {
    game::TDMTimeHandlerScript* clock = nullptr;
    engine::Text* readOut = nullptr;
    explicit ClockRig(float time) {
        auto* o = world.createObject("Clock");
        o->setActive(false);
        clock = o->addComponent<game::TDMTimeHandlerScript>();
        readOut = world.createObject("ClockText")->addComponent<engine::Text>();
        clock->timerText = readOut;
        clock->time = time;
        clock->TDMCompletaionScreen = result;
    }
};

TEST(TDMTimeHandlerScriptTest, TheClockBeepsTheLastFiveSecondsAndOpensTheResultOnceAtZero) {
    ClockRig rig(6.5f);
    rig.clock->gameObject()->setActive(true);
    EXPECT_EQ(rig.readOut->text(), "Time Left: 20:00:000") << "until the first frame's update";
    // 5.5 s are left, still above the first beep mark.
    rig.seconds(1);
    EXPECT_EQ(rig.cues("tick"), 0u);
    // Now 0.6 s are left. The clock has passed all five marks but not zero, so the result must
    // still be closed.
    rig.seconds(4.9);
    EXPECT_EQ(rig.cues("tick"), 5u) << "below 5, 4, 3, 2 and 1";
    EXPECT_FALSE(rig.result->activeSelf());
    // This crosses zero by about 0.1 s, which leaves room for frame rounding.
    rig.seconds(0.7);
    EXPECT_TRUE(rig.result->activeSelf());
    EXPECT_TRUE(rig.clock->timesUp);
    // The trailing space belongs to the logged text; countExact would miss the line without it.
    EXPECT_EQ(engine::log().countExact("timesUp "), 1u);
    // Closing the result by hand would expose a clock that reopens it on each frame below zero.
    rig.result->setActive(false);
    rig.seconds(1);
    EXPECT_FALSE(rig.result->activeSelf()) << "the end happens once";
}

TEST(TDMTimeHandlerScriptTest, NoReadOutStopsTheClock) {
    ClockRig rig(1);
    rig.clock->timerText = nullptr;
    rig.clock->gameObject()->setActive(true);
    // Three seconds is far more than the one second on the clock, so unchanged time proves that it
    // stands still rather than runs slowly.
    rig.seconds(3);
    EXPECT_FLOAT_EQ(rig.clock->time, 1);
    EXPECT_FALSE(rig.result->activeSelf());
}

TEST(KillGuiHandlerTest, FourKillsOverwriteTheOldestSlotWhileTheFirstThreeAreShown) {
    TeamMatchRig rig(0, true);
    const char* names[][2] = {{"Ace", "Xan"}, {"Yul", "Me"}, {"Me", "Zed"}, {"Bravo", "Wex"}};
    // Four kills meet three rows with nothing hidden in between, so the fourth lands in row 0 and
    // replaces Ace and Xan, while rows 1 and 2 keep their kills.
    for (auto& n : names) rig.feed->ShowKIllSlide(n[0], n[1], 3);
    for (auto& row : rig.feed->killHolder) EXPECT_TRUE(row->activeSelf());
    EXPECT_EQ(rig.feed->killBy[0]->text(), "Bravo");
    EXPECT_EQ(rig.feed->killPerson[0]->text(), "Wex");
    EXPECT_EQ(rig.feed->killBy[1]->text(), "Yul");
    EXPECT_EQ(rig.feed->killBy[2]->text(), "Me");
    EXPECT_EQ(rig.feed->killPerson[2]->text(), "Zed");
    // Either picture is accepted, so the test does not depend on which one a row was given.
    for (auto& icon : rig.feed->gunsVectorImage)
        EXPECT_TRUE(icon->picture == "weapons/Pistol" || icon->picture == "weapons/Kalash") << icon->picture;
    // A hidden row is the first free one again.
    rig.feed->killHolder[1]->setActive(false);
    rig.feed->ShowKIllSlide("Cobra", "Yul", 0);
    EXPECT_EQ(rig.feed->killBy[1]->text(), "Cobra");
}

// Activating the pop-up stands for the first kill and shows 50; each further call adds 50 and
// restarts the 1.5 s wait. The calls come at 1 s and 2 s, so without the restart the pop-up would
// be gone at 1.5 s.
TEST(TDMKillCalcSciptTest, KillsUnderASecondAndAHalfApartAddUpOnOnePopUp) {
    TeamMatchRig rig;
    auto* popUp = rig.world.createObject("Points");
    popUp->setActive(false);
    auto* points = popUp->addComponent<game::TDMKillCalcScipt>();
    points->damagePointTM = popUp->addComponent<engine::Text>();
    popUp->setActive(true);
    EXPECT_EQ(points->damagePointTM->text(), "50+");
    rig.seconds(1);
    points->InCreaseDamagepoint();
    EXPECT_EQ(points->damagePointTM->text(), "100+");
    rig.seconds(1);
    points->InCreaseDamagepoint();
    EXPECT_EQ(points->damagePointTM->text(), "150+");
    // The two steps straddle the limit: 1.45 s after the last kill it is still up, at 1.55 s it is
    // hidden.
    rig.seconds(1.45);
    EXPECT_TRUE(popUp->activeSelf());
    rig.seconds(0.1);
    EXPECT_FALSE(popUp->activeSelf()) << "hidden 1.5 s after the third kill";
    popUp->setActive(true);
    EXPECT_EQ(points->damagePointTM->text(), "50+") << "a new pop-up starts over";
}

TEST(DoubleKillTMHandlerTest, HidingTheBannerEndsTheStreak) {
    TeamMatchRig rig;
    auto* banner = rig.world.createObject("Streak");
    banner->addComponent<game::DoubleKillTMHandler>();
    rig.frames(1);
    // The streak is written straight into the hub, so the test needs no real kills and the reset
    // can come from nothing but hiding the banner.
    rig.hub->killCount_ = 2;
    // Cleared so that the count below covers the hiding alone and not the set-up.
    engine::log().clear();
    banner->setActive(false);
    EXPECT_EQ(rig.hub->killCount_, 0);
    EXPECT_EQ(engine::log().countExact("ZEROOOOOOOOOOO"), 1u);
}

TEST(TDMPlayerSpawnHandlerTest, CountsWholeSecondsAndSlowsTheGameAtFiveWhenStartedAbove) {
    TeamMatchRig rig;
    auto* o = rig.world.createObject("GetReady");
    o->setActive(false);
    auto* handler = o->addComponent<game::TDMPlayerSpawnHandler>();
    handler->timerText = o->addComponent<engine::Text>();
    // Starting above five lets the test see the count arrive at five, the point where the game is
    // slowed.
    handler->defaultCountDownAmount = 6;
    o->setActive(true);
    EXPECT_EQ(handler->timerText->text(), "6");
    // Real seconds are needed because at a time scale of 0.001 game time would take a thousand
    // times as long. The extra 0.01 s puts each check just past a whole second: "5" after 1.01 s,
    // "1" after 5.01 s, hidden after 6.01 s.
    rig.world.advanceRealSeconds(1.01, TeamMatchRig::kFrame);
    EXPECT_EQ(handler->timerText->text(), "5");
    EXPECT_FLOAT_EQ(rig.world.clock().timeScale(), 0.001f);
    rig.world.advanceRealSeconds(4.0, TeamMatchRig::kFrame);
    EXPECT_EQ(handler->timerText->text(), "1");
    EXPECT_TRUE(o->activeSelf());
    rig.world.advanceRealSeconds(1.0, TeamMatchRig::kFrame);
    EXPECT_FALSE(o->activeSelf());
    // The normal speed must come back with the end of the count, or the match would go on almost
    // frozen.
    EXPECT_FLOAT_EQ(rig.world.clock().timeScale(), 1);
}

// ---- the result screen ------------------------------------------------------------------------------------------

struct ResultRig : TeamMatchRig {
    game::TDMVictoryDefeatScript* screen = nullptr;
    engine::Image* banner = nullptr;
    engine::GameObject* next = nullptr;
    engine::GameObject* hideMe = nullptr;
    // Puts the screen script on the rig's result object and fills its links. Activating `result`
    // is what makes the screen read the manager, so a test has to set kills and rosters before
    // that.
    ResultRig() {
        screen = result->addComponent<game::TDMVictoryDefeatScript>();
        screen->dtmManager = manager;
        banner = world.createObject("Banner", result)->addComponent<engine::Image>();
        screen->taG = banner;
        // The order is the lookup order: victory first, defeat second, draw third. The outcome
        // table checks these names.
        screen->tagsSprites = {"victory", "defeat", "draw"};
        screen->teamAtotalKills = world.createObject("TotalA", result)->addComponent<engine::Text>();
        screen->teamBtotalKills = world.createObject("TotalB", result)->addComponent<engine::Text>();
        screen->timer = world.createObject("Timer", result)->addComponent<engine::Text>();
        next = world.createObject("Next", result);
        next->setActive(false);
        screen->tBtnNext = next;
        hideMe = world.createObject("ScoreBar");
        screen->objToDisable = {hideMe};
        // The five lists of a team run in parallel: index i in each of them belongs to the same
        // row. Rows start hidden, so a visible row was shown by the screen.
        for (int team = 0; team < 2; ++team) {
            for (int i = 0; i < 4; ++i) {
                auto* row = world.createObject("Row" + std::to_string(team) + std::to_string(i), result);
                row->setActive(false);
                auto* name = world.createObject("Name", row)->addComponent<engine::Text>();
                auto* kills = world.createObject("Kills", row)->addComponent<engine::Text>();
                auto* deaths = world.createObject("Deaths", row)->addComponent<engine::Text>();
                auto* flag = world.createObject("Flag", row)->addComponent<engine::Image>();
                if (team == 0) {
                    screen->TeamAListHolder.emplace_back(row);
                    screen->teamAPlayersName.emplace_back(name);
                    screen->teamAPlayerskill.emplace_back(kills);
                    screen->teamAPlayersDeaths.emplace_back(deaths);
                    screen->TeamAPlayerFlags.emplace_back(flag);
                } else {
                    screen->TeamBListHolder.emplace_back(row);
                    screen->teamBPlayersName.emplace_back(name);
                    screen->teamBPlayerskill.emplace_back(kills);
                    screen->teamBPlayersDeaths.emplace_back(deaths);
                    screen->TeamBPlayerFlags.emplace_back(flag);
                }
            }
        }
    }
};

// One match result and what it should bring. `reward` is the amount added to the coins, not the
// final balance; `log` must match the whole logged line.
struct OutcomeCase {
    int teamA, teamB;
    int reward;
    const char* log;
    const char* banner;
};

// Carries the parameter and no state; each test builds its own ResultRig. The plain tests below
// share its name but form a separate suite, because the instantiated ones are registered with the
// "Outcomes/" prefix.
class ResultScreenTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(ResultScreenTest, TotalsDecideTheBannerAndThePayAndTheMatchCountRisesByOne) {
    const OutcomeCase c = GetParam();
    ResultRig rig;
    // Starting from values other than zero shows that pay is added and not written over: a win
    // takes 700 to 5700. In the same way the match count goes from 2 to 3.
    rig.world.store().setInt("haveCoins", 700);
    rig.world.store().setInt("isTDMPlayed", 2);
    rig.start();
    // Written after start(), so its set-up cannot overwrite the totals.
    rig.manager->TeamAKills = c.teamA;
    rig.manager->TeamBKills = c.teamB;
    engine::log().clear();
    rig.result->setActive(true);
    EXPECT_EQ(rig.world.store().getInt("haveCoins"), 700 + c.reward);
    EXPECT_EQ(rig.world.store().getInt("isTDMPlayed"), 3);
    EXPECT_EQ(engine::log().countExact(c.log), 1u);
    EXPECT_EQ(rig.banner->picture, c.banner);
    EXPECT_FLOAT_EQ(rig.world.clock().timeScale(), 0) << "the level stops behind the screen";
    EXPECT_EQ(rig.screen->teamAtotalKills->text(), std::to_string(c.teamA));
    EXPECT_EQ(rig.screen->teamBtotalKills->text(), std::to_string(c.teamB));
    EXPECT_FALSE(rig.hideMe->activeSelf());
    EXPECT_EQ(rig.screen->timer->text(), "10 Sec.");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ResultScreenTest,
                         ::testing::Values(OutcomeCase{45, 30, 5000, "you Win!", "victory"},
                                           OutcomeCase{20, 45, 2500, "you Lose!", "defeat"},
                                           OutcomeCase{12, 12, 3500, "you Draw!", "draw"}));

TEST(ResultScreenTest, RowsRankEachTeamByKillsKeepingRosterOrderOnTies) {
    ResultRig rig;
    rig.start();
    auto& a = rig.manager->teamAplayersData;
    // In roster order the kills are 3, 9, 3 and 5. Sorted, that gives Me with 9, Cobra with 5,
    // then Ace and Bravo with 3 each, Ace first because of the earlier roster place.
    a[0].playerKills = 3;
    a[1].playerKills = 9;
    a[1].playerDeaths = 2;
    a[2].playerKills = 3;
    a[3].playerKills = 5;
    rig.manager->teamBplayersData.resize(2);  // a roster smaller than the rows leaves the rest hidden
    rig.result->setActive(true);
    const char* order[] = {"Me", "Cobra", "Ace", "Bravo"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(rig.screen->TeamAListHolder[i]->activeSelf());
        EXPECT_EQ(rig.screen->teamAPlayersName[i]->text(), order[i]) << i;
    }
    EXPECT_EQ(rig.screen->teamAPlayerskill[0]->text(), "9");
    // Deaths and flag are checked on the top row to show that they move with the player when the
    // rows are sorted.
    EXPECT_EQ(rig.screen->teamAPlayersDeaths[0]->text(), "2");
    EXPECT_EQ(rig.screen->TeamAPlayerFlags[0]->picture, "flags/flag_24");
    EXPECT_TRUE(rig.screen->TeamBListHolder[1]->activeSelf());
    EXPECT_FALSE(rig.screen->TeamBListHolder[2]->activeSelf());
}

TEST(ResultScreenTest, TheNextMatchHintShowsAtOnceOnlyTheFirstTime) {
    ResultRig rig;
    rig.start();
    rig.result->setActive(true);
    // The first call finds no saved mark, shows the hint at once and stores "tdmBtnNext" as 1. The
    // second call finds the mark and takes the delayed path.
    rig.screen->TriggerAdsByID(0);
    EXPECT_TRUE(rig.next->activeSelf());
    EXPECT_EQ(rig.world.store().getInt("tdmBtnNext"), 1);
    rig.next->setActive(false);
    rig.screen->TriggerAdsByID(0);
    EXPECT_FALSE(rig.next->activeSelf()) << "later it waits 5 s of game time, which stands still here";
    // Six real seconds exceed the 5 s wait, but the open result screen holds the time scale at 0,
    // so no game time passes and the hint stays hidden.
    rig.world.advanceRealSeconds(6, TeamMatchRig::kFrame);
    EXPECT_FALSE(rig.next->activeSelf());
}

TEST(ResultScreenTest, TheScreenGoesBackToTheMenusModeScreenAfterThirtySecondsOfRealTime) {
    ResultRig rig;
    rig.world.setContentDir(FPS_TEST_DATA_DIR "/content");
    // The holder is read again after the menu has loaded, so it has to survive the scene change
    // that destroys the rest of the level.
    rig.world.keepAcrossLoads(rig.holder->gameObject());
    rig.start();
    rig.result->setActive(true);
    // The number drops once every three real seconds: 9 after 3 s, and 1 from 27 s on, still
    // showing at 29.95 s. The next drop, at 30 s, leaves for the menu.
    rig.world.advanceRealSeconds(3.05, TeamMatchRig::kFrame);
    EXPECT_EQ(rig.screen->timer->text(), "9 Sec");
    EXPECT_EQ(rig.cues("tick"), 1u);
    rig.world.advanceRealSeconds(26.9, TeamMatchRig::kFrame);
    EXPECT_EQ(rig.screen->timer->text(), "1 Sec");
    EXPECT_FALSE(rig.holder->isModeSelection);
    EXPECT_NE(rig.world.scenes().currentName(), "MM");
    // The last tick starts the load; the level (and this screen) goes with it.
    rig.world.advanceRealSeconds(3.5, TeamMatchRig::kFrame);
    EXPECT_TRUE(rig.holder->isModeSelection);
    EXPECT_EQ(rig.world.scenes().currentName(), "MM");
}

}  // namespace
