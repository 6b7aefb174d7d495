// AiTemplatesTest.cpp -- every soldier, companion and bot template loads with the parts the game relies on.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateLibrary.h"
#include "platform/ai/AiAimRotator.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiLayers.h"
#include "platform/ai/AiTargetTracker.h"
#include "tests/platform/ai/AiTestSupport.h"
#include "platform/ai/AiVoice.h"

namespace {

using platform::ai::AiBrain;
using platform::ai::AiSide;

// Checks that soldier content is wired up as the code expects, first on bare templates and then on
// copies placed by a scene. The parameterised test loads one template per case into a fresh world
// and inspects its components, layers and tags without stepping. The scene test loads
// AiArenaPatrol, compares the settings the scene gave its two soldiers, then runs the world to see
// that they act on them.
struct TemplateCase {
    const char* name;
    AiSide side;
};

class AiTemplatesTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(AiTemplatesTest, HasHitZonesMovementGunAndVoice) {
    engine::World world;
    aitest::prepareWorld(world);
    std::string error;
    engine::GameObject* t = world.templates().get(GetParam().name, &error);
    ASSERT_NE(t, nullptr) << error;

    // Parts that are used further on are asserted, since going on without them would dereference
    // null; the others are only expected, so one run reports whatever is missing.
    auto* brain = t->getComponent<AiBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->side, GetParam().side);
    EXPECT_NE(t->getComponent<platform::ai::AiTargetTracker>(), nullptr);
    EXPECT_NE(t->getComponent<platform::ai::AiAimRotator>(), nullptr);
    EXPECT_NE(t->getComponent<platform::ai::AiVoice>(), nullptr);
    EXPECT_NE(t->getComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_NE(t->getComponent<engine::CharacterController>(), nullptr);
    EXPECT_NE(t->getComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(t->layer(), platform::ai::kIgnoredByShotsLayer) << "the movement capsule must not catch shots";

    auto* gun = t->getComponentInChildren<platform::ai::AiGun>(true);
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->muzzle);
    // The muzzle must sit below the gun in the hierarchy so that it follows the gun as the soldier
    // aims.
    EXPECT_TRUE(gun->muzzle->isChildOf(gun->gameObject()));
    EXPECT_GT(gun->preferredMaxRange, gun->preferredMinRange);

    int heads = 0, bodies = 0;
    for (auto* c : t->getComponentsInChildren<engine::Collider>(true)) {
        const engine::GameObject* o = c->gameObject();
        // The search also returns colliders on the root, which has a layer of its own, checked
        // above. Only the child hit zones belong on the enemy layer.
        if (o == t) continue;
        EXPECT_EQ(o->layer(), platform::ai::kEnemyLayer) << o->name();
        heads += o->compareTag("Headshot") ? 1 : 0;
        bodies += o->compareTag("HitBox") ? 1 : 0;
    }
    // Exactly one head keeps headshots unambiguous, while a body may be split into two or more
    // zones, such as legs and torso. A collider with neither tag is not counted here, but its
    // layer is still checked.
    EXPECT_EQ(heads, 1);
    EXPECT_GE(bodies, 2);
    EXPECT_GE(t->getComponentsInChildren<engine::MeshRenderer>(true).size(), 4u);
}

// The last argument names a case after its template, so a failure reads as .../SoldierBoss instead
// of a number. GoogleTest needs these names to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, AiTemplatesTest,
                         ::testing::Values(TemplateCase{"SoldierPistol", AiSide::EnemySide},
                                           TemplateCase{"SoldierShotgun", AiSide::EnemySide},
                                           TemplateCase{"SoldierAssault", AiSide::EnemySide},
                                           TemplateCase{"SoldierBoss", AiSide::EnemySide},
                                           TemplateCase{"SoldierRifle", AiSide::EnemySide},
                                           TemplateCase{"Companion", AiSide::PlayerSide},
                                           TemplateCase{"TeamBBot", AiSide::EnemySide}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {

TEST(AiSceneTest, SceneDataSetsTheIdleBehaviourAndRouteOfTemplateCopies) {
    engine::World world;
    aitest::prepareWorld(world);
    std::string error;
    ASSERT_TRUE(aitest::loadArena(world, "AiArenaPatrol", &error)) << error;
    auto* patroller = world.findPath("Patroller")->getComponent<AiBrain>();
    auto* hunter = world.findPath("Hunter")->getComponent<AiBrain>();
    ASSERT_NE(patroller, nullptr);
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(patroller->idleBehaviour, platform::ai::AiIdleBehaviour::Patrol);
    // Asserted because the next line indexes the second point.
    ASSERT_EQ(patroller->patrolPoints.size(), 2u);
    EXPECT_EQ(patroller->patrolPoints[1].get(), world.findPath("RouteB"));
    EXPECT_EQ(hunter->idleBehaviour, platform::ai::AiIdleBehaviour::Search) << "the template's own";
    // Shrinks the patroller's awareness before the player appears, so that it keeps to its route
    // instead of joining the hunt.
    patroller->difficulty.awarenessRange = 1;

    engine::GameObject* player = aitest::makePlayer(world, {12, 0, -14});
    const float huntStart = engine::distance(hunter->gameObject()->position(), player->position());
    bool atA = false, atBAfterA = false;
    for (int f = 0; f < 60 * 20; ++f) {
        // Stepped by hand because the patroller may be near a route point only briefly, and a
        // check at the end would miss it.
        world.step(engine::kDefaultFrameTime);
        const engine::Vec3 p = patroller->gameObject()->position();
        atA = atA || engine::distance(p, world.findPath("RouteA")->position()) < 1.0f;
        // Needs A in this frame or an earlier one, so passing B first does not count; atA is
        // updated before it for that reason.
        atBAfterA = atBAfterA || (atA && engine::distance(p, world.findPath("RouteB")->position()) < 1.0f);
    }
    EXPECT_TRUE(atA);
    EXPECT_TRUE(atBAfterA);
    // The hunter must have closed more than 8 units: from a start of 20 it would have to end
    // nearer than 12.
    EXPECT_LT(engine::distance(hunter->gameObject()->position(), player->position()), huntStart - 8.0f);
}

}  // namespace
