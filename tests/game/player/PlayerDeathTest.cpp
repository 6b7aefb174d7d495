// PlayerDeathTest.cpp -- every way the player dies in a shipped mission level ends at the mission-failed screen,
// through the dead-player body, with only the payout saved; in a team match the body neither opens it nor stays.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PlayarWaterDeathScript.h"
#include "game/hud/PlayerDyingHandlerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/playercontroller.h"
#include "game/world/BarrelExplotionHandlerScript.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiGun.h"
#include "tests/game/support/ShippedLevel.h"

namespace {

using game_test::ShippedLevel;
constexpr double kFrame = ShippedLevel::kFrame;
// The body's fall asks for the failed screen this long after the death (its clip event, game time).
constexpr double kFallSeconds = 1.25;

int countLines(const std::string& text) {
    int n = 0;
    for (const engine::LogLine& l : engine::log().lines()) n += l.text == text ? 1 : 0;
    return n;
}

// Everything saved, as key -> printed value, to compare a store before and after.
std::map<std::string, std::string> snapshot(const engine::SaveStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& e : store.entries())
        out[e.key] = std::to_string(static_cast<int>(e.kind)) + ":" + std::to_string(e.i) + "/" +
                     std::to_string(e.f) + "/" + e.s;
    return out;
}

struct Mission {
    ShippedLevel level;
    game::playercontroller* player = nullptr;
    game::GameManagerScript* hub = nullptr;

    bool start(int mode, int env, const char* scene) {
        if (!level.loadIn(mode, env, scene)) return false;
        level.world.advanceGameSeconds(0.5, kFrame);
        player = level.world.findObjectOfType<game::playercontroller>();
        hub = level.world.findObjectOfType<game::GameManagerScript>();
        return player && hub;
    }
    bool failedShown() {
        game::UIManagerScript* hud = game::UIManagerScript::Insatnce.get();
        return hud && hud->Screens.size() > 2 && hud->Screens[2] && hud->Screens[2]->activeInHierarchy();
    }
    bool playerAlive() { return level.world.findObjectOfType<game::playercontroller>() != nullptr; }
    // Plays frames until `done` holds or `limit` seconds of game time pass; the game time it took.
    double until(const std::function<bool()>& done, double limit) {
        const double t0 = level.world.clock().time();
        while (!done() && level.world.clock().time() - t0 < limit) level.world.step(kFrame);
        return level.world.clock().time() - t0;
    }
};

// How each cause kills the player of a mission that is already under way.
struct Cause {
    const char* name;
    // 0 mission, 2 free-for-all: both end at the failed screen.
    int mode;
    int env;
    const char* scene;
    std::function<void(Mission&)> kill;
};

// A soldier a few metres ahead with its gun turned up: the test is about what a death by enemy fire sets off,
// not about how long the level's own soldiers take.
void soldierAhead(Mission& m) {
    engine::World& w = m.level.world;
    engine::GameObject* p = m.player->gameObject();
    engine::Vec3 f = p->forward();
    f.y = 0;
    f = f.normalized();
    engine::GameObject* s =
        w.instantiate(*w.templates().get("SoldierAssault"), p->position() + f * 6, engine::Quat::lookRotation(f * -1));
    s->getComponent<platform::ai::AiBrain>()->levelId = 30;
    auto* gun = s->getComponentInChildren<platform::ai::AiGun>();
    ASSERT_NE(gun, nullptr);
    gun->damage = 400;
}

void fallFromHigh(Mission& m) {
    // A long fall costs air time x falldamage x 2; a wounded player does not survive 2.5 s of it.
    m.player->regen = 0;
    m.player->hitpoints = 30;
    engine::GameObject* p = m.player->gameObject();
    p->setPosition(p->position() + engine::Vec3{0, 70, 0});
}

// A wounded player shoots the fuel barrel beside them.
void barrelBeside(Mission& m) {
    m.player->regen = 0;
    m.player->hitpoints = 300;
    engine::World& w = m.level.world;
    engine::GameObject* p = m.player->gameObject();
    engine::Vec3 f = p->forward();
    f.y = 0;
    engine::GameObject* barrel =
        w.instantiate(*w.templates().get("ExplosiveBarrel"), p->position() + f.normalized() * 2, engine::Quat::identity());
    auto* script = barrel->getComponent<game::BarrelExplotionHandlerScript>();
    ASSERT_NE(script, nullptr);
    for (int i = 0; i < 3; ++i) script->DoDamageExplodeBarrel();
}

void intoTheWater(Mission& m) {
    auto* water = m.level.world.findObjectOfType<game::PlayarWaterDeathScript>();
    ASSERT_NE(water, nullptr) << "the docks have deadly water";
    engine::GameObject* p = m.player->gameObject();
    // Dropped in from above, as off the quay, into open water between two piers.
    p->setPosition(water->gameObject()->position() + engine::Vec3{18, 3, -3});
}

class DeathCauseTest : public ::testing::TestWithParam<Cause> {};

TEST_P(DeathCauseTest, OpensTheFailedScreenThroughTheFallingBodyAndSavesOnlyThePayout) {
    const Cause& cause = GetParam();
    Mission m;
    ASSERT_TRUE(m.start(cause.mode, cause.env, cause.scene));
    m.hub->totalKilledEnemies = 2;
    m.hub->totalHeadshot = 1;
    engine::SaveStore& store = m.level.world.store();
    store.setInt("haveCoins", 1000);
    // The daily bonus writes its first claim time once per fresh store, whatever happens in the level.
    store.setString("LastClaimed", m.level.world.wallClock().now().toText());
    const auto before = snapshot(store);

    cause.kill(m);
    const double toDeath = m.until([&] { return !m.playerAlive(); }, 30);
    ASSERT_FALSE(m.playerAlive()) << cause.name << " did not kill the player";
    EXPECT_EQ(countLines("Solo Die!"), 1);
    EXPECT_NE(m.level.world.findObjectOfType<game::PlayerDyingHandlerScript>(), nullptr) << "the body took over";
    EXPECT_FALSE(m.failedShown()) << "the body falls first";
    SCOPED_TRACE(std::string(cause.name) + ", dead after " + std::to_string(toDeath) + " s");

    const double toScreen = m.until([&] { return m.failedShown(); }, 5);
    ASSERT_TRUE(m.failedShown());
    EXPECT_NEAR(toScreen, kFallSeconds, 0.1);
    EXPECT_NEAR(m.level.world.clock().timeScale(), 0.00001f, 1e-7f) << "the failed screen holds the game";

    auto after = snapshot(store);
    EXPECT_EQ(store.getInt("haveCoins"), 1000 + 2 * 400 + 1 * 600);
    after.erase("haveCoins");
    auto expected = before;
    expected.erase("haveCoins");
    EXPECT_EQ(after, expected) << "a failed level saves the payout and nothing else";
    EXPECT_EQ(countLines("Solo Die!"), 1) << "one death, one body";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, DeathCauseTest,
    ::testing::Values(Cause{"DoPlayerDie", 0, 0, "EnvWarehouse", [](Mission& m) { m.hub->DoPlayerDie(); }},
                      Cause{"EnemyFire", 0, 0, "EnvWarehouse", soldierAhead},
                      Cause{"FallDamage", 0, 0, "EnvWarehouse", fallFromHigh},
                      Cause{"BarrelBlast", 0, 0, "EnvWarehouse", barrelBeside},
                      Cause{"DeadlyWater", 0, 4, "EnvDocks", intoTheWater},
                      Cause{"FreeForAllEnemyFire", 2, 1, "EnvCity", soldierAhead}),
    [](const ::testing::TestParamInfo<Cause>& i) { return std::string(i.param.name); });

// The barrel's blast hurts the player within its reach and only there; enemies take the weapon blast alone.
TEST(BarrelBlastTest, HurtsThePlayerOnlyWithinReach) {
    for (const float distance : {2.0f, 6.0f}) {
        Mission m;
        ASSERT_TRUE(m.start(0, 0, "EnvWarehouse"));
        m.player->regen = 0;
        const float before = m.player->hitpoints;
        engine::World& w = m.level.world;
        engine::GameObject* p = m.player->gameObject();
        engine::Vec3 f = p->forward();
        f.y = 0;
        engine::GameObject* barrel = w.instantiate(*w.templates().get("ExplosiveBarrel"),
                                                   p->position() + f.normalized() * distance, engine::Quat::identity());
        for (int i = 0; i < 3; ++i) barrel->getComponent<game::BarrelExplotionHandlerScript>()->DoDamageExplodeBarrel();
        w.step(kFrame);
        w.step(kFrame);
        if (distance < 4)
            EXPECT_NEAR(m.player->hitpoints, before - 500, 1) << distance << " m away";
        else
            EXPECT_EQ(m.player->hitpoints, before) << distance << " m away";
    }
}

TEST(DeathInTeamMatchTest, TheBodyFallsWithoutTheFailedScreenAndGoesAfterTheRespawn) {
    ShippedLevel level;
    ASSERT_TRUE(level.loadIn(1, 0, "EnvWarehouse"));
    engine::World& w = level.world;
    w.advanceGameSeconds(0.5, kFrame);
    auto* player = w.findObjectOfType<game::playercontroller>();
    ASSERT_NE(player, nullptr);
    engine::GameObject* playerObject = player->gameObject();
    player->hitpoints = -1;
    w.step(kFrame);
    EXPECT_FALSE(playerObject->activeSelf()) << "switched off to wait for its respawn";
    auto* body = w.findObjectOfType<game::PlayerDyingHandlerScript>();
    ASSERT_NE(body, nullptr);
    engine::Ref<engine::GameObject> bodyObject = body->gameObject();
    EXPECT_EQ(bodyObject->name().rfind("TDM_Deadplayer", 0), 0u) << bodyObject->name();

    w.advanceGameSeconds(3, kFrame);
    game::UIManagerScript* hud = game::UIManagerScript::Insatnce.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_GT(hud->Screens.size(), 2u);
    EXPECT_FALSE(hud->Screens[2]->activeInHierarchy()) << "a team match goes on";
    EXPECT_FALSE(hud->isGamePause);
    EXPECT_NE(bodyObject.get(), nullptr) << "still lying there while the player waits";
    w.advanceGameSeconds(3, kFrame);
    EXPECT_EQ(bodyObject.get(), nullptr) << "gone soon after the player is back (5 s)";
}

}  // namespace
