// TouchControlsTest.cpp -- on-screen buttons and sticks fed by UI touches into the input layer.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "platform/input/InputLayer.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchStick.h"

namespace {

using engine::Vec2;

// Builds controls under one canvas in a bare world. Tests send pointer events to the UiSystem,
// step a frame, and read the result from the InputLayer as game code would.
class TouchControlsTest : public ::testing::Test {
  protected:
    // Makes a child of the canvas with a fixed-size rectangle. Both anchors are the same point, so
    // size is the full size and the control does not stretch with the screen. The caller adds the
    // touch component.
    engine::GameObject* control(const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
        auto* o = world.createObject(name, canvas);
        auto* r = o->addComponent<engine::UiRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->anchoredPosition = position;
        r->size = size;
        o->addComponent<engine::Image>();
        return o;
    }
    void SetUp() override {
        // Has to exist before control() is called, which uses it as the parent.
        canvas = world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
    }
    engine::World world;
    engine::GameObject* canvas = nullptr;
};

TEST_F(TouchControlsTest, ButtonHoldsItsInputWhileTouched) {
    control("Jump", {1, 0}, {-100, 100}, {100, 100})->addComponent<platform::TouchButton>()->button = "Jump";
    auto& ui = world.system<engine::UiSystem>();
    auto& in = platform::InputLayer::of(world);
    const Vec2 wide{2400, 1080};
    // Asked of the layout rather than worked out by hand, because the pixel position depends on
    // how the canvas scales to this wide screen.
    const Vec2 at = world.findPath("Canvas/Jump")->getComponent<engine::UiRect>()->screenRect(wide).center();
    // Pointer id 3 ties this touch to the later lift, which happens at a point outside the button
    // and could not be matched by position.
    ui.pointerDown(at, wide, 3);
    world.step(engine::kDefaultFrameTime);
    EXPECT_TRUE(in.getButtonDown("Jump"));
    // A second frame with no new event: the button must stay held for as long as the finger is
    // down.
    world.step(engine::kDefaultFrameTime);
    EXPECT_TRUE(in.getButton("Jump"));
    // The finger slides off and lifts elsewhere: still a release.
    ui.pointerUp({10, 10}, wide, 3);
    world.step(engine::kDefaultFrameTime);
    EXPECT_TRUE(in.getButtonUp("Jump"));
    EXPECT_FALSE(in.getButton("Jump"));
}

// Offsets are divided by the radius of 100, so 50 gives 0.5. The offset (300, 400) is 500 long, so
// it is cut to length 1 and keeps its direction: (0.6, 0.8).
TEST_F(TouchControlsTest, StickGivesOffsetOverRadiusClampedToTheCircle) {
    auto* stickObject = control("Stick", {0, 0}, {200, 200}, {300, 300});
    auto* stick = stickObject->addComponent<platform::TouchStick>();
    stick->radius = 100;
    auto& ui = world.system<engine::UiSystem>();
    auto& in = platform::InputLayer::of(world);
    struct Case {
        Vec2 screen;
        Vec2 offsetUnits;
        Vec2 expected;
    };
    const Case cases[] = {{{1280, 720}, {50, 0}, {0.5f, 0}},
                          {{1280, 720}, {0, -25}, {0, -0.25f}},
                          {{1280, 720}, {300, 400}, {0.6f, 0.8f}},
                          {{2400, 1080}, {50, 0}, {0.5f, 0}}};
    for (const Case& c : cases) {
        // Worked out for each screen size, since both the centre and the scale factor can change
        // with it.
        const engine::UiLayout l = engine::UiRect::layoutOf(*stickObject, c.screen);
        const Vec2 centre = l.screenBox().center();
        ui.pointerDown(centre, c.screen);
        // Scales the offset from canvas units to pixels. The same thumb travel in units must give
        // 0.5 on both the small and the wide screen.
        ui.pointerMove(centre + c.offsetUnits * l.scaleFactor, c.screen);
        world.step(engine::kDefaultFrameTime);
        EXPECT_NEAR(in.getAxis("Horizontal"), c.expected.x, 1e-4f);
        EXPECT_NEAR(in.getAxis("Vertical"), c.expected.y, 1e-4f);
        // Lifting must bring the stick back to zero; the next case also needs no finger left on
        // it.
        ui.pointerUp(centre, c.screen);
        world.step(engine::kDefaultFrameTime);
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0);
        EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0);
    }
}

// The pad reports movement, not position: two moves of (10, -4) add up to (20, -8), and a
// sensitivity of 0.5 makes that (10, -4).
TEST_F(TouchControlsTest, LookPadGivesMovementForOneFrame) {
    auto* pad = control("Look", {1, 1}, {-300, -200}, {600, 400})->addComponent<platform::TouchStick>();
    pad->lookPad = true;
    pad->horizontalAxis = "Mouse X";
    pad->verticalAxis = "Mouse Y";
    pad->sensitivity = 0.5f;
    auto& ui = world.system<engine::UiSystem>();
    auto& in = platform::InputLayer::of(world);
    // At one pixel per unit the pad covers x 680 to 1280 and y 320 to 720, so the touch lands
    // inside it.
    ui.pointerDown({1000, 500}, {1280, 720});
    ui.pointerMove({1010, 496}, {1280, 720});
    ui.pointerMove({1020, 492}, {1280, 720});
    world.step(engine::kDefaultFrameTime);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 10.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -4.0f);
    // The finger is still down but has not moved, so the axis must return to 0 or the view would
    // keep turning.
    world.step(engine::kDefaultFrameTime);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);
}

}  // namespace
