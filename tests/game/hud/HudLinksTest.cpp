// HudLinksTest.cpp -- finding components by type name, reaching their fields and operations by name, and the
// level clock the result screens read that way.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/hud/HudLinks.h"
#include "support/TestComponents.h"

namespace {

// Lookup tries the type's static instance, then falls back to searching the world's live
// components in creation order.
TEST(HudLinksTest, FindsTheStaticInstanceFirstThenTheFirstLiveComponent) {
    engine::World world;
    auto* first = world.createObject("A")->addComponent<test::TestHub>();
    auto* second = world.createObject("B")->addComponent<test::TestHub>();
    EXPECT_EQ(game::HudLinks::find(world, "TestHub"), second) << "the static instance wins";
    // Clearing the static forces the search, which then finds the older component on A.
    test::TestHub::Instance = nullptr;
    EXPECT_EQ(game::HudLinks::find(world, "TestHub"), first);
    // A component on a switched-off object is passed over, so the search moves on to B.
    world.findPath("A")->setActive(false);
    EXPECT_EQ(game::HudLinks::find(world, "TestHub"), second);
    auto* health = world.createObject("C")->addComponent<test::TestHealth>();
    EXPECT_EQ(game::HudLinks::find(world, "TestHealth"), health) << "a type without a static";
    EXPECT_EQ(game::HudLinks::find(world, "NoSuchType"), nullptr);
}

TEST(HudLinksTest, FieldsAndOperationsByName) {
    engine::World world;
    auto* hub = world.createObject("A")->addComponent<test::TestHub>();
    EXPECT_TRUE(game::HudLinks::setField(hub, "total", engine::Value(5)));
    EXPECT_EQ(hub->total, 5);
    EXPECT_EQ(game::HudLinks::getInt(hub, "total"), 5);
    EXPECT_TRUE(game::HudLinks::call(hub, "AddTotal", {engine::Value(3)}));
    EXPECT_EQ(hub->total, 8);

    struct Miss {
        engine::Component* c;
        const char* name;
    };
    // One miss has a real component and an unknown name, the other a real name and no component.
    // Both must fail quietly through every accessor.
    for (const Miss& m : {Miss{hub, "noField"}, Miss{nullptr, "total"}}) {
        SCOPED_TRACE(m.name);
        EXPECT_FALSE(game::HudLinks::setField(m.c, m.name, engine::Value(1)));
        EXPECT_TRUE(game::HudLinks::getField(m.c, m.name).isNone());
        // The fallback of -4 differs from both zero and the current total, so it can only come
        // from the default argument.
        EXPECT_EQ(game::HudLinks::getInt(m.c, m.name, -4), -4);
        EXPECT_FALSE(game::HudLinks::call(m.c, m.name));
    }
    EXPECT_FALSE(game::HudLinks::call(hub, "AddTotal", {engine::Value("three")})) << "arguments that do not fit";
    // The refused call must not have run in part: the total is still 5 + 3.
    EXPECT_EQ(hub->total, 8);
}

TEST(HudLinksTest, ALevelWithoutItsClockGivesNoClockText) {
    engine::World world;
    world.createObject("A")->addComponent<test::TestHub>();
    // The result is a null pointer, not an empty text, so callers must test it before reading.
    EXPECT_EQ(game::HudLinks::levelClockText(world), nullptr);
}

}  // namespace
