// DestructiblesTest.cpp -- barrels, blasts, crates, explosive props, lamps, the wreck's push, tracers and the
// shooter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/raycastfire.h"
#include "game/world/BarrelExplotionHandlerScript.h"
#include "game/world/DestroyedCarEffectScript.h"
#include "game/world/ObjToExplodeScript.h"
#include "game/world/ShootScript.h"
#include "game/world/TracerScript.h"
#include "game/world/breakablelight.h"
#include "game/world/crate.h"
#include "game/world/explosionForce.h"
#include "game/world/explosive.h"
#include "platform/input/InputLayer.h"

namespace game_world_test {

// Stands in for a soldier's health: it only sums what "Damage" brings.
class BlastVictim : public engine::Component {
    FPS_COMPONENT(BlastVictim, engine::Component)
  public:
    float taken = 0;
    // Kept apart from the sum so that a test can tell two blows of 150 from a single one of 300.
    int hits = 0;
    void Damage(float amount) {
        taken += amount;
        ++hits;
    }
};

// Damage is registered under its string name because senders reach it by message name, not through
// this type.
void BlastVictim::reflect(engine::TypeBuilder<BlastVictim>& t) {
    t.field("taken", &BlastVictim::taken).op("Damage", &BlastVictim::Damage);
}
FPS_REGISTER(BlastVictim)

}  // namespace game_world_test

namespace {

using game_world_test::BlastVictim;

constexpr double kFrame = engine::kDefaultFrameTime;

class DestructiblesTest : public ::testing::Test {
  protected:
    // Puts back everything that outlives a single world: the log, whose lines the tests count, and
    // the two static Instances. The content folder has to be set before templ can load a template,
    // and the fixed seed makes every run draw the same random numbers.
    void SetUp() override {
        engine::log().clear();
        game::GameManagerScript::Instance = nullptr;
        game::UIManagerScript::Insatnce = nullptr;
        world.setContentDir(FPS_CONTENT_DIR);
        world.random().seed(7);
        // One physics step lasts as long as one frame, so a count of frames is also a count of
        // physics steps.
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
        // Without gravity a body moves only when something pushes it, so the tests can read any
        // speed as the effect of a blast.
        world.system<engine::PhysicsWorld>().setGravity({0, 0, 0});
    }
    // Runs while the world member still exists, so neither static is left pointing into a world
    // that is about to be destroyed.
    void TearDown() override {
        game::GameManagerScript::Instance = nullptr;
        game::UIManagerScript::Insatnce = nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    void sync() { world.system<engine::PhysicsWorld>().syncTransforms(); }
    // Looks a template up by name and, if that fails, reports the library's own error text. The
    // result is the shared template itself, so tests pass it to instantiate or hand it to a script
    // as the thing to spawn.
    engine::GameObject* templ(const std::string& name) {
        std::string error;
        engine::GameObject* t = world.templates().get(name, &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
    // A loose body (optionally on the enemy layer with a health stand-in on its parent).
    engine::GameObject* body(const engine::Vec3& at, int layer = 0, BlastVictim** victim = nullptr) {
        auto* root = world.createObject("Body");
        root->setPosition(at);
        if (victim) *victim = root->addComponent<BlastVictim>();
        // The collider and rigidbody sit on a child while the victim sits on the root, so damage
        // counts only if it climbs from the collider that was hit to its ancestors.
        auto* part = world.createObject("Part", root);
        part->setLayer(layer);
        part->addComponent<engine::SphereCollider>()->radius = 0.25f;
        part->addComponent<engine::Rigidbody>();
        // Brings the physics world up to date with the new transforms, so a blast or bullet in the
        // next frame finds the body where it was placed.
        sync();
        return part;
    }
    // The component comes back before it has started, since the blast goes off in the next frame.
    // Callers use that gap to set its rotation, wait time or sounds.
    game::explosionForce* blast(const engine::Vec3& at) {
        auto* o = world.createObject("Blast");
        o->setPosition(at);
        return o->addComponent<game::explosionForce>();
    }
    // Counts active objects whose name begins with the prefix, which also catches copies that
    // carry a longer name. Inactive ones are left out, so a switched-off original such as
    // "Remains" does not count beside its copy.
    int count(const std::string& prefix) const {
        int n = 0;
        world.forEachObject([&](engine::GameObject& o) {
            if (o.activeInHierarchy() && o.name().rfind(prefix, 0) == 0) ++n;
        });
        return n;
    }
    // Searches everything recorded since the record was last cleared, so it tells that a clip was
    // played, not when or how often.
    bool played(const std::string& clip) {
        for (const auto& r : world.system<engine::AudioSystem>().record())
            if (r.clip == clip) return true;
        return false;
    }
    // Compares the whole text of a line, so a message with anything added to it is not counted.
    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : engine::log().lines()) n += l.text == text ? 1 : 0;
        return n;
    }
    engine::World world;
};

// ---- blasts
// ------------------------------------------------------------------------------------------------------

struct BlastCase {
    // Measured along x from the blast to the centre of the body's sphere, whose surface is 0.25
    // nearer: at 4.6 the closest point is 4.35 away.
    float distance;
    int layer;
    bool damaged;
    bool pushed;
};

class BlastReachTest : public DestructiblesTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastReachTest, DamagesEnemiesAndPushesBodiesInsideTheRadiusOnly) {
    const BlastCase c = GetParam();
    BlastVictim* victim = nullptr;
    engine::GameObject* part = body({c.distance, 0, 0}, c.layer, &victim);
    blast({0, 0, 0});
    // The blast goes off in the first frame; the second gives a pushed body another physics step
    // in which to pick up speed.
    frames(2);
    EXPECT_FLOAT_EQ(victim->taken, c.damaged ? 150.0f : 0.0f);
    const engine::Vec3 v = part->getComponent<engine::Rigidbody>()->velocity();
    if (c.pushed) {
        EXPECT_GT(v.x, 0.1f) << "pushed away from the blast";
        EXPECT_GT(v.y, 0.0f) << "and lifted";
    } else {
        EXPECT_LT(v.length(), 1e-4f);
    }
    EXPECT_EQ(logged("On Enemy"), c.damaged ? 1 : 0);
}

// Distances 4.6 and 6 lie on either side of the edge of the blast. The pair at distance 2 differs
// only in layer: on 14 the body is damaged and pushed, on 0 it is only pushed, so the layer
// decides about damage but not about the push.
INSTANTIATE_TEST_SUITE_P(Reach, BlastReachTest,
                         ::testing::Values(BlastCase{2, 14, true, true}, BlastCase{4.6f, 14, true, true},
                                           BlastCase{6, 14, false, false}, BlastCase{2, 0, false, true},
                                           BlastCase{6, 0, false, false}));

TEST_F(DestructiblesTest, BlastHitsACharacterOncePerEnemyCollider) {
    BlastVictim* victim = nullptr;
    engine::GameObject* part = body({1, 0, 0}, 14, &victim);
    // Sits beside the first collider under the same root, so both lead to the same victim. Each
    // sends its own 150, which makes 2 hits and 300 in all; a blast that counted characters
    // instead of colliders would give 1 and 150.
    auto* second = world.createObject("Head", part->parent());
    second->setLayer(14);
    second->setLocalPosition({0, 0.6f, 0});
    second->addComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    sync();
    blast({0, 0, 0});
    frames(1);
    EXPECT_EQ(victim->hits, 2);
    EXPECT_FLOAT_EQ(victim->taken, 300);
}

TEST_F(DestructiblesTest, BlastTurnsToItsRotationAndRemovesItselfAfterWaitTime) {
    game::explosionForce* b = blast({0, 0, 0});
    b->myrotation = {0, 90, 0};
    b->waitTime = 2;
    // A Ref turns false once its object is destroyed, so it can be tested after the blast has
    // removed itself, when a plain pointer could not.
    engine::Ref<engine::GameObject> obj = b->gameObject();
    frames(1);
    EXPECT_NEAR(obj->eulerAngles().y, 90, 0.01);
    // One frame plus 1.9 s stays just under the wait time of 2 s, and the further 0.2 s goes past
    // it.
    world.advanceGameSeconds(1.9, kFrame);
    EXPECT_TRUE(obj);
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_FALSE(obj);
}

TEST_F(DestructiblesTest, BlastPlaysAnyEntryButTheFirstAndSwapsItThere) {
    const std::vector<std::string> names{"explosion", "blast_1", "blast_2"};
    std::vector<int> played(3, 0);
    // Each run has its own fixed seed, from 100 to 123, so the draws differ between runs but
    // repeat from one test run to the next. With 24 draws both allowed entries get their turn,
    // which the last two checks rely on.
    for (int run = 0; run < 24; ++run) {
        world.random().seed(100 + run);
        game::explosionForce* b = blast({0, -100, 0});
        // The source must not start by itself, as the record has to hold exactly one entry: the
        // one-shot of the blast.
        b->gameObject()->addComponent<engine::AudioSource>()->playOnAwake = false;
        // Every run fills a new list in the original order, so "explosion" is at index 0 again,
        // whatever was swapped before.
        for (const auto& n : names) b->explodeSounds.push_back(engine::AudioClipRef::named(n));
        world.system<engine::AudioSystem>().clearRecord();
        frames(1);
        const auto& record = world.system<engine::AudioSystem>().record();
        ASSERT_EQ(record.size(), 1u) << "run " << run;
        EXPECT_TRUE(record[0].oneShot);
        int index = -1;
        for (int i = 0; i < 3; ++i)
            if (names[static_cast<std::size_t>(i)] == record[0].clip) index = i;
        ASSERT_GE(index, 1) << record[0].clip;
        ++played[static_cast<std::size_t>(index)];
        EXPECT_EQ(b->explodeSounds[0].name(), record[0].clip) << "the played entry moves to the front";
        const float pitch = b->myaudio->pitch;
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.0f);
        // The blast is removed and a frame is run before the next one is made, so the next record
        // holds the sound of one blast only.
        world.destroy(b->gameObject());
        frames(1);
    }
    EXPECT_EQ(played[0], 0);
    EXPECT_GT(played[1], 0);
    EXPECT_GT(played[2], 0);
}

// With a single sound there is no entry after the first to choose. The blast logs an error for
// that, but the victim still takes its 150, so a badly filled sound list does not cost the blast
// its effect.
TEST_F(DestructiblesTest, BlastWithTooFewSoundsStillPushesAndDamages) {
    BlastVictim* victim = nullptr;
    body({1, 0, 0}, 14, &victim);
    game::explosionForce* b = blast({0, 0, 0});
    b->gameObject()->addComponent<engine::AudioSource>();
    b->explodeSounds.push_back(engine::AudioClipRef::named("explosion"));
    frames(1);
    EXPECT_FLOAT_EQ(victim->taken, 150);
    bool error = false;
    for (const auto& l : engine::log().lines()) error |= l.level == engine::LogLevel::Error;
    EXPECT_TRUE(error);
}

// ---- barrels
// -----------------------------------------------------------------------------------------------------

class BarrelTest : public DestructiblesTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Puts the gun and the barrel at the same height, 6 apart along z, with no inaccuracy, so
    // every shot hits. The base SetUp comes first because templ needs the content folder. The
    // closing frame lets the components start before the first shot.
    void SetUp() override {
        DestructiblesTest::SetUp();
        auto* rig = world.createObject("Rig");
        rig->setPosition({0, 1, 0});
        gun = rig->addComponent<game::raycastfire>();
        gun->inaccuracy = 0;
        barrel = world.createObject("Barrel");
        barrel->setTag("Barrel");
        barrel->setPosition({0, 1, 6});
        barrel->addComponent<engine::MeshRenderer>();
        collider = barrel->addComponent<engine::BoxCollider>();
        script = barrel->addComponent<game::BarrelExplotionHandlerScript>();
        script->explosion = templ("ExplosionBlast");
        sync();
        frames(1);
    }
    game::raycastfire* gun = nullptr;
    engine::GameObject* barrel = nullptr;
    engine::BoxCollider* collider = nullptr;
    game::BarrelExplotionHandlerScript* script = nullptr;
};

TEST_P(BarrelTest, SurvivesTwoBulletsAndBurstsOnTheThird) {
    script->isExplodable = GetParam();
    // The weapon's own damage does not matter to a barrel: every bullet takes 20.
    gun->damage = 5;
    // Health after each of the first two bullets: 50 - 20 = 30, then 30 - 20 = 10. The third would
    // take it below zero and bursts the barrel.
    const float left[] = {30, 10};
    for (float expected : left) {
        gun->fire();
        frames(1);
        EXPECT_FLOAT_EQ(script->health, expected);
        EXPECT_EQ(world.findObjectsOfType<game::explosionForce>().size(), 0u);
    }
    // No frame is run between this shot and the checks, so the blast has to be spawned within the
    // shot itself.
    gun->fire();
    EXPECT_EQ(logged("Applying Barrel Damage!"), 3);
    const auto blasts = world.findObjectsOfType<game::explosionForce>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT((blasts[0]->gameObject()->position() - engine::Vec3{0, 1, 6}).length(), 1e-4f);
    // An explodable barrel stays active and loses only its collider, while its pieces appear. The
    // other kind is switched off as a whole and leaves no pieces. Both spawn the same single
    // blast.
    if (GetParam()) {
        EXPECT_TRUE(barrel->activeSelf());
        EXPECT_FALSE(collider->enabled()) << "shattered: the pieces take over";
        EXPECT_GT(count("Barrel piece"), 0);
    } else {
        EXPECT_FALSE(barrel->activeSelf());
        EXPECT_EQ(count("Barrel piece"), 0);
    }
    frames(1);
    // Nothing is left to hit: a fourth bullet makes no second blast.
    gun->fire();
    EXPECT_EQ(world.findObjectsOfType<game::explosionForce>().size(), 1u);
}

// Bool() runs each barrel test twice, with isExplodable false and then true.
INSTANTIATE_TEST_SUITE_P(Explodable, BarrelTest, ::testing::Bool());

// ---- breakable props
// ---------------------------------------------------------------------------------------------

struct CrateCase {
    // Becomes part of the test's name, so it may hold only letters and digits, and each case needs
    // its own.
    const char* name;
    std::vector<float> hits;
    bool breaks;
};

class CrateBreakTest : public DestructiblesTest, public ::testing::WithParamInterface<CrateCase> {};

TEST_P(CrateBreakTest, BreaksOnTheFrameAfterTheTotalReaches100) {
    const CrateCase& c = GetParam();
    engine::GameObject* box =
        world.instantiate(*templ("Crate"), engine::Vec3{0, 0.5f, 0}, engine::Quat::identity());
    engine::Ref<engine::GameObject> ref = box;
    // A loose body 1.5 to the side of the crate, there to show whether the breaking crate pushes
    // what is near it.
    engine::GameObject* loose = body({1.5f, 0.5f, 0});
    frames(1);
    // All hits arrive without a frame between them. The crate only adds them up here and compares
    // the total in its next frame, which is why a total of 1600 in "Overkill" still leaves one
    // broken crate.
    for (float d : c.hits) box->sendMessage("Damage", d, engine::MessageScope::Upwards, false);
    EXPECT_TRUE(ref) << "nothing happens before the next frame";
    EXPECT_EQ(count("Broken"), 0);
    frames(1);
    EXPECT_EQ(static_cast<bool>(ref), !c.breaks);
    EXPECT_EQ(count("Broken"), c.breaks ? 1 : 0);
    // The push is a force: it shows once the next physics step has run.
    frames(5);
    EXPECT_EQ(loose->getComponent<engine::Rigidbody>()->velocity().length() > 0.1f, c.breaks);
    EXPECT_EQ(count("Broken"), c.breaks ? 1 : 0) << "one broken crate, however much damage came";
}

// The cases sit close to the limit: 30 + 30 + 40 = 100 breaks the crate, so reaching the limit is
// enough, while 50 + 49.5 = 99.5 does not.
INSTANTIATE_TEST_SUITE_P(Splits, CrateBreakTest,
                         ::testing::Values(CrateCase{"OneHit", {100}, true},
                                           CrateCase{"TwoHalves", {50, 50}, true},
                                           CrateCase{"ThreeBullets", {30, 30, 40}, true},
                                           CrateCase{"Overkill", {100, 500, 1000}, true},
                                           CrateCase{"JustShort", {50, 49.5f}, false}),
                         [](const ::testing::TestParamInfo<CrateCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(DestructiblesTest, CrateOnTheEnemyLayerBreaksFromOneBlast) {
    engine::GameObject* box =
        world.instantiate(*templ("Crate"), engine::Vec3{2, 0.5f, 0}, engine::Quat::identity());
    // Blasts damage only what is on this layer. Their 150 is more than the 100 a crate can take,
    // so one is enough.
    box->setLayer(14);
    engine::Ref<engine::GameObject> ref = box;
    sync();
    frames(1);
    blast({0, 0.5f, 0});
    // The blast lands while components start, before the frame step in which the crate checks itself.
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(count("Broken"), 1);
}

TEST_F(DestructiblesTest, ExplosiveLeavesRemainsAndABlast) {
    auto* remains = world.createObject("Remains");
    // Kept inactive so that count sees only the copy left by the explosive, which must be active
    // although its original is not.
    remains->setActive(false);
    auto* prop = world.createObject("Explosive");
    prop->setPosition({0, 0, 3});
    prop->setRotation(engine::Quat::euler(0, 45, 0));
    auto* e = prop->addComponent<game::explosive>();
    e->spawnobject = remains;
    e->explosion = templ("ExplosionBlast");
    engine::Ref<engine::GameObject> ref = prop;
    frames(1);
    e->Damage(60);
    frames(1);
    EXPECT_TRUE(ref);
    // 60 + 40 = 100 reaches the limit exactly; after the first 60 the prop had to be still there.
    e->Damage(40);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(count("Remains"), 1);
    const auto blasts = world.findObjectsOfType<game::explosionForce>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT((blasts[0]->gameObject()->position() - engine::Vec3{0, 0, 3}).length(), 1e-4f);
}

TEST_F(DestructiblesTest, LampGoesDarkAfter50Damage) {
    // Counts the lights that really shine. A light that is disabled, or sits on an inactive
    // object, counts as dark.
    auto lit = [&] {
        int n = 0;
        for (auto* l : world.findObjectsOfType<engine::Light>()) n += l->isActiveAndEnabled() ? 1 : 0;
        return n;
    };
    engine::GameObject* lamp =
        world.instantiate(*templ("BreakableLamp"), engine::Vec3{0, 0, 0}, engine::Quat::identity());
    engine::Ref<engine::GameObject> ref = lamp;
    frames(1);
    EXPECT_EQ(lit(), 1);
    // A shot at the bulb's head reaches the lamp through its ancestors.
    lamp->find("Head")->sendMessage("Damage", 30.0f, engine::MessageScope::Upwards, false);
    frames(1);
    EXPECT_TRUE(ref);
    // 30 + 20 = 50, just enough to break the lamp.
    lamp->find("Head")->sendMessage("Damage", 20.0f, engine::MessageScope::Upwards, false);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(count("Broken"), 1);
    EXPECT_EQ(lit(), 0);
    // The sound is looked for one frame after the break, once the broken lamp has had a frame of
    // its own.
    frames(1);
    EXPECT_TRUE(played("glass_break"));
}

// ---- wreck, companions, tracers, shooter
// ---------------------------------------------------------------------------

TEST_F(DestructiblesTest, WreckPushesLooseBodiesNearItsBombEachTimeItIsSwitchedOn) {
    engine::GameObject* nearBody = body({3, 0, 0});
    engine::GameObject* farBody = body({8, 0, 0});
    auto* wreck = world.createObject("Wreck");
    // The wreck acts as soon as it is switched on, so it stays off until its bomb point is set.
    wreck->setActive(false);
    auto* bombPoint = world.createObject("Bomb", wreck);
    auto* car = wreck->addComponent<game::DestroyedCarEffectScript>();
    car->bomb = bombPoint;
    wreck->setActive(true);
    frames(1);
    EXPECT_EQ(logged("Explode!"), 1);
    const float first = nearBody->getComponent<engine::Rigidbody>()->velocity().x;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(farBody->getComponent<engine::Rigidbody>()->velocity().length(), 1e-4f);
    wreck->setActive(false);
    wreck->setActive(true);
    frames(1);
    EXPECT_EQ(logged("Explode!"), 2);
    // Nothing slows the body to a stop in between, so the second push adds to the speed left by
    // the first.
    EXPECT_GT(nearBody->getComponent<engine::Rigidbody>()->velocity().x, first);
}

TEST_F(DestructiblesTest, CompanionsComeOnWithThePropEveryTime) {
    auto* prop = world.createObject("Prop");
    prop->setActive(false);
    auto* smoke = world.createObject("Smoke");
    smoke->setActive(false);
    auto* script = prop->addComponent<game::ObjToExplodeScript>();
    // The empty entry checks that a gap in the list does no harm when the prop is switched on.
    script->objToEnableOnStart = {smoke, nullptr};
    prop->setActive(true);
    EXPECT_TRUE(smoke->activeSelf());
    smoke->setActive(false);
    script->ExplodeObjMesh();
    EXPECT_FALSE(smoke->activeSelf()) << "the explosion operation does nothing";
    prop->setActive(false);
    prop->setActive(true);
    EXPECT_TRUE(smoke->activeSelf());
}

class TracerLifetimeTest : public DestructiblesTest, public ::testing::WithParamInterface<float> {};

TEST_P(TracerLifetimeTest, LivesDespawnTimeOfGameTime) {
    auto* o = world.createObject("Tracer");
    o->addComponent<game::TracerScript>()->despawnTime = GetParam();
    engine::Ref<engine::GameObject> ref = o;
    // Stops two frames short of the despawn time, and the next step ends one frame past it. At 60
    // frames a second, 0.05 s is 3 frames: the tracer must be there after 1 and gone after 4.
    world.advanceGameSeconds(GetParam() - 2 * kFrame, kFrame);
    EXPECT_TRUE(ref);
    world.advanceGameSeconds(3 * kFrame, kFrame);
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Times, TracerLifetimeTest, ::testing::Values(0.05f, 0.5f, 2.0f));

TEST_F(DestructiblesTest, TracerStretchesWithSlowMotion) {
    auto* o = world.createObject("Tracer");
    o->addComponent<game::TracerScript>()->despawnTime = 0.1f;
    engine::Ref<engine::GameObject> ref = o;
    world.clock().setTimeScale(0.05f);
    frames(60);
    EXPECT_TRUE(ref) << "a second of real time is only 0.05 s of game time";
    world.clock().setTimeScale(1);
    // Ten frames at full speed add about 0.17 s to the 0.05 s already spent, well past the 0.1 s
    // limit.
    frames(10);
    EXPECT_FALSE(ref);
}

TEST_F(DestructiblesTest, ShooterLaunchesOneTracerPerPressAlongItsRightAxis) {
    auto* bullet = world.createObject("Bullet");
    // The bullet that gets copied is itself a body in the world, so it is parked far below the
    // shooter.
    bullet->setPosition({0, -100, 0});
    bullet->addComponent<engine::SphereCollider>()->radius = 0.05f;
    auto* bulletBody = bullet->addComponent<engine::Rigidbody>();
    bulletBody->useGravity = false;
    bulletBody->isKinematic = true;
    auto* shooter = world.createObject("Shooter");
    // Turned by 90 degrees so that its right axis is not the world's x axis; a launch along a
    // fixed world direction would fail the speed check.
    shooter->setRotation(engine::Quat::euler(0, 90, 0));
    auto* muzzle = world.createObject("Muzzle");
    muzzle->setPosition({1, 2, 3});
    auto* s = shooter->addComponent<game::ShootScript>();
    s->tracer = bulletBody;
    s->tracerSpawnPoint = muzzle;
    s->tracerSpeed = 40;
    bulletBody->isKinematic = false;
    // Counts the launched copies: all bodies less the one they are copied from.
    auto bullets = [&] { return static_cast<int>(world.findObjectsOfType<engine::Rigidbody>().size()) - 1; };
    frames(1);
    auto& input = platform::InputLayer::of(world);
    input.press("Fire1");
    frames(1);
    ASSERT_EQ(bullets(), 1);
    frames(5);
    EXPECT_EQ(bullets(), 1) << "holding does not fire again";
    for (auto* b : world.findObjectsOfType<engine::Rigidbody>()) {
        if (b == bulletBody) continue;
        const engine::Vec3 v = b->velocity();
        const engine::Vec3 want = shooter->right() * 40.0f;
        EXPECT_LT((v - want).length(), 0.5f);
    }
    // The button has to be seen as up for a frame before the next press counts as a new one.
    input.release("Fire1");
    frames(1);
    input.press("Fire1");
    frames(1);
    EXPECT_EQ(bullets(), 2);
}

// ---- the shipped props, under gravity on a floor
// -------------------------------------------------------------------

class ShippedPropTest : public DestructiblesTest {
  protected:
    // Adds gravity and a floor to the base setup. The floor is 1 thick and centred at -0.5, so its
    // top lies at y = 0, the height the props and the settling checks start from.
    void SetUp() override {
        DestructiblesTest::SetUp();
        world.system<engine::PhysicsWorld>().setGravity({0, -9.81f, 0});
        auto* floor = world.createObject("Floor");
        floor->setPosition({0, -0.5f, 0});
        floor->addComponent<engine::BoxCollider>()->size = {60, 1, 60};
        sync();
    }
    // Every loose body ends up resting near the prop: no piece is flung across the level or through the
    // floor.
    void expectPiecesSettleNear(const engine::Vec3& at, float reach) {
        int pieces = 0;
        for (auto* b : world.findObjectsOfType<engine::Rigidbody>()) {
            ++pieces;
            const engine::Vec3 p = b->gameObject()->position();
            // Height is left out of the distance, so only sideways travel counts; the next check
            // deals with falling through the floor.
            EXPECT_LT((engine::Vec3{p.x, 0, p.z} - engine::Vec3{at.x, 0, at.z}).length(), reach)
                << b->gameObject()->path();
            EXPECT_GT(p.y, -0.2f) << b->gameObject()->path();
            EXPECT_LT(b->velocity().length(), 3.0f) << b->gameObject()->path();
        }
        // Without this, a prop that left no pieces at all would pass, as the loop would have
        // nothing to check.
        EXPECT_GT(pieces, 3);
    }
};

TEST_F(ShippedPropTest, BarrelBurstsIntoABlastAndPiecesThatSettle) {
    engine::GameObject* barrel =
        world.instantiate(*templ("ExplosiveBarrel"), engine::Vec3{0, 0.45f, 0}, engine::Quat::identity());
    frames(1);
    auto* script = barrel->getComponent<game::BarrelExplotionHandlerScript>();
    ASSERT_NE(script, nullptr);
    // Calls the damage step directly, without a gun; three times 20 uses up the health of 50.
    for (int i = 0; i < 3; ++i) script->DoDamageExplodeBarrel();
    frames(1);
    EXPECT_EQ(world.findObjectsOfType<game::explosionForce>().size(), 1u);
    world.advanceGameSeconds(2.5, kFrame);
    expectPiecesSettleNear({0, 0, 0}, 16);
    // 2.5 + 3 = 5.5 s in total, past the 5 s the blast lasts.
    world.advanceGameSeconds(3, kFrame);
    EXPECT_EQ(world.findObjectsOfType<game::explosionForce>().size(), 0u) << "the blast is gone after 5 s";
}

TEST_F(ShippedPropTest, CrateBreaksIntoPlanksThatSettleAndGoAway) {
    engine::GameObject* box =
        world.instantiate(*templ("Crate"), engine::Vec3{0, 0.5f, 0}, engine::Quat::identity());
    frames(1);
    box->sendMessage("Damage", 100.0f, engine::MessageScope::Upwards, false);
    // The crate breaks in the first frame, and the second gives the broken crate time to play its
    // sound.
    frames(2);
    EXPECT_TRUE(played("crate_break"));
    world.advanceGameSeconds(3, kFrame);
    expectPiecesSettleNear({0, 0, 0}, 6);
    // About 11 s after the break no rigidbody is left; the floor has only a collider, so it does
    // not disturb the count.
    world.advanceGameSeconds(8, kFrame);
    EXPECT_EQ(world.findObjectsOfType<engine::Rigidbody>().size(), 0u) << "the planks clear away";
}

}  // namespace
