// EnemyWrapperTest.cpp -- a soldier's wrapper: health by level, the floating bar, the gun drop, the coin burst.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Image.h"
#include "game/core/EnemyWrapperScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/tdm/HealthScript.h"

namespace {

// Puts one soldier in a small world and checks what his wrapper does over time: setting mission
// health, recording the bar's full amount, hiding the bar, freeing the gun and leaving coins. Each
// test builds its own WrapperLevel, which seeds the random source and installs a fresh holder
// carrying the level id. soldier() then makes the object, and the test fills in further fields
// before stepping the world. Time moves in frames of 1/60 s, so checks sit a little before and
// after each due moment instead of exactly on it.
constexpr double kFrame = 1.0 / 60.0;

struct WrapperLevel {
    engine::World world;
    game::MMStatsHolder* holder = nullptr;

    explicit WrapperLevel(int levelId, std::uint64_t seed = 1) {
        world.random().seed(seed);
        // Instance is static and outlives a single level. It is cleared before the component is
        // added, so the new holder is not taken for a second copy, which would remove itself.
        game::MMStatsHolder::Instance = nullptr;
        holder = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        holder->selectedLevelID = levelId;
        // Set by hand, so a soldier activated before the first step can already find the chosen
        // level.
        game::MMStatsHolder::Instance = holder;
    }
    struct Soldier {
        engine::GameObject* root;
        game::EnemyWrapperScript* wrapper;
        game::HealthScript* health;
    };
    Soldier soldier(bool solo, bool boss, float authored = 123) {
        auto* o = world.createObject("Soldier");
        // The object stays inactive while its components are added and their fields filled;
        // activation then sees the final health and flags, not the defaults.
        o->setActive(false);
        auto* hs = o->addComponent<game::HealthScript>();
        hs->health = authored;
        auto* w = o->addComponent<game::EnemyWrapperScript>();
        w->isSolo = solo;
        w->isBoss = boss;
        o->setActive(true);
        return {o, w, hs};
    }
    void advance(double s) { world.advanceGameSeconds(s, kFrame); }
};

// One row of the health table. The soldier rows fit 360 + 5 per level plus a roll of 0 to 9, so
// level 10 gives 410 to 419. The boss rows fit 2020 + 10 per level plus 0 to 19, so level 50 gives
// 2520 to 2539.
struct LevelCase {
    bool boss;
    int level;
    int lo, hi;  // inclusive
};

class WrapperHealthTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(WrapperHealthTest, MissionHealthFollowsTheLevel) {
    const LevelCase c = GetParam();
    // The seed is applied when the level is built, so each roll needs a new level. The bounds are
    // checked over 30 rolls; that both ends come up is not.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        WrapperLevel lvl(c.level, seed);
        auto s = lvl.soldier(true, c.boss);
        lvl.world.step(kFrame);
        EXPECT_GE(s.health->health, c.lo);
        EXPECT_LE(s.health->health, c.hi);
        // soldier() never assigns the handler, so this shows that the wrapper found the health
        // component on its own object.
        EXPECT_EQ(s.wrapper->playerHealthHandler.get(), s.health);
    }
}

// High levels leave the linear rise: soldiers at 89 and 100 share 600 to 749, and bosses at 299
// and 400 share 5000 to 5999. By the linear rule level 89 would start at 805.
INSTANTIATE_TEST_SUITE_P(Levels, WrapperHealthTest,
                         ::testing::Values(LevelCase{false, 0, 360, 369}, LevelCase{false, 10, 410, 419},
                                           LevelCase{false, 50, 610, 619}, LevelCase{false, 89, 600, 749},
                                           LevelCase{false, 100, 600, 749}, LevelCase{true, 0, 2020, 2039},
                                           LevelCase{true, 50, 2520, 2539}, LevelCase{true, 299, 5000, 5999},
                                           LevelCase{true, 400, 5000, 5999}));

TEST(EnemyWrapperTest, OutsideMissionTheAuthoredHealthStaysAndTheBarFillsFromIt) {
    // At level 100 a mission soldier would get 600 to 749, so an unchanged 123 proves that the
    // level was ignored.
    WrapperLevel lvl(100);
    auto s = lvl.soldier(false, false, 123);
    lvl.advance(1.4);
    EXPECT_EQ(s.health->health, 123);
    EXPECT_EQ(s.wrapper->maxAmount, 100) << "recorded only 1.5 s after start";
    // This brings the clock to 1.6 s, past the recording at 1.5 s; until then maxAmount keeps its
    // starting 100.
    lvl.advance(0.2);
    EXPECT_EQ(s.wrapper->maxAmount, 123);
    EXPECT_EQ(s.wrapper->currentHealth, 123);
}

// Each showing books its own hide and a later one does not cancel it. Hits at 0 s and 1 s hide the
// bar at 2 s and 3 s, so it is still up at 1.95 s and gone at 2.05 s.
TEST(EnemyWrapperTest, BarHidesTwoSecondsAfterEachShowing) {
    WrapperLevel lvl(0);
    auto s = lvl.soldier(false, false);
    auto* bar = lvl.world.createObject("Bar", s.root);
    bar->setActive(false);
    s.wrapper->HBCanvas = bar;
    s.wrapper->EnablingPlayerHBCanvas();
    EXPECT_TRUE(bar->activeSelf());
    lvl.advance(1.0);
    s.wrapper->EnablingPlayerHBCanvas();
    lvl.advance(0.95);
    EXPECT_TRUE(bar->activeSelf());
    lvl.advance(0.1);
    EXPECT_FALSE(bar->activeSelf()) << "the first hit's hide comes due";
    lvl.advance(0.5);
    EXPECT_FALSE(bar->activeSelf());
    s.wrapper->EnablingPlayerHBCanvas();  // at 2.55 s
    // The clock is now at 3.05 s, only half a second after the last showing.
    lvl.advance(0.5);
    EXPECT_FALSE(bar->activeSelf()) << "the second hit's hide, due at 3 s, hides the newer showing too";
}

TEST(EnemyWrapperTest, BarFillFollowsHealthAndHidesAtZero) {
    WrapperLevel lvl(0);
    auto s = lvl.soldier(false, false, 200);
    auto* bar = lvl.world.createObject("Bar", s.root);
    auto* fill = lvl.world.createObject("Fill", bar)->addComponent<engine::Image>();
    s.wrapper->HBCanvas = bar;
    s.wrapper->hBar = fill;
    // The full amount has to be recorded first. After 1.6 s it is 200, so health 50 gives 50 / 200
    // = 0.25; measured against the starting 100 the same health would give 0.5.
    lvl.advance(1.6);
    s.health->health = 50;
    lvl.world.step(kFrame);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    bar->setActive(false);
    // Health 100 would move the fill to 0.5 if the hidden bar were still updated.
    s.health->health = 100;
    lvl.world.step(kFrame);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f) << "a hidden bar is not updated";
    // The bar must be showing again, or the hiding at zero health could not be seen.
    bar->setActive(true);
    s.health->health = -5;
    lvl.world.step(kFrame);
    EXPECT_FALSE(bar->activeSelf());
}

TEST(EnemyWrapperTest, DropEnemyGunDetachesFreesAndRemovesTheGun) {
    WrapperLevel lvl(0);
    auto s = lvl.soldier(false, false);
    auto* body = lvl.world.createObject("Body", s.root);
    auto* limb = lvl.world.createObject("Limb", body);
    auto* gun = lvl.world.createObject("Gun", s.root);
    auto* barrel = lvl.world.createObject("Barrel", gun);
    // Children get the layer too, so the check after the drop covers both whole trees and not just
    // their roots.
    for (auto* o : {body, limb, gun, barrel}) o->setLayer(14);
    auto* rb = gun->addComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    s.wrapper->Enemy = body;
    s.wrapper->enemyWeapon = gun;
    // The reference turns empty when the gun is destroyed, while the raw pointer would dangle, so
    // the later checks go through it.
    engine::Ref<engine::GameObject> gunRef(gun);

    s.wrapper->DropEnemyGun();
    EXPECT_FALSE(rb->isKinematic);
    // Being detached is what lets the gun survive the destruction of the soldier's root further
    // down.
    EXPECT_EQ(gun->parent(), nullptr);
    for (auto* o : {body, limb, gun, barrel}) EXPECT_EQ(o->layer(), 0) << o->name();
    lvl.advance(4.9);
    EXPECT_TRUE(gunRef);
    // The gun outlives a soldier removed before it.
    lvl.world.destroy(s.root);
    // 5.1 s have passed since the drop. The gun was there at 4.9 s, so its removal falls between
    // the two, with its soldier already gone.
    lvl.advance(0.2);
    EXPECT_FALSE(gunRef);
}

TEST(EnemyWrapperTest, RemovalLeavesACoinBurstAtItsPoint) {
    WrapperLevel lvl(0);
    auto s = lvl.soldier(false, false);
    auto burst = std::make_unique<engine::GameObject>("CoinBurst");
    // The library takes ownership of the template and hands back a plain pointer. The key differs
    // from the object's name, and the search below goes by the name.
    engine::GameObject* burstTpl = lvl.world.templates().add("TestCoinBurst", std::move(burst));
    auto* point = lvl.world.createObject("CoinPoint", s.root);
    point->setPosition({1, 2, 3});
    s.wrapper->coinExplosion = burstTpl;
    s.wrapper->coinSpawnPoint = point;
    // One frame lets the soldier start before he is taken away.
    lvl.world.step(kFrame);
    // Switching the soldier off is enough to set off the burst; he need not be destroyed.
    s.root->setActive(false);
    engine::GameObject* found = nullptr;
    lvl.world.forEachObject([&](engine::GameObject& o) {
        if (o.name() == "CoinBurst") found = &o;
    });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->position(), (engine::Vec3{1, 2, 3}));
}

// The first pass swaps the scene under a living soldier and then tears the world down; the second
// tears it down at once. Nothing is compared: the test passes if both teardowns finish without a
// crash.
TEST(EnemyWrapperTest, SceneChangeAndShutdownWithALiveSoldierAreSafe) {
    for (int shutdown = 0; shutdown < 2; ++shutdown) {
        auto lvl = std::make_unique<WrapperLevel>(0);
        auto s = lvl->soldier(false, false);
        auto burst = std::make_unique<engine::GameObject>("CoinBurst");
        s.wrapper->coinExplosion = lvl->world.templates().add("TestCoinBurst", std::move(burst));
        s.wrapper->coinSpawnPoint = lvl->world.createObject("CoinPoint", s.root);
        lvl->world.step(kFrame);
        if (!shutdown) {
            lvl->world.replaceScene({});
            lvl->world.step(kFrame);
        }
        // Destroys the world inside the loop, while the soldier and his coin template still exist
        // in the shutdown pass.
        lvl.reset();
    }
    SUCCEED();
}

// Taking a soldier away normally leaves coins, but a scene change takes him away too, and a burst
// made then would land in the next scene. The stored template is not among the visited objects, or
// the count could not be 0.
TEST(EnemyWrapperTest, ASceneChangeWithALiveSoldierLeavesNoCoinBurstInTheNextScene) {
    WrapperLevel lvl(0);
    auto s = lvl.soldier(false, false);
    auto burst = std::make_unique<engine::GameObject>("CoinBurst");
    s.wrapper->coinExplosion = lvl.world.templates().add("TestCoinBurst", std::move(burst));
    s.wrapper->coinSpawnPoint = lvl.world.createObject("CoinPoint", s.root);
    lvl.world.step(kFrame);
    lvl.world.replaceScene({});
    lvl.world.step(kFrame);
    int bursts = 0;
    lvl.world.forEachObject([&](engine::GameObject& o) { bursts += o.name() == "CoinBurst"; });
    EXPECT_EQ(bursts, 0);
}

}  // namespace
