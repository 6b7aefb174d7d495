// TDMPlayersHandlerScriptTest.cpp -- the menu's team match lobby: the draw, the row-by-row reveal into the stats
// holder, the count-down and the start button.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/MMHandler.h"
#include "game/meta/fake_loading.h"
#include "game/tdm/TDMPlayersHandlerScript.h"

namespace {

// Checks the lobby in two layers. The first tests call the static team draw directly with their
// own random generator and inspect the rosters. The LobbyTest ones load the menu scene, switch on
// a lobby that SetUp wired, advance game time and read the rows, the stats holder's lists and the
// loader. A match counts as starting once the loader is active and has been given the chosen
// level's scene name.
constexpr double kFrame = 1.0 / 60.0;

// Three bots are fewer than team B's four places, so draws from this pool have to repeat names.
// Tests using it can check that a name belongs to the pool, but not that it is unique.
std::vector<game::PlayerInfo> pool() {
    return {{0, "NightOwl", "flags/flag_37"}, {1, "Vortex_77", "flags/flag_13"}, {2, "Havoc", "flags/flag_27"}};
}

TEST(TDMPlayersHandlerScriptTest, DrawPutsThePlayerSecondInTeamAAndFourBotsInTeamB) {
    engine::Random random(3);
    const game::PlayerInfo me(0, "Soldier42", "flags/flag_24");
    for (int bots = 1; bots <= 3; ++bots) {
        std::vector<game::PlayerInfo> a, b;
        game::TDMPlayersHandlerScript::drawTeams(random, pool(), bots, me, a, b);
        // Team A is the chosen number of bots plus the player, 2 to 4 in all, while team B has
        // four whatever that number is.
        ASSERT_EQ(a.size(), static_cast<std::size_t>(bots + 1));
        ASSERT_EQ(b.size(), 4u);
        EXPECT_EQ(a[1].playerName, "Soldier42");
        EXPECT_EQ(a[1].playerKills, 0);
        std::set<std::string> names{"NightOwl", "Vortex_77", "Havoc"};
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Index 1 is the player, whose name is not in the pool.
            if (i != 1) {
                EXPECT_TRUE(names.count(a[i].playerName)) << a[i].playerName;
            }
        }
        for (auto& p : b) EXPECT_TRUE(names.count(p.playerName)) << p.playerName;
    }
}

// A pool with room for both rosters never puts one bot in twice, in one team or across both.
TEST(TDMPlayersHandlerScriptTest, APoolBigEnoughDrawsEveryBotAtMostOnce) {
    std::vector<game::PlayerInfo> big;
    // Eight bots cover the seven places of the largest match, 3 in team A and 4 in team B, so no
    // repeat is ever needed.
    for (int i = 0; i < 8; ++i) big.emplace_back(i, "Bot" + std::to_string(i), "flags/flag_" + std::to_string(i));
    const game::PlayerInfo me(0, "Soldier42", "flags/flag_24");
    // One draw could be free of repeats by luck; twenty seeds make that unlikely.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random random(seed);
        std::vector<game::PlayerInfo> a, b;
        game::TDMPlayersHandlerScript::drawTeams(random, big, 3, me, a, b);
        std::set<std::string> seen;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i != 1) {
                EXPECT_TRUE(seen.insert(a[i].playerName).second) << a[i].playerName << " twice, seed " << seed;
            }
        }
        for (const auto& p : b) EXPECT_TRUE(seen.insert(p.playerName).second) << p.playerName << " twice, seed " << seed;
        EXPECT_EQ(seen.size(), 7u);
    }
    // Both lists start filled to show that the draw clears old rosters. With an empty pool they
    // stay empty, and not even the player is added.
    std::vector<game::PlayerInfo> a{me}, b{me};
    engine::Random random(1);
    game::TDMPlayersHandlerScript::drawTeams(random, {}, 2, me, a, b);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
}

// Holds a loaded menu scene and a fully wired but inactive lobby. Tests start the screen by
// activating the lobby's object, after any change of their own.
class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::MMStatsHolder::Instance = nullptr;
        game::MMHandler::instance = nullptr;
        engine::log().clear();
        // The content folder has to be set before the scene load below can find "MM". If that load
        // fails, the ASSERT ends SetUp and the test body is not run.
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        world.random().seed(9);
        world.store().setString("PlayerName", "Soldier42");
        // The saved flag number is an index into the lobby's `flages` list, so 2 selects
        // "flags/flag_2".
        world.store().setInt("SelectedFlagID", 2);
        ASSERT_TRUE(world.scenes().loadNow("MM"));
        world.step(kFrame);
        holder = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        holder->envSceneName = {"Plain", "Second"};
        // Index 1 picks "Second" from the scene names, the name that matchStarting() looks for.
        holder->selectedEnvID = 1;
        // Published after the scene load, so the lobby finds this holder and not one the load may
        // have set. The menu below follows the same order.
        game::MMStatsHolder::Instance = holder;
        loader = world.findPath("Loader");
        menu = world.createObject("Menu2")->addComponent<game::MMHandler>();
        menu->fake_loading = loader;
        game::MMHandler::instance = menu;

        auto* o = world.createObject("Lobby");
        o->setActive(false);
        lobby = o->addComponent<game::TDMPlayersHandlerScript>();
        lobby->flages = {"flags/flag_0", "flags/flag_1", "flags/flag_2"};
        lobby->BOTS = pool();
        for (int team = 0; team < 2; ++team) {
            for (int i = 0; i < 4; ++i) {
                // Each pass appends one row, name and flag to the same team's lists, which keeps
                // their indexes in step. Rows start hidden so that the reveal can be seen.
                auto* row = world.createObject("Row", o);
                row->setActive(false);
                auto& holders = team == 0 ? lobby->teamAPlayerDataHolder : lobby->teamBPlayerDataHolder;
                auto& names = team == 0 ? lobby->teamAPlayersName : lobby->teamBPlayersName;
                auto& flags = team == 0 ? lobby->teamAPlayerFlags : lobby->teamBPlayerFlags;
                holders.emplace_back(row);
                names.emplace_back(world.createObject("Name", row)->addComponent<engine::Text>());
                flags.emplace_back(world.createObject("Flag", row)->addComponent<engine::Image>());
            }
        }
        startButton = world.createObject("Start", o);
        startButton->setActive(false);
        lobby->btnStart = startButton;
        lobby->countDown = world.createObject("CountDown", o)->addComponent<engine::Text>();
    }
    // The world is a member and is destroyed after this runs, so the statics are cleared here to
    // keep the next test from seeing dead objects.
    void TearDown() override {
        game::MMStatsHolder::Instance = nullptr;
        game::MMHandler::instance = nullptr;
    }
    void seconds(double s) { world.advanceGameSeconds(s, kFrame); }
    // An active loader alone is not enough: it must also carry the scene name. A loader without
    // the component gives false instead of a crash.
    bool matchStarting() const {
        auto* bar = loader->getComponent<game::fake_loading>();
        return loader->activeSelf() && bar && bar->SceneNameToLoad == "Second";
    }

    engine::World world;
    game::MMStatsHolder* holder = nullptr;
    game::MMHandler* menu = nullptr;
    game::TDMPlayersHandlerScript* lobby = nullptr;
    engine::GameObject* loader = nullptr;
    engine::GameObject* startButton = nullptr;
};

TEST_F(LobbyTest, RowsAppearOneByOneIntoTheHolderThenTheStartButton) {
    lobby->gameObject()->setActive(true);
    // The draw decides the size of team A, so the test reads it instead of assuming a number. At
    // least two are needed for the player to sit at index 1.
    const std::size_t teamA = lobby->TeamAPlayers.size();
    ASSERT_GE(teamA, 2u);
    EXPECT_EQ(lobby->TeamAPlayers[1].playerName, "Soldier42");
    EXPECT_EQ(lobby->ownPlayerFlagSprite, "flags/flag_2");
    seconds(0.65);
    // Team A's rows come a little slower than team B's: none at 0.65 s, the first by 0.75 s.
    EXPECT_FALSE(lobby->teamAPlayerDataHolder[0]->activeSelf());
    EXPECT_TRUE(lobby->teamBPlayerDataHolder[0]->activeSelf()) << "team B's rows come every 0.6 s";
    seconds(0.1);
    EXPECT_TRUE(lobby->teamAPlayerDataHolder[0]->activeSelf());
    EXPECT_EQ(holder->TeamANames.size(), 1u);
    // 2.45 s have passed, just beyond the fourth team B row at 4 x 0.6 = 2.4 s.
    seconds(1.7);
    EXPECT_EQ(holder->TeamBNames.size(), 4u);
    EXPECT_TRUE(startButton->activeSelf()) << "after the last team B row";
    seconds(0.4);
    ASSERT_EQ(holder->TeamANames.size(), teamA);
    EXPECT_EQ(holder->TeamANames[1], "Soldier42") << "the roster order is the level's index order";
    EXPECT_EQ(holder->TeamAFlagSprites[1], "flags/flag_2");
    EXPECT_EQ(lobby->teamAPlayersName[1]->text(), "Soldier42");
    // Rows beyond the drawn roster have no player and must stay hidden.
    for (std::size_t i = teamA; i < 4; ++i) EXPECT_FALSE(lobby->teamAPlayerDataHolder[i]->activeSelf());
    // The visible start button is just an offer; the match waits for a press or for the
    // count-down.
    EXPECT_FALSE(matchStarting());
}

TEST_F(LobbyTest, TheCountDownRunsFromTenToOneAndStartsTheMatchElevenSecondsIn) {
    lobby->gameObject()->setActive(true);
    // The first number appears after one second: nothing at 0.95 s, "10 Sec." at 1.05 s. Nine
    // seconds later, at 10.05 s, it reads "1 Sec.", and the next second starts the match at 11.05
    // s.
    seconds(0.95);
    EXPECT_EQ(lobby->countDown->text(), "");
    seconds(0.1);
    EXPECT_EQ(lobby->countDown->text(), "10 Sec.");
    seconds(9);
    EXPECT_EQ(lobby->countDown->text(), "1 Sec.");
    EXPECT_FALSE(matchStarting());
    seconds(1);
    EXPECT_TRUE(matchStarting());
}

TEST_F(LobbyTest, StartPressedEarlyStartsTheSameMatchAtOnce) {
    lobby->gameObject()->setActive(true);
    // At 3 s the rows are all in, as the reveal test shows, but the count-down is far from its
    // end, so the start can come from nothing but the press.
    seconds(3);
    lobby->BtnStartOnClick();
    EXPECT_TRUE(matchStarting());
}

TEST_F(LobbyTest, OutsideTheMenuTheScreenOnlyHidesItsStartButton) {
    // Loading another scene makes the current one something other than the menu, which is the
    // condition under test.
    ASSERT_TRUE(world.scenes().loadNow("Plain"));
    world.step(kFrame);
    auto* o = world.createObject("Lobby");
    o->setActive(false);
    auto* away = o->addComponent<game::TDMPlayersHandlerScript>();
    away->BOTS = pool();
    auto* start = world.createObject("Start", o);
    // The button is left active on purpose, so that finding it hidden proves the screen did it.
    away->btnStart = start;
    o->setActive(true);
    EXPECT_FALSE(start->activeSelf());
    // The bots were supplied, so an empty team means the draw was skipped and not that the pool
    // ran dry.
    EXPECT_TRUE(away->TeamAPlayers.empty());
}

}  // namespace
