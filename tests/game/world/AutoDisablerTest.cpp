// AutoDisablerTest.cpp -- self-hiding pop-ups: timing, the shrinking exit, and a restart on every showing.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/world/AutoDisabler.h"

namespace {

// Shows and hides a pop-up by hand and moves game time on, to check that each showing starts a new
// wait and that the headshot banner returns at full size.
constexpr double kFrame = engine::kDefaultFrameTime;

TEST(AutoDisablerTest, HidesAfterItsTimeAndRestartsWhenShownAgain) {
    engine::World world;
    auto* popup = world.createObject("Popup");
    popup->setActive(false);
    popup->addComponent<game::AutoDisabler>()->time = 1.5f;
    popup->setActive(true);
    world.advanceGameSeconds(1.0, kFrame);
    popup->setActive(false);
    popup->setActive(true);  // shown again: the wait starts over
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_TRUE(popup->activeSelf());
    // 1.0 + 0.55 = 1.55 s since the second showing, just past the 1.5 s wait. Counted from the
    // first showing, the pop-up would have gone 0.5 s after coming back.
    world.advanceGameSeconds(0.55, kFrame);
    EXPECT_FALSE(popup->activeSelf());
}

TEST(AutoDisablerTest, HeadshotBannerShrinksThenGoesAndComesBackFullSize) {
    engine::World world;
    auto* banner = world.createObject("Headshot");
    banner->setLocalScale({2, 2, 2});
    banner->setActive(false);
    auto* d = banner->addComponent<game::AutoDisabler>();
    d->time = 1.0f;
    d->isHeadshotAnim = true;
    banner->setActive(true);
    world.advanceGameSeconds(1.05, kFrame);
    EXPECT_TRUE(banner->activeSelf());
    // At 1.05 s the 1.0 s wait is over and the scale has reached zero, yet the object is still
    // active.
    EXPECT_EQ(banner->localScale().x, 0.0f);
    world.advanceGameSeconds(2.0, kFrame);
    EXPECT_FALSE(banner->activeSelf());
    banner->setActive(true);
    EXPECT_EQ(banner->localScale().x, 2.0f);
}

}  // namespace
