// ProjectileTest.cpp -- the launched and thrown bodies of the weapons: shafts, hand grenades and fire bottles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"
#include "game/player/arrow.h"
#include "game/player/bottle.h"
#include "game/player/grenade.h"
#include "game/player/raycastfire.h"

namespace game_player_test {

// Records each damage amount in order of arrival, so a test can tell one hit of 75 from two and
// not merely see that something was hurt.
class ProjectileDummy : public engine::Component {
    FPS_COMPONENT(ProjectileDummy, engine::Component)
public:
    std::vector<float> hits;
    void Damage(float amount) { hits.push_back(amount); }
};

// The projectiles know nothing of this test type, so the registered name "Damage" is what lets a
// hit reach it.
void ProjectileDummy::reflect(engine::TypeBuilder<ProjectileDummy>& t) { t.op("Damage", &ProjectileDummy::Damage); }
FPS_REGISTER(ProjectileDummy)

class ProjectileBlastProbe : public engine::Component {
    FPS_COMPONENT(ProjectileBlastProbe, engine::Component)
public:
    // Static, so the count outlives the blast objects and needs no pointer to them. It is shared
    // by the tests of this program run, which is why SetUp() puts it back to 0.
    static inline int started = 0;
    void start() override { ++started; }
};

void ProjectileBlastProbe::reflect(engine::TypeBuilder<ProjectileBlastProbe>&) {}
FPS_REGISTER(ProjectileBlastProbe)

}  // namespace game_player_test

namespace {

using game_player_test::ProjectileBlastProbe;
using game_player_test::ProjectileDummy;

constexpr double kFrame = 1.0 / 64.0;

// Each test launches one body, advances game time and reads the outcome from two places: the
// amounts a ProjectileDummy collected and the number of blasts that started.
class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log().clear();
        ProjectileBlastProbe::started = 0;
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
        blast = world.createObject("BlastTemplate");
        // The template stays switched off so that its own probe does not start; a count of 1 then
        // means one blast was really placed.
        blast->setActive(false);
        blast->addComponent<ProjectileBlastProbe>();
    }
    // The box is centred on the given point. With the default depth of 0.5 a target at z = 10 has
    // its near face at 9.75, which is where a shaft should stop.
    ProjectileDummy* target(const engine::Vec3& at, int layer = 0, engine::Vec3 size = {2, 2, 0.5f}) {
        auto* o = world.createObject("Dummy");
        o->setLayer(layer);
        o->setPosition(at);
        o->addComponent<engine::BoxCollider>()->size = size;
        world.system<engine::PhysicsWorld>().syncTransforms();
        return o->addComponent<ProjectileDummy>();
    }
    // The shaft starts at the height of the targets and flies towards +z.
    game::arrow* shoot(float gravity) {
        auto* o = world.createObject("Arrow");
        o->setPosition({0, 1, 0});
        auto* a = o->addComponent<game::arrow>();
        a->gravity = gravity;
        a->speed = 40;
        a->damage = 75;
        a->stickTime = 2;
        return a;
    }
    void seconds(double s) { world.advanceGameSeconds(s, kFrame); }
    engine::World world;
    engine::GameObject* blast = nullptr;
};

TEST_F(ProjectileTest, ShaftHurtsOnceAndSticksInWhatItHitsThenGoes) {
    ProjectileDummy* dummy = target({0, 1, 10});
    game::arrow* a = shoot(0);
    // A Ref turns false once its object is destroyed, so it can still be asked at the end, when a
    // raw pointer would dangle.
    engine::Ref<engine::GameObject> shaft = a->gameObject();
    // The near face is 9.75 m away, which 40 m/s covers in about 0.24 s, so the hit falls well
    // inside this half second.
    seconds(0.5);
    ASSERT_EQ(dummy->hits.size(), 1u);
    EXPECT_FLOAT_EQ(dummy->hits[0], 75);
    EXPECT_TRUE(a->stuck);
    EXPECT_EQ(shaft->parent(), dummy->gameObject());
    EXPECT_NEAR(shaft->position().z, 9.75f, 0.05f);
    // Brings the total to 2.6 s, past the hit at 0.24 s plus the 2 s of stickTime.
    seconds(2.1);
    EXPECT_FALSE(shaft);
    EXPECT_EQ(dummy->hits.size(), 1u);
}

TEST_F(ProjectileTest, ShaftDropsOnItsWayAndPassesWhatShotsIgnore) {
    struct Case {
        float gravity;
        int layer;
        bool hurts;
    };
    // The face at z = 19.75 is reached after about 0.49 s, and the box spans y = 0 to 2. Gravity
    // 30 pulls the shaft down about 3.7 m, so it passes below; gravity 2 takes only about 0.24 m
    // and it still hits. The first case flies straight and is let through by the layer alone.
    for (const Case c : {Case{0, game::raycastfire::kIgnoredLayer, false}, Case{30, 0, false}, Case{2, 0, true}}) {
        // A world per case, so no shaft or dummy of the previous case can stand in the way or be
        // found by the search at the end.
        engine::World level;
        level.clock().setFixedDeltaTime(static_cast<float>(kFrame));
        auto* o = level.createObject("Dummy");
        o->setLayer(c.layer);
        o->setPosition({0, 1, 20});
        o->addComponent<engine::BoxCollider>()->size = {2, 2, 0.5f};
        level.system<engine::PhysicsWorld>().syncTransforms();
        auto* dummy = o->addComponent<ProjectileDummy>();
        auto* s = level.createObject("Arrow");
        s->setPosition({0, 1, 0});
        auto* a = s->addComponent<game::arrow>();
        a->gravity = c.gravity;
        a->speed = 40;
        a->lifetime = 3;
        level.advanceGameSeconds(1.0, kFrame);
        EXPECT_EQ(!dummy->hits.empty(), c.hurts) << c.gravity << " " << c.layer;
        if (!c.hurts) {
            EXPECT_FALSE(a->stuck);
        }
        // 3.5 s in all, past the lifetime of 3.
        level.advanceGameSeconds(2.5, kFrame);
        // Unstuck shafts are dropped at the end of their life; a stuck one waits out its own time.
        if (!c.hurts) {
            EXPECT_EQ(level.findObjectOfType<game::arrow>(), nullptr) << c.gravity;
        }
    }
}

TEST_F(ProjectileTest, GrenadeBecomesItsBlastWhenTheFuseRunsOut) {
    auto* o = world.createObject("Grenade");
    o->setPosition({0, 1, 0});
    auto* g = o->addComponent<game::grenade>();
    g->fuse = 1.5f;
    g->explosion = blast;
    engine::Ref<engine::GameObject> body = o;
    seconds(1.4);
    EXPECT_EQ(ProjectileBlastProbe::started, 0);
    EXPECT_TRUE(body);
    // 1.4 s and 1.6 s lie on either side of the 1.5 s fuse.
    seconds(0.2);
    EXPECT_EQ(ProjectileBlastProbe::started, 1);
    EXPECT_FALSE(body);
}

TEST_F(ProjectileTest, GrenadeBlowsOnlyOnceWhenSetOffEarly) {
    auto* o = world.createObject("Grenade");
    auto* g = o->addComponent<game::grenade>();
    g->explosion = blast;
    seconds(0.1);
    g->Explode();
    g->Explode();
    // Waits on, so that a fuse still running after the two calls would have time to add another
    // blast.
    seconds(3);
    EXPECT_EQ(ProjectileBlastProbe::started, 1);
}

TEST_F(ProjectileTest, BottleBreaksOnImpactAndBurnsWhatIsCloseOnce) {
    auto* floorObject = world.createObject("Floor");
    floorObject->setPosition({0, -0.5f, 0});
    floorObject->addComponent<engine::BoxCollider>()->size = {50, 1, 50};
    ProjectileDummy* near = target({1.5f, 0.5f, 0}, 0, {0.5f, 1, 0.5f});
    // Two colliders on one object burn it once.
    near->gameObject()->addComponent<engine::SphereCollider>()->radius = 0.3f;
    // The bottle lands near the origin with a radius of 3: the near dummy at 1.5 m is inside,
    // while this one's closest face, at x = 5.75, is not.
    ProjectileDummy* far = target({6, 0.5f, 0}, 0, {0.5f, 1, 0.5f});
    auto* o = world.createObject("Bottle");
    o->setPosition({0, 3, 0});
    o->addComponent<engine::SphereCollider>()->radius = 0.1f;
    // The body makes the bottle fall, and its collider gives it something to strike the floor
    // with.
    o->addComponent<engine::Rigidbody>();
    auto* b = o->addComponent<game::bottle>();
    b->explosion = blast;
    b->damage = 90;
    b->radius = 3;
    engine::Ref<engine::GameObject> glass = o;
    world.system<engine::PhysicsWorld>().syncTransforms();
    seconds(2);
    EXPECT_FALSE(glass);
    EXPECT_EQ(ProjectileBlastProbe::started, 1);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_FLOAT_EQ(near->hits[0], 90);
    EXPECT_TRUE(far->hits.empty());
}

TEST_F(ProjectileTest, BottleInTheAirBreaksAtTheEndOfItsLife) {
    // With no body, no collider and nothing around it, this bottle can break only through its
    // lifetime; 0.9 s and 1.1 s lie on either side of the 1 s set.
    auto* o = world.createObject("Bottle");
    o->setPosition({0, 50, 0});
    auto* b = o->addComponent<game::bottle>();
    b->explosion = blast;
    b->lifetime = 1;
    seconds(0.9);
    EXPECT_EQ(ProjectileBlastProbe::started, 0);
    seconds(0.2);
    EXPECT_EQ(ProjectileBlastProbe::started, 1);
}

}  // namespace
