// RenderTest.cpp -- the render model: main camera choice, viewport conversions, particle emission and
// lifetime, lines, lighting settings and loading renderers from scene files.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

// One camera to build for a case. The depth and the enabled flag go on the component, while active
// goes on the object that holds it, so a case can hide a camera in either way.
struct CameraSpec {
    const char* name;
    const char* tag;
    float depth;
    bool enabled;
    bool active;
};

// The expected camera is given by its object's name, so names must be unique within a case. The
// camera order matters too, because it is the order of creation.
struct MainCase {
    const char* label;
    std::vector<CameraSpec> cameras;
    const char* expected;  // "" for none
};

// The tag is weighed before the depth: B at depth 3 wins over A at -5 because B alone is tagged.
// Depth then decides among tagged cameras, so of 2, 1 and 4 the 1 wins. Untagged cameras go by
// creation order instead, which is why A at depth 1 is expected although B sits at 0.
TEST(RenderCamera, MainIsTheLowestTaggedEnabledCameraOrElseTheFirst) {
    for (const MainCase& c : {
             MainCase{"no cameras", {}, ""},
             MainCase{"untagged only: the first",
                      {{"A", "Untagged", 1, true, true}, {"B", "Untagged", 0, true, true}},
                      "A"},
             MainCase{"tagged wins over untagged",
                      {{"A", "Untagged", -5, true, true}, {"B", "MainCamera", 3, true, true}},
                      "B"},
             MainCase{"lowest depth among tagged",
                      {{"A", "MainCamera", 2, true, true},
                       {"B", "MainCamera", 1, true, true},
                       {"C", "MainCamera", 4, true, true}},
                      "B"},
             MainCase{"disabled tagged camera is skipped",
                      {{"A", "MainCamera", 0, false, true}, {"B", "Untagged", 0, true, true}},
                      "B"},
             MainCase{"inactive object is skipped", {{"A", "MainCamera", 0, true, false}}, ""},
         }) {
        // A new world for each case keeps cameras of earlier cases out of the choice, and it is
        // also the world that the call without an argument must pick up below.
        World world;
        for (const CameraSpec& s : c.cameras) {
            auto* o = world.createObject(s.name);
            o->setTag(s.tag);
            auto* cam = o->addComponent<Camera>();
            cam->depth = s.depth;
            cam->setEnabled(s.enabled);
            o->setActive(s.active);
        }
        Camera* main = Camera::main(world);
        // Having no main camera is a valid result, so null is turned into an empty name instead of
        // being dereferenced.
        EXPECT_EQ(main ? main->gameObject()->name() : std::string(), c.expected) << c.label;
        EXPECT_EQ(Camera::main(), main) << c.label;  // the current world
    }
}

TEST(RenderCamera, CamerasOfOtherWorldsAreIgnoredAndRemovedOnesForgotten) {
    World a;
    a.createObject("CamA")->addComponent<Camera>();
    {
        // The inner block makes this world die before the first one. Its camera is tagged and CamA
        // is not, so if the worlds shared one list, CamB would win for both of them.
        World b;
        auto* o = b.createObject("CamB");
        o->setTag("MainCamera");
        o->addComponent<Camera>();
        EXPECT_EQ(Camera::main(a)->gameObject()->name(), "CamA");
        EXPECT_EQ(Camera::main(b)->gameObject()->name(), "CamB");
    }
    EXPECT_EQ(Camera::main(a)->gameObject()->name(), "CamA");
    auto* weapon = a.createObject("Weapon")->addComponent<Camera>();
    weapon->depth = 1;
    auto all = Camera::allCameras(a);
    // The size must be asserted first, since back() on an empty vector is undefined.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.back(), weapon);
    a.destroy(weapon->gameObject());
    // The step gives the world a frame to carry out the destroy before the cameras are counted
    // again.
    a.step(0.01);
    EXPECT_EQ(Camera::allCameras(a).size(), 1u);
}

TEST(RenderCamera, ViewportPointsRoundTrip) {
    World world;
    auto* o = world.createObject("Cam");
    o->setPosition({1, 2, 3});
    o->setEulerAngles({10, 30, 0});
    auto* cam = o->addComponent<Camera>();
    // Both projections run on the same moved and turned camera. In a viewport point, x and y are
    // fractions of the view and z is the distance from the camera, so z is up to 20 here and gets
    // a wider tolerance than x and y.
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vec3 v : {Vec3{0.5f, 0.5f, 10}, Vec3{0, 0, 5}, Vec3{1, 0.25f, 20}}) {
            const Vec3 back = cam->worldToViewportPoint(cam->viewportToWorldPoint(v));
            EXPECT_NEAR(back.x, v.x, 1e-4f);
            EXPECT_NEAR(back.y, v.y, 1e-4f);
            EXPECT_NEAR(back.z, v.z, 1e-3f);
        }
    }
    cam->orthographic = false;
    const Vec3 ahead = cam->viewportPointToDirection({0.5f, 0.5f});
    // A round trip would still pass if both conversions left out the camera's rotation, so the
    // centre ray is compared with the object's forward as well. The dot product of two unit
    // vectors reaches 1 only when they point the same way.
    EXPECT_NEAR(dot(ahead, o->forward()), 1.0f, 1e-5f);
    const Vec3 corner = cam->viewportPointToDirection({1, 1});
    // Undoing the rotation brings the ray into camera space, where z is forward and y is up. The
    // angle taken from y and z leaves x out, so the check doesn't depend on the aspect ratio.
    const Vec3 local = o->rotation().inverse() * corner;
    EXPECT_NEAR(std::atan2(local.y, local.z) * kRad2Deg, 30.0f, 1e-3f);  // half the vertical view
    EXPECT_TRUE(cam->drawsLayer(31));
    // The mask has one bit per layer: 1 << 3 keeps layer 3 and drops layer 0. Before this, the
    // default mask already lets the highest layer, 31, through.
    cam->cullingMask = 1 << 3;
    EXPECT_TRUE(cam->drawsLayer(3));
    EXPECT_FALSE(cam->drawsLayer(0));
}

// ---- particles
// ---------------------------------------------------------------------------------------------------

class RenderParticles : public ::testing::Test {
  protected:
    // Gives a silent system, so a test sees just the particles it asks for. Whatever the new
    // component may have started is stopped and cleared, and the rate is zero. The 10 second
    // lifetime outlasts the emission cases, whose longest run is 3 seconds, so their counts aren't
    // lowered by particles dying. The fixed seed makes runs repeatable.
    ParticleSystem* system(const char* name = "Sparks") {
        auto* ps = world.createObject(name)->addComponent<ParticleSystem>();
        ps->stop(true);
        ps->emissionRate = 0;
        ps->startLifetime = 10;
        ps->seed = 7;
        return ps;
    }
    // Steps the world in whole frames, rounding the span to the nearest frame count: 1.25 seconds
    // at 0.125 is 10 steps. The default step is a power of two, so adding it up is exact and burst
    // times such as 0.25 and 0.75 fall right on a frame.
    void seconds(double s, double dt = 0.125) {
        const int n = static_cast<int>(std::lround(s / dt));
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    World world;
};

// The two burst fields differ: burst is released at the start of each cycle, while bursts lists
// amounts with their own times inside the cycle.
struct EmitCase {
    const char* label;
    float rate;
    int burst;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool loop;
    int capacity;
    double seconds;
    int expected;
};

// At rate 10 a frame is worth 1.25 particles, so the fraction must carry over: dropping it would
// give 8 after a second, not 10. A looping burst of 5 with a 0.5 second cycle fires at 0, 0.5 and
// 1.0, which makes 15 by 1.25 seconds. Without looping, rate 4 over a 1 second cycle stays at 4
// even after 3 seconds.
TEST_F(RenderParticles, EmissionRatesAndBursts) {
    for (const EmitCase& c : {
             EmitCase{"rate over time", 10, 0, {}, 5, false, 1000, 1.0, 10},
             EmitCase{"burst once", 0, 20, {}, 1, false, 1000, 2.0, 20},
             EmitCase{"burst every loop", 0, 5, {}, 0.5f, true, 1000, 1.25, 15},
             EmitCase{"timed bursts", 0, 0, {{0.25f, 3}, {0.75f, 4}}, 1, false, 1000, 0.5, 3},
             EmitCase{"timed bursts, whole cycle", 0, 0, {{0.25f, 3}, {0.75f, 4}}, 1, false, 1000, 2.0, 7},
             EmitCase{"capacity caps the pool", 0, 20, {}, 1, false, 8, 1.0, 8},
             EmitCase{"rate stops with the cycle", 4, 0, {}, 1, false, 1000, 3.0, 4},
         }) {
        auto* ps = system(c.label);
        ps->emissionRate = c.rate;
        ps->burstCount = c.burst;
        ps->bursts = c.bursts;
        ps->duration = c.duration;
        ps->loop = c.loop;
        ps->maxParticles = c.capacity;
        ps->play();
        seconds(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.label;
        world.destroy(ps->gameObject());
    }
}

TEST_F(RenderParticles, AliveAndEmittingAfterStopAndAfterTheLastParticle) {
    auto* ps = system();
    ps->startLifetime = 1;
    ps->emissionRate = 20;
    ps->play();
    EXPECT_TRUE(ps->isEmitting());
    seconds(0.5);
    // A plain stop ends emission but lets existing particles live out their second. Half a second
    // later some must remain; after 1.125 seconds even the last one emitted has passed its
    // lifetime.
    ps->stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isAlive());
    EXPECT_FALSE(ps->isPlaying());
    const int left = ps->particleCount();
    EXPECT_GT(left, 0);
    seconds(0.5);
    EXPECT_TRUE(ps->isAlive());
    EXPECT_LE(ps->particleCount(), left);
    seconds(0.625);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->play();
    seconds(0.25);
    // With true, the particles go at once. They are at most 0.25 seconds old, so a plain stop
    // would have left the system alive.
    ps->stop(true);
    EXPECT_FALSE(ps->isAlive());

    // This flag must be set before the object is switched off and on, as it is what lets the
    // system start by itself when the object comes back.
    ps->playOnAwake = true;
    ps->play();
    seconds(0.25);
    ps->gameObject()->setActive(false);
    EXPECT_FALSE(ps->isAlive());
    ps->gameObject()->setActive(true);  // reused from a pool: starts over
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(RenderParticles, GameTimeFreezesUnlessUnscaled) {
    auto* ps = system();
    ps->emissionRate = 8;
    ps->play();
    world.clock().setTimeScale(0);
    seconds(1);
    EXPECT_EQ(ps->particleCount(), 0);
    // Switching to unscaled time mid-run doesn't make up for the frozen second: 8 per second over
    // the one second that follows gives exactly 8.
    ps->unscaledTime = true;
    seconds(1);
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(RenderParticles, OneCycleSystemPlaysUntilItsParticlesDie) {
    auto* ps = system();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->burstCount = 5;
    ps->startLifetime = 1;
    ps->stopAction = ParticleStopAction::Destroy;
    ps->play();
    // At 0.75 seconds the 0.5 second cycle is over, but the burst has 0.25 seconds left to live. A
    // system that ran out by itself still counts as playing then, unlike one that was stopped by a
    // call.
    seconds(0.75);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    // The reference is taken while the object exists and reads null once it is destroyed. The
    // component pointer must not be used after the next steps, because it goes away with the
    // object.
    Ref<GameObject> object(ps->gameObject());
    seconds(0.5);
    EXPECT_FALSE(object);  // removed by its stop action
}

TEST_F(RenderParticles, SimulationIsDeterministicFallsAndFadesWithoutReallocating) {
    auto* a = system("A");
    auto* b = system("B");
    // Both systems get the same seed and the same settings, so their positions can be compared
    // exactly. The speed range from 2 to 6 brings random draws into the result.
    for (auto* ps : {a, b}) {
        ps->burstCount = 50;
        ps->startSpeed = 2;
        ps->startSpeedMax = 6;
        ps->gravity = 1;
        ps->startLifetime = 2;
        ps->startColor = Color::white;
        ps->endColor = Color::clear;
        ps->endSizeScale = 0;
        ps->shape = ParticleShape::Sphere;
        ps->play();
    }
    seconds(0.125);
    // The address is taken after the first step, when the burst has already filled the pool. If it
    // is unchanged a second later, updating the particles didn't move the storage.
    const Particle* pool = a->particles().data();
    seconds(1.0);
    ASSERT_EQ(a->particleCount(), 50);
    EXPECT_EQ(a->particles().data(), pool);
    float meanVy = 0;
    for (int i = 0; i < 50; ++i) {
        const Particle& p = a->particles()[static_cast<std::size_t>(i)];
        const Particle& q = b->particles()[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.position, q.position);
        // Alpha goes from 1 to 0 in a straight line over the lifetime, so at age 1 of 2 it is 0.5.
        // Size follows the same line because its end scale is 0.
        EXPECT_NEAR(p.color.a, 1.0f - p.age / p.lifetime, 1e-5f);
        EXPECT_NEAR(p.size, p.startSize * (1.0f - p.age / p.lifetime), 1e-5f);
        meanVy += p.velocity.y / 50;
    }
    EXPECT_LT(meanVy, -5.0f);  // about a second of gravity on a spread of directions
}

TEST_F(RenderParticles, ConeEmitsAlongForwardInLocalOrWorldSpace) {
    auto* ps = system();
    ps->gameObject()->setPosition({0, 0, 10});
    ps->gameObject()->setEulerAngles({0, 90, 0});  // forward is +X
    ps->shape = ParticleShape::Cone;
    ps->shapeAngle = 10;
    ps->startSpeed = 1;
    // Emits directly, without play or a step, so the particles still sit at the emitter. The
    // cosine of the 10 degree cone is about 0.985, hence the 0.98 bound on the forward part of a
    // speed of 1.
    ps->emit(20);
    for (const Particle& p : ps->particles()) {
        EXPECT_GT(p.velocity.x, 0.98f);
        EXPECT_NEAR(distance(p.position, {0, 0, 10}), 0.0f, 1e-4f);
    }
    ps->clear();
    // In local space the velocity is stored before the object's turn, so forward is +Z rather than
    // +X, and worldPosition applies the transform. The clear beforehand makes index 0 the new
    // particle.
    ps->worldSpace = false;
    ps->emit(1);
    EXPECT_GT(ps->particles()[0].velocity.z, 0.98f);
    EXPECT_NEAR(distance(ps->worldPosition(ps->particles()[0]), {0, 0, 10}), 0.0f, 1e-4f);
}

// ---- lines, lights, settings, scene files
// --------------------------------------------------------------------------

TEST(RenderLine, PointsInLocalOrWorldSpace) {
    World world;
    auto* o = world.createObject("Laser");
    o->setPosition({0, 1, 0});
    auto* line = o->addComponent<LineRenderer>();
    line->setPositionCount(2);
    line->setPosition(1, {0, 0, 5});
    // The count is fixed by setPositionCount, so an index past the end neither grows the line nor
    // changes a point.
    line->setPosition(7, {9, 9, 9});  // ignored
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->worldPoint(1), (Vec3{0, 0, 5}));
    // The same stored point now goes through the object's transform, which adds the object's
    // height of 1. In world space it was returned as it was set.
    line->useWorldSpace = false;
    EXPECT_EQ(line->worldPoint(1), (Vec3{0, 1, 5}));
    line->endWidth = 0;
    EXPECT_FLOAT_EQ(line->widthAt(0.5f), 0.05f);
}

TEST(RenderScene, RenderersLightsAndSettingsLoadFromASceneFile) {
    World world;
    SceneLoader loader(world);
    // Enums are written by name, and colours come in two forms here, a hex string and an array of
    // components. Fields left out keep their defaults.
    auto r = loader.loadSceneText(R"({"objects": [
        {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "castShadows": false,
            "material": {"color": "#ff0000", "emission": [0, 1, 0], "transparent": true, "texture": "wood",
                         "tiling": [2, 3]}}]},
        {"name": "Lamp", "components": [{"type": "Light", "lightType": "Spot", "range": 20}]},
        {"name": "Sky", "components": [{"type": "SceneLighting", "fog": true, "fogDensity": 0.05}]},
        {"name": "Smoke", "components": [{"type": "ParticleSystem", "shape": "Hemisphere", "stopAction": "Disable",
            "bursts": [{"time": 0.5, "count": 4}], "playOnAwake": false}]}]})",
                                  "test");
    ASSERT_TRUE(r.ok) << r.error;
    // Loading only builds the objects; the roots are then moved into the world, so r.roots must
    // not be used afterwards.
    world.replaceScene(std::move(r.roots));
    auto* mesh = world.findPath("Crate")->getComponent<MeshRenderer>();
    EXPECT_EQ(mesh->mesh, MeshType::Sphere);
    EXPECT_FALSE(mesh->castShadows);
    EXPECT_EQ(mesh->material.color, Color::red);
    EXPECT_EQ(mesh->material.emission, Color::green);
    EXPECT_TRUE(mesh->material.transparent);
    EXPECT_EQ(mesh->material.texture, "wood");
    EXPECT_EQ(mesh->material.tiling, (Vec2{2, 3}));
    EXPECT_TRUE(mesh->visible());
    auto* lamp = world.findPath("Lamp")->getComponent<Light>();
    EXPECT_EQ(lamp->type, LightType::Spot);
    EXPECT_FLOAT_EQ(lamp->range, 20.0f);
    auto* smoke = world.findPath("Smoke")->getComponent<ParticleSystem>();
    EXPECT_EQ(smoke->shape, ParticleShape::Hemisphere);
    EXPECT_EQ(smoke->stopAction, ParticleStopAction::Disable);
    ASSERT_EQ(smoke->bursts.size(), 1u);
    EXPECT_EQ(smoke->bursts[0].count, 4);
    EXPECT_FALSE(smoke->isPlaying());
    SceneLighting* lighting = SceneLighting::current(world);
    ASSERT_NE(lighting, nullptr);
    EXPECT_TRUE(lighting->fog);
    // Transmittance falls off exponentially with density times distance: 0.05 * 20 = 1 gives
    // exp(-1), about 0.37. With fog off it is 1 at the same distance.
    EXPECT_NEAR(lighting->fogTransmittance(20), std::exp(-1.0f), 1e-5f);
    lighting->fog = false;
    EXPECT_FLOAT_EQ(lighting->fogTransmittance(20), 1.0f);
}

}  // namespace
