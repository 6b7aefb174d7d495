// TeamMatchLevelTest.cpp -- a team match in the shipped environments: the start, kills through the hit zones,
// the kill feed and points, a companion's and the player's deaths and returns.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerCompanionHandlerScript.h"
#include "game/player/playercontroller.h"
#include "game/tdm/HealthScript.h"
#include "game/tdm/HitBox.h"
#include "game/tdm/KillGuiHandler.h"
#include "game/tdm/TDMGamePlayHnadlerScript.h"
#include "game/tdm/TDMKillCalcScipt.h"
#include "game/tdm/TDMVictoryDefeatScript.h"
#include "game/tdm/TDM_EnemyController.h"
#include "tests/game/support/ShippedLevel.h"

namespace {

using game_test::ShippedLevel;

// The position in this list is the environment number, used both as selectedEnvID and to pick the
// scene to load. Match does no range check, so a number outside 0 to 4 would read past the array.
const char* const kScenes[] = {"EnvWarehouse", "EnvCity", "EnvDesert", "EnvSnow", "EnvDocks"};

// A shipped level loaded as a team match. The constructor fills the holder's rosters first and
// loads the scene after, so the match starts with its names and flags in place. Slot 1 of team A
// is the player, which the tests rely on whenever they index teamAplayersData or TeamANames.
struct Match : ShippedLevel {
    explicit Match(int env, int teamA = 4) {
        // Everything below writes through the holder, so without one the constructor ends here and
        // no scene is loaded.
        if (!addHolder()) return;
        holder->selectedMode = 1;
        holder->selectedEnvID = env;
        const char* names[] = {"Ace", "Me", "Bravo", "Cobra"};
        // Names and flags grow together, one pair for each slot. A teamA of 3 gives Ace, Me and
        // Bravo with flag_0 to flag_2. The names array has four entries, so 4 is the upper limit,
        // and below 2 the player's slot would be missing.
        for (int i = 0; i < teamA; ++i) {
            holder->TeamANames.emplace_back(names[i]);
            holder->TeamAFlagSprites.push_back("flags/flag_" + std::to_string(i));
        }
        holder->TeamBNames = {"Xan", "Yul", "Zed", "Wex"};
        holder->TeamBFlagSprites = {"flags/flag_5", "flags/flag_6", "flags/flag_7", "flags/flag_8"};
        // Starting from 3 instead of zero lets a test tell adding from overwriting: the player's
        // kill must leave 4, and somebody else's must leave 3.
        world.store().setInt("PlayerKills", 3);
        load(kScenes[env]);
        // The AI would fight on its own; these tests land the hits themselves.
        world.advanceGameSeconds(0.4, kFrame);
    }
    // Dereferences the static instance unchecked, so call it only once a match has loaded.
    game::DTMManagerScript& manager() { return *game::DTMManagerScript::Instance; }
    game::playercontroller* player() { return world.findObjectOfType<game::playercontroller>(true); }
    // True when the point lies within 1.5 of one of team A's spawn points, measured on the ground
    // plane; height is ignored. Offsets of 0.9 and 1.1 give about 1.42 and pass, while 1.2 and 1.2
    // give about 1.70 and fail.
    bool atTeamA(const engine::Vec3& p) {
        for (auto& s : world.findObjectOfType<game::TDMGamePlayHnadlerScript>(true)->teamAPlayerPos)
            // A companion dropped on the same point pushes the capsule aside a little.
            if (std::hypot(s->position().x - p.x, s->position().z - p.z) < 1.5f) return true;
        return false;
    }
    // Gives null when there is no such component. Which one comes first is not something to rely
    // on, so the tests read companionID from the object they got instead of assuming a slot.
    template <class T>
    T* first() {
        auto all = world.findObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
};

// The parameter is the environment number, an index into kScenes.
class TeamMatchStartTest : public ::testing::TestWithParam<int> {};

TEST_P(TeamMatchStartTest, EveryEnvironmentPlacesThePlayerAndSpawnsBothTeams) {
    Match m(GetParam(), 3);
    ASSERT_TRUE(game::DTMManagerScript::Instance);
    // Three names less the player's own leave two companions, while team B always gets its four
    // names from the holder.
    EXPECT_EQ(m.world.findObjectsOfType<game::PlayerCompanionHandlerScript>().size(), 2u) << "team A of three";
    EXPECT_EQ(m.world.findObjectsOfType<game::TDM_EnemyController>().size(), 4u);
    ASSERT_NE(m.player(), nullptr);
    EXPECT_TRUE(m.atTeamA(m.player()->gameObject()->position()))
        << m.player()->gameObject()->position().x << "," << m.player()->gameObject()->position().z << " "
        << m.player()->gameObject()->path();
    EXPECT_FLOAT_EQ(m.player()->maxhitpoints, 100);
    EXPECT_FALSE(m.world.findPath("LevelHUD/Canvas/Counter")->activeSelf()) << "no mission counter here";
    EXPECT_TRUE(m.world.findPath("TDMManager/Canvas/ScoreBar")->activeSelf());
    for (auto* mate : m.world.findObjectsOfType<game::PlayerCompanionHandlerScript>()) {
        EXPECT_NE(mate->companionID, 1) << "index 1 is the player's";
        // companionID indexes the roster directly. With three names and slot 1 taken, the mates
        // should show Ace for 0 and Bravo for 2.
        EXPECT_EQ(mate->companionName->text(), m.holder->TeamANames[static_cast<std::size_t>(mate->companionID)]);
    }
}

// Range leaves out its end, so this runs 0 to 4, once for each entry of kScenes. A new scene there
// needs a larger end value here.
INSTANTIATE_TEST_SUITE_P(Environments, TeamMatchStartTest, ::testing::Range(0, 5));

// The match HUD draws above the level HUD; while the pause screen is up it stands aside, and comes back as it was.
TEST(TeamMatchLevelTest, ThePauseScreenShowsWithoutTheMatchHudOverIt) {
    Match m(0);
    auto* canvas = m.world.findPath("TDMManager/Canvas")->getComponent<engine::Canvas>();
    auto* pause = m.world.findPath("LevelHUD/Canvas/BtnPause")->getComponent<engine::Button>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(canvas->isActiveAndEnabled());
    ASSERT_TRUE(pause->click());
    // The screen may open during the frame after the press; the HUD steps aside by the next.
    m.world.step(ShippedLevel::kFrame);
    m.world.step(ShippedLevel::kFrame);
    // activeInHierarchy also requires the parents to be on, so this proves that the screen can
    // really be seen, which activeSelf alone would not.
    ASSERT_TRUE(m.world.findPath("LevelHUD/Canvas/PauseScreen")->activeInHierarchy());
    // The HUD is hidden by disabling its Canvas component, not by switching objects off. That is
    // why ScoreBar can still report itself active below, and why nothing has to be rebuilt on
    // resume.
    EXPECT_FALSE(canvas->enabled());
    EXPECT_TRUE(m.world.findPath("TDMManager/Canvas/ScoreBar")->activeSelf()) << "its parts keep their state";
    ASSERT_TRUE(m.world.findPath("LevelHUD/Canvas/PauseScreen/BtnResume")->getComponent<engine::Button>()->click());
    m.world.step(ShippedLevel::kFrame);
    m.world.step(ShippedLevel::kFrame);
    EXPECT_TRUE(canvas->isActiveAndEnabled());
}

// A picture name without a file draws a plain white box: the result banners, the feed's weapons and the flags.
TEST(TeamMatchLevelTest, EveryPictureTheMatchScreensShowIsShipped) {
    Match m(0);
    auto* result = m.world.findObjectOfType<game::TDMVictoryDefeatScript>(true);
    auto* feed = m.world.findObjectOfType<game::KillGuiHandler>(true);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(feed, nullptr);
    ASSERT_EQ(result->tagsSprites.size(), 3u) << "victory, defeat, draw";
    // Works on a copy, so that gathering flags and weapons into one list leaves the component's
    // own tagsSprites untouched.
    std::vector<std::string> pictures = result->tagsSprites;
    pictures.insert(pictures.end(), result->flags.begin(), result->flags.end());
    pictures.insert(pictures.end(), feed->gunsVector.begin(), feed->gunsVector.end());
    // Names are relative to the pictures folder and carry no extension: "flags/flag_5" is looked
    // up as pictures/flags/flag_5.png under the content directory.
    for (const std::string& p : pictures)
        EXPECT_TRUE(std::filesystem::exists(std::string(FPS_CONTENT_DIR) + "/pictures/" + p + ".png")) << p;
}

TEST(TeamMatchLevelTest, ThePlayersKillScoresForTeamAAndShowsTheFeedAndPoints) {
    Match m(0);
    auto* bot = m.first<game::TDM_EnemyController>();
    ASSERT_NE(bot, nullptr);
    auto* zone = bot->gameObject()->getComponentInChildren<game::HitBox>();
    ASSERT_NE(zone, nullptr);
    // What the player's hitscan does: the shooter's index, then the damage.
    zone->myScript->hitBy = 1;
    // The shooter's index has to be in place before the damage, because the death this hit causes
    // is credited from it. Index 1 is the player's slot.
    zone->Damage(5000);
    m.world.step(ShippedLevel::kFrame);
    EXPECT_EQ(m.manager().TeamAKills, 1);
    EXPECT_EQ(m.manager().teamAplayersData[1].playerKills, 1);
    // The saved total was 3 when the match began, so one more kill makes 4.
    EXPECT_EQ(m.world.store().getInt("PlayerKills"), 4);
    EXPECT_EQ(m.world.findPath("TDMManager/Canvas/ScoreBar/TeamA/Kills")->getComponent<engine::Text>()->text(), "1");
    auto* feed = m.world.findObjectOfType<game::KillGuiHandler>();
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->killHolder[0]->activeSelf());
    EXPECT_EQ(feed->killBy[0]->text(), "Me");
    // The victim's name comes from team B's roster at the bot's own index, so this also checks
    // that the feed does not name somebody from team A.
    EXPECT_EQ(feed->killPerson[0]->text(), m.holder->TeamBNames[static_cast<std::size_t>(bot->companionID)]);
    engine::GameObject* points = m.world.findPath("TDMManager/Canvas/PointAdder/Points");
    EXPECT_TRUE(points->activeSelf());
    EXPECT_EQ(points->getComponent<engine::Text>()->text(), "50+");
}

TEST(TeamMatchLevelTest, ACompanionHitByATeamBBulletScoresForTeamBAndComesBackTenSecondsLater) {
    Match m(1);
    auto* mate = m.first<game::PlayerCompanionHandlerScript>();
    ASSERT_NE(mate, nullptr);
    // The id is copied before the hit because the companion's body is removed on death, and mate
    // must not be read after that.
    const int id = mate->companionID;
    auto* zone = mate->gameObject()->getComponentInChildren<game::HitBox>();
    // Names slot 2 of team B as the shooter. As with the player's hit, this comes before the
    // damage so that the kill lands in teamBplayersData[2].
    zone->RecordhitByEnemyID(2);
    zone->Damage(5000);
    m.world.step(ShippedLevel::kFrame);
    m.world.step(ShippedLevel::kFrame);
    EXPECT_EQ(m.manager().TeamBKills, 1);
    EXPECT_EQ(m.manager().teamBplayersData[2].playerKills, 1);
    EXPECT_EQ(m.manager().teamAplayersData[static_cast<std::size_t>(id)].playerDeaths, 1);
    EXPECT_EQ(m.world.store().getInt("PlayerKills"), 3) << "not the player's kill";
    // The sum runs on through all three counts without a reset. It works because the first two
    // must add nothing: 0, then 0, then 1 once the companion has returned.
    int withId = 0;
    for (auto* c : m.world.findObjectsOfType<game::PlayerCompanionHandlerScript>()) withId += c->companionID == id;
    EXPECT_EQ(withId, 0) << "the body is removed at once";
    m.world.advanceGameSeconds(9.9, ShippedLevel::kFrame);
    for (auto* c : m.world.findObjectsOfType<game::PlayerCompanionHandlerScript>()) withId += c->companionID == id;
    EXPECT_EQ(withId, 0);
    // Together with the 9.9 seconds above this makes 10.1, so the two checks close in on the
    // ten-second return from both sides.
    m.world.advanceGameSeconds(0.2, ShippedLevel::kFrame);
    for (auto* c : m.world.findObjectsOfType<game::PlayerCompanionHandlerScript>()) withId += c->companionID == id;
    EXPECT_EQ(withId, 1);
}

TEST(TeamMatchLevelTest, ThePlayerDiesWithoutADeadPlayerCopyAndComesBackFiveSecondsLater) {
    Match m(2);
    game::playercontroller* pc = m.player();
    ASSERT_NE(pc, nullptr);
    // Unlike a companion, the player is switched off and on again as the same object, so this
    // pointer and pc stay usable through death and return.
    engine::GameObject* body = pc->gameObject();
    // Writing the hit points directly kills the player without any shooter. Team B still gets its
    // point, but no member of team B may be credited, which the loop below checks.
    pc->hitpoints = -1;
    m.world.step(ShippedLevel::kFrame);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(m.manager().TeamBKills, 1);
    EXPECT_EQ(m.manager().teamAplayersData[1].playerDeaths, 1);
    for (auto& p : m.manager().teamBplayersData) EXPECT_EQ(p.playerKills, 0);
    m.world.advanceGameSeconds(4.9, ShippedLevel::kFrame);
    EXPECT_FALSE(body->activeSelf());
    // 4.9 and 0.2 seconds add up to 5.1, just past the five-second return.
    m.world.advanceGameSeconds(0.2, ShippedLevel::kFrame);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_GE(pc->hitpoints, 100);
    EXPECT_TRUE(m.atTeamA(body->position()));
    EXPECT_TRUE(m.world.findPath("LevelHUD/Canvas/Controls")->activeSelf()) << "the controls are back";
}

}  // namespace
