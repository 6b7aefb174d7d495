// HitTestTest.cpp -- rectangles from anchors at two phone screens, the top-most hit, and touches that click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace uitest {
namespace {

using engine::Vec2;

// On kPhone the canvas scale is 1, so canvas units and pixels are the same numbers. On kWidePhone
// the ratios are 1.875 and 1.5, which blend to about 1.677, so a missing conversion shows up.
const Vec2 kPhone{1280, 720};
const Vec2 kWidePhone{2400, 1080};

// The canvas scale on the wide phone: the geometric mean of the width and height ratios at match 0.5.
const float kWideScale = std::sqrt((2400.0f / 1280.0f) * (1080.0f / 720.0f));

// Fixture that builds canvases and elements in a fresh world and asks UiSystem what lies under a
// point. Elements take their layout in canvas units, while hit points and the expected boxes are
// in screen pixels.
class HitTestTest : public ::testing::Test {
  protected:
    engine::GameObject* canvasObject(const char* name, int sortOrder) {
        auto* o = world.createObject(name);
        o->addComponent<engine::Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // Every element gets an Image, the graphic a hit test can find. With `button` false it can
    // still be hit, but there is no button of its own to click.
    engine::GameObject* element(const char* name, engine::GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                Vec2 pivot, Vec2 position, Vec2 size, bool button = true) {
        auto* o = world.createObject(name, parent);
        auto* r = o->addComponent<engine::UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = position;
        r->size = size;
        o->addComponent<engine::Image>();
        if (button) o->addComponent<engine::Button>();
        return o;
    }
    // Gives the name of the graphic that was hit, not of the button that would take the click, and
    // an empty string when nothing was hit.
    std::string hitName(Vec2 point, Vec2 screen) {
        auto hit = world.system<engine::UiSystem>().hitTest(point, screen);
        return hit ? hit.graphic->gameObject()->name() : "";
    }
    engine::World world;
};

// Allows a hundredth of a pixel, since boxes on the wide phone go through a scale that is not a
// round number.
void expectBox(const engine::UiBox& box, Vec2 min, Vec2 max) {
    EXPECT_NEAR(box.min.x, min.x, 0.01f);
    EXPECT_NEAR(box.min.y, min.y, 0.01f);
    EXPECT_NEAR(box.max.x, max.x, 0.01f);
    EXPECT_NEAR(box.max.y, max.y, 0.01f);
}

TEST(CanvasScaleTest, ScaleBlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 screen;
        float match;
        bool withScreen;
        float expected;
    };
    // The expected values rest on the canvas's default reference of 1280x720. At 2560x1440 both
    // ratios are 2, so any blend gives 2; at 640x720 they are 0.5 and 1, which gives sqrt(0.5). A
    // zero-sized screen falls back to 1.
    const Case cases[] = {{{2560, 1440}, 0.5f, true, 2.0f},
                          {{2400, 1080}, 0.0f, true, 1.875f},
                          {{2400, 1080}, 1.0f, true, 1.5f},
                          {{2400, 1080}, 0.5f, true, kWideScale},
                          {{640, 720}, 0.5f, true, std::sqrt(0.5f)},
                          {{2400, 1080}, 0.5f, false, 1.5f},
                          {{0, 0}, 0.5f, true, 1.0f}};
    engine::World world;
    auto* canvas = world.createObject("Canvas")->addComponent<engine::Canvas>();
    // Meant to show only in the row with withScreen false. The row with match 1 also expects 1.5,
    // but there it comes from 1080 / 720.
    canvas->constantScale = 1.5f;
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        canvas->scaleWithScreenSize = c.withScreen;
        EXPECT_NEAR(canvas->scaleFactor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(HitTestTest, AnchoredRectanglesFollowTheScreen) {
    auto* canvas = canvasObject("Canvas", 0);
    // Pinned 20 units in from the bottom-right corner.
    auto* fire = element("Fire", canvas, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100});
    // Stretched along the top with 10-unit margins, 60 high.
    auto* bar = element("Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 60});
    // Centred, scaled twice about its pivot; its child inherits the scale.
    auto* big = element("Big", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // 50 units become 100 around the centre (640, 360), hence the box from (590, 310) to (690,
    // 410) below.
    big->setLocalScale({2, 2, 1});
    auto* inner = element("Inner", big, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});

    EXPECT_FLOAT_EQ(canvas->getComponent<engine::Canvas>()->scaleFactor(kPhone), 1.0f);
    auto rect = [](engine::GameObject* o, Vec2 s) {
        return o->getComponent<engine::UiRect>()->screenRect(s);
    };
    // Y counts up from the bottom edge. The anchor is (1280, 0) and the offset puts the pivot,
    // Fire's bottom-right corner, at (1260, 20); the box then extends 200 to the left and 100 up.
    expectBox(rect(fire, kPhone), {1060, 20}, {1260, 120});
    // With stretched anchors the size is added to the anchor span: 1280 - 20 leaves a width of
    // 1260, centred from 10 to 1270. The top edge sits at 720 - 10 = 710.
    expectBox(rect(bar, kPhone), {10, 650}, {1270, 710});
    expectBox(rect(big, kPhone), {590, 310}, {690, 410});
    // Inner starts at Big's bottom-left corner, and its 10 units cover 20 pixels because of the
    // parent's scale.
    expectBox(rect(inner, kPhone), {590, 310}, {610, 330});

    const float k = kWideScale;
    // About 1431 by 644 units: wider but lower than the reference, so elements pinned to the right
    // or top edge move while those near the origin corner keep their offsets.
    const Vec2 units = kWidePhone / k;  // the canvas in canvas units on the wide phone
    expectBox(rect(fire, kWidePhone), Vec2{units.x - 220, 20} * k, Vec2{units.x - 20, 120} * k);
    expectBox(rect(bar, kWidePhone), Vec2{10, units.y - 70} * k, Vec2{units.x - 10, units.y - 10} * k);
    // The centre anchor is half the screen in pixels whatever the scale; only the half size, 25
    // units doubled to 50, is multiplied by k.
    expectBox(rect(big, kWidePhone), kWidePhone * 0.5f - Vec2{50, 50} * k,
              kWidePhone * 0.5f + Vec2{50, 50} * k);
}

TEST_F(HitTestTest, TopMostElementWinsAtBothScreens) {
    auto* hud = canvasObject("Hud", 0);
    auto* pause = canvasObject("Pause", 5);
    // Full-screen backdrop of the pause canvas, created after the HUD but sorted above it.
    auto* shade = element("Shade", pause, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
    // Off at first; the loop below runs all rows once without it and once with it.
    shade->setActive(false);
    element("Fire", hud, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100});
    // A later sibling overlapping Fire's left half draws above it.
    element("Reload", hud, {1, 0}, {1, 0}, {1, 0}, {-120, 20}, {200, 100});
    // A decoration on top that lets touches through.
    auto* glow = element("Glow", hud, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100}, false);
    // Glow covers exactly Fire's box and is created later, so without this the first row would hit
    // Glow instead of Fire.
    glow->getComponent<engine::Image>()->raycastTarget = false;
    // A label inside a button catches the touch for its button.
    auto* menu = element("Menu", hud, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {160, 60});
    auto* label = world.createObject("Label", menu);
    // Label has no UiRect of its own, yet a point inside Menu's box is expected to hit it.
    label->addComponent<engine::Text>()->raycastTarget = true;

    struct Case {
        Vec2 screen;
        Vec2 unitPoint;  // canvas units from the bottom-right corner (x) or top-left (Menu)
        bool fromTopLeft;
        const char* expected;
    };
    // Measured from the right edge, Fire spans -220 to -20 and Reload -320 to -120. So -150 lies
    // in both and goes to Reload, -30 is Fire alone, and -330 misses both.
    const Case cases[] = {
        {kPhone, {-30, 30}, false, "Fire"},     {kPhone, {-150, 30}, false, "Reload"},
        {kPhone, {-300, 30}, false, "Reload"},  {kPhone, {-330, 30}, false, ""},
        {kPhone, {-30, 200}, false, ""},        {kPhone, {40, -40}, true, "Label"},
        {kWidePhone, {-30, 30}, false, "Fire"}, {kWidePhone, {-150, 30}, false, "Reload"},
        {kWidePhone, {-330, 30}, false, ""},    {kWidePhone, {40, -40}, true, "Label"},
    };
    for (bool shaded : {false, true}) {
        shade->setActive(shaded);
        for (const Case& c : cases) {
            const float k = c.screen.x == kPhone.x ? 1.0f : kWideScale;
            const Vec2 units = c.screen / k;
            // Turns the corner offset into a point in canvas units; the offset is negative when it
            // leads left or down. For Menu on kPhone, y is 720 - 40 = 680. Multiplying by k later
            // gives pixels.
            const Vec2 p = c.fromTopLeft ? Vec2{c.unitPoint.x, units.y + c.unitPoint.y}
                                         : Vec2{units.x + c.unitPoint.x, c.unitPoint.y};
            SCOPED_TRACE(std::string(c.expected) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) +
                         (shaded ? " shaded" : ""));
            // The shade fills the screen on a higher canvas, so even the points that hit nothing
            // before now give "Shade".
            EXPECT_EQ(hitName(p * k, c.screen), shaded ? "Shade" : c.expected);
        }
    }
    shade->setActive(false);
    // The same point as the Menu row on kPhone. The graphic there is the label, but the reported
    // button belongs to its parent.
    auto hit = world.system<engine::UiSystem>().hitTest({40, 680}, kPhone);
    ASSERT_NE(hit.button, nullptr);
    EXPECT_EQ(hit.button->gameObject(), menu);
}

TEST_F(HitTestTest, SortOrderBeatsHierarchyOrder) {
    auto* top = canvasObject("Top", 3);
    auto* bottom = canvasObject("Bottom", 1);
    element("Upper", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    element("Lower", bottom, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Both elements cover the centre of the screen. "Bottom" was created later, so creation order
    // alone would have picked "Lower".
    EXPECT_EQ(hitName({640, 360}, kPhone), "Upper");
    // Dropping from 3 to 0 puts this canvas below the other one at 1, and the next hit test
    // already sees it.
    top->getComponent<engine::Canvas>()->sortOrder = 0;
    EXPECT_EQ(hitName({640, 360}, kPhone), "Lower");
    // A disabled canvas takes its elements out of the hit test, so the lower-sorted canvas gets
    // the point again.
    bottom->getComponent<engine::Canvas>()->setEnabled(false);
    EXPECT_EQ(hitName({640, 360}, kPhone), "Upper");
}

TEST_F(HitTestTest, ATouchClicksOnlyWhenItEndsOnTheSameButton) {
    auto* canvas = canvasObject("Canvas", 0);
    auto* a = element("A", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    auto* b = element("B", canvas, {0, 0}, {0, 0}, {0, 0}, {200, 0}, {100, 100});
    auto& ui = world.system<engine::UiSystem>();
    auto clicks = [](engine::GameObject* o) { return o->getComponent<engine::Button>()->clickCount(); };

    ui.pointerDown({50, 50}, kPhone);
    // No pointer id was passed above, so the touch runs under id 0. Landing on a button captures
    // the pointer until it is released.
    EXPECT_TRUE(ui.isPointerCaptured(0));
    // A small slide that stays inside A's 100 by 100 box does not cancel the click.
    ui.pointerMove({60, 60}, kPhone);
    ui.pointerUp({60, 60}, kPhone);
    EXPECT_EQ(clicks(a), 1);
    EXPECT_FALSE(ui.isPointerCaptured(0));

    ui.pointerDown({50, 50}, kPhone);
    ui.pointerUp({250, 50}, kPhone);    // slid off onto B
    ui.pointerDown({150, 50}, kPhone);  // between the buttons: nothing captured
    EXPECT_FALSE(ui.isPointerCaptured(0));
    // Released over B, but this touch began on empty space and captured nothing, so B must not
    // click.
    ui.pointerUp({250, 50}, kPhone);
    EXPECT_EQ(clicks(a), 1);
    EXPECT_EQ(clicks(b), 0);

    // Two fingers at once, released in the other order.
    ui.pointerDown({50, 50}, kPhone, 1);
    // Each id keeps its own captured button. If they shared one, the second press would replace A
    // and the counts below would not both rise.
    ui.pointerDown({250, 50}, kPhone, 2);
    ui.pointerUp({250, 50}, kPhone, 2);
    ui.pointerUp({50, 50}, kPhone, 1);
    EXPECT_EQ(clicks(a), 2);
    EXPECT_EQ(clicks(b), 1);

    // Not interactable: the button still takes the touch (nothing beneath gets it) but does not click.
    b->getComponent<engine::Button>()->interactable = false;
    ui.pointerDown({250, 50}, kPhone);
    ui.pointerUp({250, 50}, kPhone);
    // Still 1 from the two-finger part; the refused touch is not counted.
    EXPECT_EQ(clicks(b), 1);
}

}  // namespace
}  // namespace uitest
