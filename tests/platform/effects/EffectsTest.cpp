// EffectsTest.cpp -- floating combat numbers (text, style, rise, expiry) and the outline switch.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/reflect/MemberPath.h"
#include "platform/effects/CombatText.h"
#include "platform/effects/OutlineEffect.h"

namespace {

// Amounts are rounded to one decimal and a zero decimal is dropped: 25.02 becomes 25.0 and prints
// as "25", while 12.5 keeps its digit. A tiny negative must not print as "-0", a billion must not
// turn into exponent form, and NaN prints as "0".
TEST(CombatTextTest, NumbersFormatWholeOrWithOneDecimal) {
    struct Case {
        float amount;
        const char* text;
    };
    const Case cases[] = {{25, "25"},    {25.02f, "25"}, {12.5f, "12.5"},      {0, "0"},
                          {-0.01f, "0"}, {-7, "-7"},     {1e9f, "1000000000"}, {std::nanf(""), "0"}};
    for (const Case& c : cases) EXPECT_EQ(platform::CombatText::format(c.amount), c.text) << c.amount;
}

// Follows two texts started half a second apart, so that each one's age has to be counted from its
// own start.
TEST(CombatTextTest, TextsRiseFadeAndExpireAfterTheirLifetime) {
    engine::World world;
    auto& ct = platform::CombatText::of(world);
    auto* enemy = world.createObject("Enemy");
    enemy->setPosition({1, 0, 5});
    ct.show(*enemy, 30, platform::CombatTextStyle::Normal);
    world.advanceGameSeconds(0.5, 0.1);
    ct.show(*enemy, 99, platform::CombatTextStyle::Critical);
    ASSERT_EQ(ct.texts().size(), 2u);
    // Taken after the second show, so adding to the list cannot invalidate the reference. It must
    // not be used once the steps below begin to expire texts.
    const platform::FloatingText& first = ct.texts()[0];
    EXPECT_EQ(first.text, "30");
    // The enemy stands at y 0; the text starts 2 above it and has risen 0.5 in half a second.
    EXPECT_NEAR(first.position.y, 2.0f + 0.5f, 1e-4f);
    EXPECT_NEAR(first.alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(ct.texts()[1].style, platform::CombatTextStyle::Critical);
    EXPECT_GT(ct.texts()[1].size, first.size);

    // Starting from 0.5 s, the steps end at 0.9, 1.1, 1.4 and 1.6 s. The first text ends at 1.0
    // and the critical at 1.5, which gives 2, 1, 1 and 0 live.
    struct Step {
        double seconds;
        std::size_t live;
    };
    // The first expires 1 s after it appeared, the critical 1 s after its own start.
    const Step steps[] = {{0.4, 2}, {0.2, 1}, {0.3, 1}, {0.2, 0}};
    for (const Step& s : steps) {
        world.advanceGameSeconds(s.seconds, 0.1);
        EXPECT_EQ(ct.texts().size(), s.live) << "at " << world.clock().time();
    }
    // Paused game: numbers stay where they are.
    ct.show(*enemy, 5);
    world.clock().setTimeScale(0);
    // Three real seconds are well past the one-second lifetime, so survival shows that age follows
    // game time.
    world.advanceRealSeconds(3, 0.1);
    EXPECT_EQ(ct.texts().size(), 1u);
}

TEST(CombatTextTest, TheOldestGoFirstBeyondTheLimit) {
    engine::World world;
    auto& ct = platform::CombatText::of(world);
    ct.settings().maxLive = 3;
    // With room for three, showing 1 to 5 pushes out 1 and 2, and the front is the oldest
    // survivor.
    for (int i = 1; i <= 5; ++i) ct.show(engine::Vec3{}, std::to_string(i));
    ASSERT_EQ(ct.texts().size(), 3u);
    EXPECT_EQ(ct.texts().front().text, "3");
    ct.sceneUnloading();
    EXPECT_TRUE(ct.texts().empty());
}

TEST(OutlineTest, SwitchingAddsTheComponentOnceAndTogglesIt) {
    engine::World world;
    auto* pickup = world.createObject("Pickup");
    platform::setOutline(*pickup, false);
    EXPECT_EQ(pickup->getComponent<platform::OutlineEffect>(), nullptr);  // off needs no component
    // The repeated true checks that the call sets a state rather than flipping it, and that it
    // reuses the component already there.
    const bool steps[] = {true, true, false, true};
    for (bool on : steps) {
        platform::setOutline(*pickup, on);
        EXPECT_EQ(platform::isOutlined(*pickup), on);
    }
    EXPECT_EQ(pickup->getComponents<platform::OutlineEffect>().size(), 1u);
    // Scenarios reach the switch by path.
    std::string error;
    const auto cursor = engine::MemberPath::resolve(world, "Pickup:OutlineEffect.enabled", error);
    ASSERT_NE(cursor.kind, engine::MemberCursor::Kind::Invalid) << error;
    EXPECT_TRUE(engine::MemberPath::set(cursor, engine::Value(false), error)) << error;
    EXPECT_FALSE(platform::isOutlined(*pickup));
    EXPECT_TRUE(engine::MemberPath::get(cursor).equals(engine::Value(false)));
    // Switched on again first, so the false below can only come from the inactive object and not
    // from the disabled component.
    platform::setOutline(*pickup, true);
    pickup->setActive(false);
    EXPECT_FALSE(platform::isOutlined(*pickup));
}

}  // namespace
