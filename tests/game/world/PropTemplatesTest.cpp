// PropTemplatesTest.cpp -- every prop, effect and pick-up template loads, copies into a level and tidies
// itself up.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/player/InGameWeaponPickupScript.h"
#include "game/player/PlayerPickUpItemScript.h"
#include "game/world/BarrelExplotionHandlerScript.h"
#include "game/world/TracerScript.h"
#include "game/world/breakablelight.h"
#include "game/world/crate.h"
#include "game/world/explosionForce.h"

namespace {

// Runs one test body over a table of templates: load, copy into a level with only a floor, listen
// for the expected sound, then see whether the copy stays or removes itself. Time passes only
// through frames(), so lifetimes are measured in fixed steps and not in wall-clock time. Adding a
// template to the check takes one more row in the table at the end.
constexpr double kFrame = engine::kDefaultFrameTime;

struct TemplateCase {
    const char* name;
    // Seconds after which the copy must have removed itself; 0 for props that stay.
    float lifetime;
    // Start of the name of the sound it plays as it appears; empty for silent ones.
    const char* sound = "";
};

class PropTemplatesTest : public ::testing::TestWithParam<TemplateCase> {
  protected:
    void SetUp() override {
        // The log is shared by the whole process, so lines left by an earlier case would otherwise
        // count as errors of this one.
        engine::log().clear();
        world.setContentDir(FPS_CONTENT_DIR);
        auto* floor = world.createObject("Floor");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, half a metre below
        // where the copies appear.
        floor->setPosition({0, -0.5f, 0});
        floor->addComponent<engine::BoxCollider>()->size = {40, 1, 40};
        world.system<engine::PhysicsWorld>().syncTransforms();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    engine::World world;
};

TEST_P(PropTemplatesTest, LoadsCopiesAndGoesAwayOnTime) {
    const TemplateCase& c = GetParam();
    std::string error;
    engine::GameObject* tmpl = world.templates().get(c.name, &error);
    ASSERT_NE(tmpl, nullptr) << error;
    engine::GameObject* copy = world.instantiate(*tmpl, engine::Vec3{0, 0.5f, 0}, engine::Quat::identity());
    ASSERT_NE(copy, nullptr);
    copy->setActive(true);
    // Effects may delete themselves while stepping, so from here the copy is followed through a
    // Ref that turns false when it goes.
    engine::Ref<engine::GameObject> ref = copy;
    frames(2);
    bool played = false;
    // An empty prefix matches any clip, hence the test for an empty sound first.
    for (const auto& r : world.system<engine::AudioSystem>().record())
        played |= !std::string(c.sound).empty() && r.clip.rfind(c.sound, 0) == 0;
    EXPECT_EQ(played, !std::string(c.sound).empty()) << c.name;
    for (const engine::LogLine& line : engine::log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << c.name << ": " << line.text;
    if (c.lifetime <= 0) {
        frames(600);
        EXPECT_TRUE(ref) << c.name << " should stay";
        return;
    }
    // Sixty steps make a second, plus three of slack. A lifetime of 1.5 gives 90 + 3 = 93 steps on
    // top of the two already run.
    frames(static_cast<int>(c.lifetime * 60) + 3);
    EXPECT_FALSE(ref) << c.name << " should have removed itself after " << c.lifetime << " s";
}

// The template name doubles as the test's suffix, so it must be unique in the table and made of
// characters googletest accepts in names.
INSTANTIATE_TEST_SUITE_P(
    Templates, PropTemplatesTest,
    ::testing::Values(
        TemplateCase{"ExplosionBlast", 5, "blast_"}, TemplateCase{"Tracer", 0.05f},
        TemplateCase{"ImpactNormal", 2, "impact_concrete"},
        TemplateCase{"ImpactConcrete", 2, "impact_concrete"}, TemplateCase{"ImpactWood", 2, "impact_wood"},
        TemplateCase{"ImpactBlood", 1.5f, "impact_flesh"}, TemplateCase{"ImpactWater", 2, "impact_water"},
        TemplateCase{"ImpactMetal", 2, "impact_metal"}, TemplateCase{"ImpactGlass", 2, "impact_glass"},
        TemplateCase{"ImpactMelee", 1.5f, "impact_flesh"},
        TemplateCase{"ImpactNodecal", 1.5f, "impact_concrete"}, TemplateCase{"ExplosiveBarrel", 0},
        TemplateCase{"Crate", 0}, TemplateCase{"BreakableLamp", 0}, TemplateCase{"WreckedCar", 0},
        TemplateCase{"WeaponPickup", 0}, TemplateCase{"CollectItem", 0}),
    [](const ::testing::TestParamInfo<TemplateCase>& param) { return std::string(param.param.name); });

}  // namespace
