// RaycastFireTest.cpp -- hitscan rays: headshot window, pellets, ignored layer, impacts, tracers, melee, aim test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/raycastfire.h"
#include "platform/effects/CombatText.h"

namespace game_player_test {

// A target that answers "Damage" like a soldier's health would.
class WeaponTestDummy : public engine::Component {
    FPS_COMPONENT(WeaponTestDummy, engine::Component)
public:
    // High enough to stay above zero in these tests: the eight-pellet volley, for one, takes 1000
    // + 7 * 50 = 1350.
    float health = 10000;
    std::vector<float> hits;
    void Damage(float amount) {
        health -= amount;
        hits.push_back(amount);
    }
};

// The gun has no knowledge of this type, so the registered names are the way in: "Damage" as the
// call and "health" as a readable field.
void WeaponTestDummy::reflect(engine::TypeBuilder<WeaponTestDummy>& t) {
    t.field("health", &WeaponTestDummy::health).op("Damage", &WeaponTestDummy::Damage);
}
FPS_REGISTER(WeaponTestDummy)

}  // namespace game_player_test

namespace {

using game_player_test::WeaponTestDummy;

constexpr double kFrame = 1.0 / 64.0;

// The gun sits on a rig at (0, 1, 0) and fires towards +z at boxes placed in its path. A test
// calls fire() or fireMelee() itself, or runs frames to let the aim test work, then reads the
// dummy, the hub and the objects left in the scene.
class RaycastFireTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log().clear();
        // These pointers are static and outlive the fixture, so they are cleared both before and
        // after each test; otherwise one test would meet the hub or HUD of another.
        game::GameManagerScript::Instance = nullptr;
        game::UIManagerScript::Insatnce = nullptr;
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
        // The hub is kept switched off: only its headshot and floating-number operations are under test.
        hubHolder = world.createObject("Hub");
        hubHolder->setActive(false);
        hub = hubHolder->addComponent<game::GameManagerScript>();
        game::GameManagerScript::Instance = hub;
        rig = world.createObject("Rig");
        rig->setPosition({0, 1, 0});
        gun = rig->addComponent<game::raycastfire>();
        gun->GM = hub;
        // With no spread the ray runs straight ahead, so the hit points can be checked to a
        // millimetre.
        gun->inaccuracy = 0;
    }
    void TearDown() override {
        game::GameManagerScript::Instance = nullptr;
        game::UIManagerScript::Insatnce = nullptr;
    }

    // Also points dummy at the new target, so dummy stands for the latest one made and must not be
    // read once that target is destroyed. At the default distance of 5 the near face lies at z =
    // 4.75.
    engine::GameObject* target(const std::string& tag, int layer = 0, float distance = 5) {
        auto* o = world.createObject("Target");
        o->setTag(tag);
        o->setLayer(layer);
        o->setPosition({0, 1, distance});
        o->addComponent<engine::BoxCollider>()->size = {2, 2, 0.5f};
        dummy = o->addComponent<WeaponTestDummy>();
        // The box was moved and sized outside a frame, so the physics world is brought up to date
        // by hand before a ray is cast.
        world.system<engine::PhysicsWorld>().syncTransforms();
        return o;
    }
    engine::GameObject* effectTemplate(const std::string& name) {
        auto* o = world.createObject(name);
        // Far below the line of fire, so a template is never what the ray meets.
        o->setPosition({0, -50, 0});
        return o;
    }
    // Looks for the name anywhere within a child's name, so a copy whose name had something added
    // to that of its template would still count.
    int childrenNamed(const engine::GameObject& o, const std::string& name) const {
        int n = 0;
        for (const auto& c : o.children()) n += c->name().find(name) != std::string::npos ? 1 : 0;
        return n;
    }
    // Takes off the template line, which is itself a LineRenderer. At least one must exist in the
    // world: with none, the unsigned 0 - 1 would wrap round to a huge number.
    std::size_t tracers() const { return world.findObjectsOfType<engine::LineRenderer>().size() - 1; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    bool logged(const std::string& line) const {
        for (const auto& l : engine::log().lines())
            if (l.text.find(line) != std::string::npos) return true;
        return false;
    }

    engine::World world;
    engine::GameObject* hubHolder = nullptr;
    game::GameManagerScript* hub = nullptr;
    engine::GameObject* rig = nullptr;
    game::raycastfire* gun = nullptr;
    WeaponTestDummy* dummy = nullptr;
};

TEST_F(RaycastFireTest, HeadshotCountsOncePerWindow) {
    target("Headshot");
    struct Step {
        double waitBefore;
        float damage;
        int headshots;
        std::size_t criticals;
    };
    // A second head hit inside 1.5 s is a plain hit; after the window closes the next one counts again.
    const std::vector<Step> steps{{0, 1000, 1, 1}, {0.5, 50, 1, 1}, {0.5, 50, 1, 1}, {0.6, 1000, 2, 2}};
    // The shots fall at 0, 0.5, 1.0 and 1.6 s. The window runs from the headshot that counted; if
    // the plain hits renewed it, the one at 1.0 s would keep it open until 2.5 s and the last shot
    // would not count.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        world.advanceGameSeconds(steps[i].waitBefore, kFrame);
        gun->fire();
        // Stops the test here if a shot missed, since back() on an empty list is undefined.
        ASSERT_EQ(dummy->hits.size(), i + 1);
        EXPECT_FLOAT_EQ(dummy->hits.back(), steps[i].damage) << "shot " << i;
        EXPECT_EQ(hub->totalHeadshot, steps[i].headshots) << "shot " << i;
        EXPECT_EQ(world.store().getInt("PlayerHeadshots"), steps[i].headshots) << "shot " << i;
        std::size_t criticals = 0;
        for (const auto& t : platform::CombatText::of(world).texts())
            criticals += t.style == platform::CombatTextStyle::Critical ? 1 : 0;
        // An upper bound only: the text of an earlier headshot may have gone by now, but a plain
        // hit must not have added a critical one.
        EXPECT_LE(criticals, steps[i].criticals) << "shot " << i;
        // The weapon's damage comes back after every ray; only the push stays raised.
        EXPECT_FLOAT_EQ(gun->damage, 50);
    }
    EXPECT_FLOAT_EQ(gun->force, game::raycastfire::kHeadshotForce);
}

TEST_F(RaycastFireTest, HeadshotAddsToTheSavedTotal) {
    world.store().setInt("PlayerHeadshots", 41);
    target("Headshot");
    gun->fire();
    // The saved figure carries on from the 41 already stored, whereas totalHeadshot in the tests
    // around this one counts from 0.
    EXPECT_EQ(world.store().getInt("PlayerHeadshots"), 42);
    EXPECT_TRUE(gun->isOneHS);
    // Just past the 1.5 s window, after which the flag must clear by itself.
    world.advanceGameSeconds(1.6, kFrame);
    EXPECT_FALSE(gun->isOneHS);
}

TEST_F(RaycastFireTest, EveryPelletIsItsOwnRay) {
    target("Headshot");
    auto* line = world.createObject("Tracer");
    line->addComponent<engine::LineRenderer>();
    gun->lineprefab = line;
    gun->projectilecount = 8;
    // Enough to scatter the pellets, yet over less than 5 m all eight still land on the 2 m wide
    // box.
    gun->inaccuracy = 0.05f;
    gun->fire();
    ASSERT_EQ(dummy->hits.size(), 8u);
    EXPECT_FLOAT_EQ(dummy->hits[0], 1000);
    // The first pellet opens the headshot window, so the other seven of the same volley are plain
    // hits of 50 although they strike the same head.
    for (std::size_t i = 1; i < dummy->hits.size(); ++i) EXPECT_FLOAT_EQ(dummy->hits[i], 50) << i;
    EXPECT_EQ(hub->totalHeadshot, 1);
    EXPECT_EQ(tracers(), 8u);
}

TEST_F(RaycastFireTest, PelletCountBelowOneFiresNothing) {
    target("Untagged");
    // Zero and a negative count must both leave the loop over the pellets without a single ray.
    for (int count : {0, -3}) {
        gun->projectilecount = count;
        gun->fire();
        EXPECT_TRUE(dummy->hits.empty()) << count;
    }
}

TEST_F(RaycastFireTest, IgnoredLayerAndMissesDoNothing) {
    auto* line = world.createObject("Tracer");
    line->addComponent<engine::LineRenderer>();
    gun->lineprefab = line;
    gun->impactnormal = effectTemplate("FxNormal");
    gun->fire();  // nothing in front yet
    EXPECT_EQ(tracers(), 0u);
    // The same box as in the other tests, which would be hit on layer 0; only its layer keeps the
    // ray from ending there.
    auto* o = target("Untagged", game::raycastfire::kIgnoredLayer);
    gun->fire();
    EXPECT_TRUE(dummy->hits.empty());
    EXPECT_EQ(tracers(), 0u);
    EXPECT_EQ(childrenNamed(*o, "FxNormal"), 0);
}

TEST_F(RaycastFireTest, MaskLeavesOutOtherLayers) {
    target("Untagged", 3);
    // All bits are set but the one for layer 3, so the ray would still see a target on another
    // layer.
    gun->mask = ~static_cast<int>(engine::layerBit(3));
    gun->fire();
    EXPECT_TRUE(dummy->hits.empty());
}

TEST_F(RaycastFireTest, ImpactEffectFollowsTheTag) {
    struct Case {
        const char* tag;
        const char* effect;  // null: none placed
    };
    const std::vector<Case> cases{
        {"Untagged", "FxNormal"}, {"concrete", "FxConcrete"}, {"nodecal", "FxNoDecal"}, {"metal", "FxMetal"},
        {"wood", "FxWood"},       {"water", "FxWater"},       {"glass", "FxGlass"},     {"flesh", "FxBlood"},
        {"HitBox", "FxBlood"},    {"Headshot", "FxBlood"},    {"DroneAI", nullptr},     {"Sky", nullptr},
    };
    // Each surface has a template with its own name, so a wrong choice shows up as a wrong name
    // and not just as a missing effect.
    gun->impactnormal = effectTemplate("FxNormal");
    gun->impactconcrete = effectTemplate("FxConcrete");
    gun->impactnodecal = effectTemplate("FxNoDecal");
    gun->impactmetal = effectTemplate("FxMetal");
    gun->impactwood = effectTemplate("FxWood");
    gun->impactwater = effectTemplate("FxWater");
    gun->impactglass = effectTemplate("FxGlass");
    gun->impactblood = effectTemplate("FxBlood");
    for (const auto& c : cases) {
        auto* o = target(c.tag);
        gun->fire();
        EXPECT_EQ(dummy->hits.size(), 1u) << c.tag;
        // Counts all children, while the check by name below counts one kind: together they rule
        // out a second effect of another sort.
        EXPECT_EQ(static_cast<int>(o->children().size()), c.effect ? 1 : 0) << c.tag;
        if (c.effect) {
            EXPECT_EQ(childrenNamed(*o, c.effect), 1) << c.tag;
            // Laid on the face the ray struck, which looks back at the rig.
            const engine::GameObject* fx = o->children().front().get();
            EXPECT_NEAR(fx->position().z, 4.75f, 1e-3f) << c.tag;
            // The struck face has the normal (0, 0, -1), and the effect is turned so that its up
            // axis follows it.
            EXPECT_NEAR(fx->up().z, -1.0f, 1e-3f) << c.tag;
        }
        world.destroy(o);
        // Lets the destruction go through before the next target takes the same place; two boxes
        // there would make it unclear which one was hit.
        frames(1);
        // One frame is far shorter than the 1.5 s headshot window, so the flag is cleared by hand
        // to keep the cases independent.
        gun->isOneHS = false;
    }
    // The drone case places no effect, so its log line is the only trace that its tag was
    // recognised.
    EXPECT_TRUE(logged("Drone AI"));
}

TEST_F(RaycastFireTest, TracerRunsFromTheMuzzleToTheHit) {
    target("Untagged");
    auto* line = world.createObject("Tracer");
    line->addComponent<engine::LineRenderer>();
    gun->lineprefab = line;
    auto* muzzle = world.createObject("Muzzle");
    // Off to the side of the rig, so a tracer that began at the ray's origin, x = 0, would be
    // noticed.
    muzzle->setPosition({0.3f, 0.8f, 0.5f});
    gun->currentmuzzle = muzzle;
    gun->fire();
    engine::LineRenderer* made = nullptr;
    for (auto* lr : world.findObjectsOfType<engine::LineRenderer>())
        if (lr->gameObject() != line) made = lr;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->positionCount(), 2);
    EXPECT_NEAR(made->points[0].x, 0.3f, 1e-4f);
    // The far end is the point the rig's ray struck on the near face, 5 - 0.25, and does not
    // depend on the muzzle.
    EXPECT_NEAR(made->points[1].z, 4.75f, 1e-3f);
}

TEST_F(RaycastFireTest, MeleeReachesThreeMetres) {
    struct Case {
        float distance;
        std::size_t hits;
    };
    // The near faces are at 1.75 and 5.75, one inside and one outside the three metres.
    for (const Case c : {Case{2, 1}, Case{6, 0}}) {
        auto* o = target("Untagged", 0, c.distance);
        gun->fireMelee();
        EXPECT_EQ(dummy->hits.size(), c.hits) << c.distance;
        if (c.hits) {
            EXPECT_FLOAT_EQ(dummy->hits[0], game::raycastfire::kMeleeDamage);
        }
        world.destroy(o);
        frames(1);
    }
}

TEST_F(RaycastFireTest, MeleeEffectIsBloodOnFleshOnly) {
    gun->impactblood = effectTemplate("FxBlood");
    gun->impactmelee = effectTemplate("FxMelee");
    // Both targets stand at 2, within reach, so the tag is all that differs between them.
    for (const auto& [tag, effect] : std::vector<std::pair<std::string, std::string>>{{"flesh", "FxBlood"},
                                                                                         {"wood", "FxMelee"}}) {
        auto* o = target(tag, 0, 2);
        gun->fireMelee();
        EXPECT_EQ(childrenNamed(*o, effect), 1) << tag;
        world.destroy(o);
        frames(1);
    }
}

class RaycastAimTest : public RaycastFireTest {
protected:
    void SetUp() override {
        // The base goes first because it clears the static HUD pointer; run afterwards, it would
        // wipe out the HUD set up here.
        RaycastFireTest::SetUp();
        auto* hudObject = world.createObject("HUD");
        hud = hudObject->addComponent<game::UIManagerScript>();
        marker = world.createObject("OnEnemyMarker");
        marker->setActive(false);
        hud->onEnemyCrossHair = {marker};
    }
    game::UIManagerScript* hud = nullptr;
    engine::GameObject* marker = nullptr;
};

// With isAutoFire on, the trigger follows what the ray meets: an enemy sets it, another object
// clears it, and empty space does neither.
TEST_F(RaycastAimTest, AutomaticFireFollowsTheEnemyLayer) {
    gun->isAutoFire = true;
    frames(1);
    EXPECT_FALSE(gun->startFire);
    auto* o = target("Untagged", game::raycastfire::kEnemyLayer);
    frames(1);
    EXPECT_TRUE(gun->startFire);
    EXPECT_TRUE(marker->activeSelf());
    // Nothing in front: the trigger is left as it was.
    o->setPosition({0, 1, 500});
    world.system<engine::PhysicsWorld>().syncTransforms();
    frames(1);
    EXPECT_TRUE(gun->startFire);
    // Back in reach but on an ordinary layer: the trigger is let go only because the ray now meets
    // something that is not an enemy.
    o->setPosition({0, 1, 5});
    o->setLayer(0);
    world.system<engine::PhysicsWorld>().syncTransforms();
    frames(1);
    EXPECT_FALSE(gun->startFire);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(RaycastAimTest, ManualCrossHairCountsBothEnemyLayers) {
    // The layer that shots pass through still counts as an enemy for the cross-hair, so aiming and
    // firing must not share one layer rule. Without isAutoFire the trigger stays down for none of
    // the three.
    for (int layer : {game::raycastfire::kEnemyLayer, game::raycastfire::kIgnoredLayer, 0}) {
        auto* o = target("Untagged", layer);
        frames(1);
        EXPECT_EQ(marker->activeSelf(), layer != 0) << layer;
        EXPECT_FALSE(gun->startFire) << layer;
        world.destroy(o);
        frames(1);
    }
}

TEST_F(RaycastAimTest, NoHudLeavesTheCrossHairAlone) {
    // Only the static pointer is cleared; the HUD object and its marker still exist, so the marker
    // can be checked. The frames must also run through without a HUD to call.
    game::UIManagerScript::Insatnce = nullptr;
    gun->isAutoFire = true;
    target("Untagged", game::raycastfire::kEnemyLayer);
    frames(2);
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
