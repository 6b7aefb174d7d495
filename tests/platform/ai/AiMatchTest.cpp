// AiMatchTest.cpp -- whole fights: a bots-only team match, cover use, and replaying a fight from its seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavigationSystem.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiCoverPoint.h"
#include "platform/ai/AiDirector.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiTargetTracker.h"
#include "tests/platform/ai/AiTestSupport.h"

namespace {

using aitest::AiTestHealth;
using engine::Vec3;
using platform::ai::AiBrain;

// Forwards a zone's "Damage" to the character's health; stands in for the game's hit box.
class AiTestZoneRelay : public engine::Component {
    FPS_COMPONENT(AiTestZoneRelay, engine::Component)
  public:
    void Damage(float amount) {
        if (auto* h = gameObject()->getComponentInParent<AiTestHealth>()) h->Damage(amount);
    }
    void RecordhitByEnemyID(int id) {
        if (auto* h = gameObject()->getComponentInParent<AiTestHealth>()) h->RecordhitByEnemyID(id);
    }
};
void AiTestZoneRelay::reflect(engine::TypeBuilder<AiTestZoneRelay>& t) {
    t.op("Damage", &AiTestZoneRelay::Damage).op("RecordhitByEnemyID", &AiTestZoneRelay::RecordhitByEnemyID);
}
FPS_REGISTER(AiTestZoneRelay)

AiBrain* addMember(engine::World& world, const std::string& templ, Vec3 at, float yaw, int index) {
    engine::GameObject* o = aitest::spawn(world, templ, at, yaw);
    o->setName(templ + std::to_string(index));
    o->addComponent<AiTestHealth>()->health = 100;
    auto* b = o->getComponent<AiBrain>();
    b->gun()->shooter = {true, index, false, 0};
    for (const char* zone : {"Legs", "Torso", "Head"}) o->find(zone)->addComponent<AiTestZoneRelay>();
    return b;
}

// Two teams of four at the two ends; each member carries a test health that kills its brain at 0.
void startMatch(engine::World& world) {
    for (int i = 0; i < 4; ++i) {
        const float x = -9.0f + 6.0f * static_cast<float>(i);
        addMember(world, "Companion", {x, 0, -20}, 0, i);
        addMember(world, "TeamBBot", {x, 0, 20}, 180, i);
    }
}

class AiMatchTest : public aitest::ArenaFixture {
  protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        loadArena("AiArenaMatch");
        ASSERT_NE(world.system<engine::NavigationSystem>().navMesh(), nullptr);
    }
};

TEST_F(AiMatchTest, BotsOnlyMatchProducesKillsOnBothSides) {
    startMatch(world);
    double firstKillBothSides = -1;
    for (int i = 0; i < 60 * 180 && firstKillBothSides < 0; ++i) {
        world.step(kFrame);
        if (AiTestHealth::kills[0] > 0 && AiTestHealth::kills[1] > 0)
            firstKillBothSides = world.clock().time();
    }
    EXPECT_GT(AiTestHealth::kills[0], 0);
    EXPECT_GT(AiTestHealth::kills[1], 0);
    EXPECT_GE(firstKillBothSides, 0) << "both teams scored within three minutes";
    // Every kill was recorded with the shooter index its bullets carried (each member's own roster index).
    for (const std::string& d : AiTestHealth::deaths) {
        const auto by = d.find(" by ");
        ASSERT_NE(by, std::string::npos) << d;
        const int shooter = std::stoi(d.substr(by + 4));
        EXPECT_GE(shooter, 0) << d;
        EXPECT_LE(shooter, 3) << d;
    }
    // The dead are removed a few seconds after their death.
    std::vector<engine::Ref<engine::GameObject>> dead;
    for (auto* b : world.findObjectsOfType<AiBrain>())
        if (b->isDead()) dead.emplace_back(b->gameObject());
    ASSERT_FALSE(dead.empty());
    run(4.5);
    for (auto& d : dead) EXPECT_FALSE(d);
    std::printf("first kills on both sides after %.1f s of game time; kills %d / %d\n", firstKillBothSides,
                AiTestHealth::kills[0], AiTestHealth::kills[1]);
}

TEST(AiMatchReplayTest, SameSeedReplaysTheSameFight) {
    auto play = [] {
        engine::World w;
        aitest::prepareWorld(w);
        std::string error;
        EXPECT_TRUE(aitest::loadArena(w, "AiArenaMatch", &error)) << error;
        startMatch(w);
        w.advanceGameSeconds(60, engine::kDefaultFrameTime);
        return AiTestHealth::deaths;
    };
    const std::vector<std::string> first = play();
    const std::vector<std::string> second = play();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(AiMatchTest, SoldierTakesTheAuthoredCoverThatSheltersItAndHoldsFireThereWhenTold) {
    // The enemy is to the north; of the two points at the west wall only the south one is sheltered from it.
    makePlayer({-14, 0, 12});
    AiBrain* b = spawn("TeamBBot", {-6, 0, -9}, 0)->getComponent<AiBrain>();
    bool tookCover = false;
    for (int i = 0; i < 60 * 15 && !tookCover; ++i) {
        world.step(kFrame);
        tookCover = b->isInCover();
    }
    ASSERT_TRUE(tookCover);
    auto* south = world.findPath("CoverWestSouth")->getComponent<platform::ai::AiCoverPoint>();
    auto* north = world.findPath("CoverWestNorth")->getComponent<platform::ai::AiCoverPoint>();
    EXPECT_EQ(south->occupant.get(), b);
    EXPECT_EQ(north->occupant.get(), nullptr);
    EXPECT_LT(engine::distance(b->gameObject()->position(), south->gameObject()->position()), 0.8f);

    b->setCanFireFromCover(false);
    run(0.1);
    const auto shots = b->gun()->shotsFired();
    run(2.0);
    ASSERT_TRUE(b->isInCover());
    EXPECT_EQ(b->gun()->shotsFired(), shots) << "told not to fire from cover";
    b->setCanFireFromCover(true);
    run(2.0);
    EXPECT_GT(b->gun()->shotsFired(), shots) << "peeks over the low wall and fires again";
}

TEST_F(AiMatchTest, WithoutAuthoredPointsASoldierFindsCoverBehindAFixedObstacle) {
    for (auto* c : world.findObjectsOfType<platform::ai::AiCoverPoint>()) c->setEnabled(false);
    // Open ground between the bot and its enemy, the pillar (x -1..1, z -1..1) off to the side.
    makePlayer({-1, 0, 14});
    AiBrain* b = spawn("TeamBBot", {3, 0, -4}, 0)->getComponent<AiBrain>();
    b->coverRetry = 1.0f;
    bool tookCover = false;
    for (int i = 0; i < 60 * 20 && !tookCover; ++i) {
        world.step(kFrame);
        tookCover = b->isInCover();
    }
    ASSERT_TRUE(tookCover);
    const Vec3 at = b->gameObject()->position();
    EXPECT_LT(at.z, -1.0f) << "on the far side of the pillar from the enemy";
    EXPECT_LT(std::abs(at.x), 2.5f);
}

}  // namespace
