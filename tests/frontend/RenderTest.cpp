// RenderTest.cpp -- offscreen frames checked by their pixels: sky, sunlit and shaded faces, text and fills.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "frontend/FontAtlas.h"
#include "platform/effects/CombatText.h"
#include "platform/effects/OutlineEffect.h"
#include "platform/input/TouchStick.h"
#include "frontend/GlUtil.h"
#include "frontend/PictureLibrary.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiRenderer.h"
#include "tests/frontend/GlTestContext.h"

namespace fronttest {
namespace {

using engine::Vec2;
using engine::Vec3;

// Renders small engine worlds into an offscreen 320x180 target and judges the result by its
// colours. A test fills the world through the add helpers, calls draw(), then reads single pixels
// with at() or atViewport(), or counts matches over the whole frame. draw() renders the scene
// first and the UI on top, then copies the frame into the shared pixel buffer, so reads show the
// last draw() and not later changes to the world. The checks use wide colour margins rather than
// exact values.
constexpr int kW = 320, kH = 180;

struct Rgba {
    int r, g, b, a;
    int brightness() const { return r + g + b; }
};

class RenderTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so no test draws with a target or
    // renderer that was not created. The GL requirement comes first because the three create()
    // calls after it make GL objects.
    void SetUp() override {
        FRONTEND_REQUIRE_GL();
        ASSERT_TRUE(target.create(kW, kH));
        ASSERT_TRUE(scene.create());
        ASSERT_TRUE(ui.create());
    }
    // The target is bound before both passes and stays bound for the readback, so all three work
    // on the same image. Calling it again replaces the pixels, which is how some tests compare
    // frames before and after a switch.
    void draw() {
        target.bind();
        scene.render(world, kW, kH);
        ui.render(world, kW, kH);
        pixels = frontend::readPixelsTopDown(kW, kH);
    }
  public:
    // Public door to the protected at(), needed because countPixels() is a free function and not
    // part of the fixture.
    Rgba pixel(int x, int y) const { return at(x, y); }

  protected:
    // x, y from the top-left corner of the image.
    Rgba at(int x, int y) const {
        // Four bytes per pixel, rows stored from the top: at(10, 2) starts at byte (2 * 320 + 10)
        // * 4 = 2600. It needs a draw() first, x in 0..319 and y in 0..179.
        const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Viewport y grows upwards while image rows grow downwards, hence 1 - y: (0.5, 0.75) becomes
    // column 160, row 45. The point must be on screen, with x below 1 and y above 0, as x = 1
    // would give column 320 and y = 0 row 180.
    Rgba atViewport(Vec3 v) const {
        return at(static_cast<int>(v.x * kW), static_cast<int>((1 - v.y) * kH));
    }
    // The position is set before lookAt(), so the camera is aimed from the place where it will
    // stand.
    engine::Camera* addCamera(Vec3 position, Vec3 lookAt) {
        auto* o = world.createObject("Main Camera");
        o->setTag("MainCamera");
        o->setPosition(position);
        o->lookAt(lookAt);
        return o->addComponent<engine::Camera>();
    }
    engine::GameObject* addCanvas() {
        auto* o = world.createObject("Canvas");
        o->addComponent<engine::Canvas>();
        return o;
    }
    // With anchors and pivot all at {0, 0}, the position is the offset of the element's lower left
    // corner from that of the canvas, in reference units and with y upwards. Tests can therefore
    // work out the covered pixels by hand.
    engine::GameObject* addElement(engine::GameObject* canvas, Vec2 position, Vec2 size) {
        auto* o = world.createObject("Element", canvas);
        auto* r = o->addComponent<engine::UiRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->pivot = {0, 0};
        r->anchoredPosition = position;
        r->size = size;
        return o;
    }

    engine::World world;
    frontend::RenderTarget target;
    // Members are constructed in this order and destroyed in reverse, so the pictures and the font
    // must stay above the two renderers that are built from them.
    frontend::PictureLibrary pictures;
    frontend::FontAtlas font;
    frontend::SceneRenderer scene{pictures};
    frontend::UiRenderer ui{pictures, font};
    // RGBA bytes of the last draw(), empty until the first one.
    std::vector<std::uint8_t> pixels;
};

TEST_F(RenderTest, SkyFillsTheTopOfTheImageWithItsTopColour) {
    // Eye and target share the height 1, so the view is level and the horizon falls on the middle
    // row, 90. Row 2 is then well up in the sky.
    addCamera({0, 1, 0}, {0, 1, 10});
    auto* lighting = world.createObject("Lighting")->addComponent<engine::SceneLighting>();
    lighting->skyTopColor = {0.1f, 0.2f, 0.9f, 1};
    lighting->skyBottomColor = {0.9f, 0.9f, 0.9f, 1};
    draw();
    // Both edges and the middle are sampled, so a sky that covers only part of the width fails
    // too.
    for (int x : {10, kW / 2, kW - 10}) {
        const Rgba top = at(x, 2);
        EXPECT_GT(top.b, top.r + 40) << "column " << x;
    }
    // Towards the horizon the sky turns to its bottom colour.
    const Rgba horizon = at(kW / 2, kH / 2 + 2);
    EXPECT_GT(horizon.r, at(kW / 2, 2).r + 40);
}

TEST_F(RenderTest, SunlitFaceOfABoxIsBrighterThanItsShadedFace) {
    engine::Camera* cam = addCamera({-4, 2.5f, -6}, {0, 0, 0});
    auto* lighting = world.createObject("Lighting")->addComponent<engine::SceneLighting>();
    // Light travelling along +X: the box's -X face looks at the sun, its -Z face does not.
    lighting->sunDirection = {1, -0.3f, 0};
    auto* box = world.createObject("Box");
    // Scaled to 2 around the origin, the box has its faces at -1 and +1, so the two points
    // projected below are the centres of its -X and -Z faces. The camera stands on the negative
    // side of both axes and sees them together.
    box->setLocalScale({2, 2, 2});
    box->addComponent<engine::MeshRenderer>()->material.color = engine::Color::gray;
    draw();
    // The projection must use the shape of the image, 320 / 180 or about 1.78, or the points would
    // land in the wrong columns.
    cam->aspect = static_cast<float>(kW) / kH;
    const Rgba lit = atViewport(cam->worldToViewportPoint({-1, 0, 0}));
    const Rgba shaded = atViewport(cam->worldToViewportPoint({0, 0, -1}));
    // Brightness sums three channels and runs from 0 to 765, so 60 is a clear step but does not
    // tie the test to one lighting formula.
    EXPECT_GT(lit.brightness(), shaded.brightness() + 60)
        << "lit " << lit.r << "," << lit.g << "," << lit.b << " shaded " << shaded.r << "," << shaded.g << "," << shaded.b;
    // Grey stays grey: neither face takes the sky's colour.
    EXPECT_NEAR(shaded.r, shaded.b, 40);
}

TEST_F(RenderTest, TextIsDrawnInsideTheRectangleTheUiPlacesIt) {
    auto* canvas = addCanvas();
    auto* label = addElement(canvas, {640, 360}, {600, 200});
    auto* text = label->addComponent<engine::Text>();
    text->setText("HELLO");
    text->fontSize = 120;
    text->color = engine::Color::white;
    text->alignment = engine::TextAlignment::MiddleCenter;
    draw();
    // The label's box on this 320x180 image (a quarter of the reference resolution).
    const engine::UiBox box = label->getComponent<engine::UiRect>()->screenRect({kW, kH});
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Only clearly bright pixels count as letters, which leaves out faint smoothed edges.
            // It also means that the empty frame around the text has to stay below 300.
            if (at(x, y).brightness() < 300) continue;
            // Takes the centre of the pixel and turns the row upwards to match the box: row 0
            // gives y = 179.5 and row 179 gives y = 0.5.
            const Vec2 p{x + 0.5f, kH - y - 0.5f};
            (box.contains(p) ? inside : outside)++;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, RadialFillOfAQuarterCoversTheTopRightQuarter) {
    auto* canvas = addCanvas();
    // On the image this is a square of 120x120 pixels, from (100, 25) to (220, 145) with y
    // upwards. A quarter fill should colour about 3600 of its 14400 pixels.
    auto* o = addElement(canvas, {400, 100}, {480, 480});
    auto* img = o->addComponent<engine::Image>();
    img->color = engine::Color::red;
    img->fillMethod = engine::FillMethod::Radial360;
    img->setFillAmount(0.25f);
    draw();
    const engine::UiBox box = o->getComponent<engine::UiRect>()->screenRect({kW, kH});
    int filled = 0, total = 0, topRight = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Vec2 p{x + 0.5f, kH - y - 0.5f};
            if (!box.contains(p)) continue;
            ++total;
            if (at(x, y).r > 128) {
                ++filled;
                // y points up here, so values at or above the centre are the upper half.
                if (p.x >= box.center().x && p.y >= box.center().y) ++topRight;
            }
        }
    // Stops before the division below if the box missed the image altogether.
    ASSERT_GT(total, 0);
    // The tolerance of 0.02 allows about 288 pixels of 14400 for the edges of the wedge.
    EXPECT_NEAR(static_cast<double>(filled) / total, 0.25, 0.02);
    // Area alone would also accept a quarter in another corner. Of 3600 filled pixels at least
    // 3528 must lie in the top right one; the rest may be edge pixels.
    EXPECT_GE(topRight, filled * 98 / 100);
}


// Counts pixels matching `pred` in the whole image.
template <class F>
int countPixels(const RenderTest& t, F pred) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) n += pred(t.pixel(x, y)) ? 1 : 0;
    return n;
}

// Returns the renderer and not the object, since callers go on to change its material; the object
// is reached through gameObject().
engine::MeshRenderer* addShape(engine::World& world, const char* name, engine::MeshType type, Vec3 position, Vec3 scale,
                               engine::Color color) {
    auto* o = world.createObject(name);
    o->setPosition(position);
    o->setLocalScale(scale);
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = type;
    r->material.color = color;
    return r;
}

TEST_F(RenderTest, HiddenTouchControlsAreNotDrawnWithTheirChildrenButTheRestOfTheHudIs) {
    auto* canvas = addCanvas();
    auto* stick = addElement(canvas, {0, 0}, {200, 200});
    stick->addComponent<engine::Image>()->color = engine::Color::red;
    stick->addComponent<platform::TouchStick>();
    // The knob has a red picture of its own inside the stick. If hiding reached only the stick
    // itself, the knob's red would remain and the count of zero below would fail.
    auto* knob = world.createObject("Knob", stick);
    auto* r = knob->addComponent<engine::UiRect>();
    r->size = {60, 60};
    knob->addComponent<engine::Image>()->color = engine::Color::red;
    auto* health = addElement(canvas, {1000, 500}, {200, 150});
    health->addComponent<engine::Image>()->color = engine::Color::green;
    // Each test demands one strong channel and a weak other one, so no pixel can count as both red
    // and green.
    auto red = [](Rgba p) { return p.r > 200 && p.g < 60; };
    auto green = [](Rgba p) { return p.g > 200 && p.r < 60; };
    draw();
    const int shownRed = countPixels(*this, red);
    EXPECT_GT(shownRed, 100);
    world.system<engine::UiSystem>().setTouchControlsShown(false);
    draw();
    EXPECT_EQ(countPixels(*this, red), 0);
    EXPECT_GT(countPixels(*this, green), 100);
    world.system<engine::UiSystem>().setTouchControlsShown(true);
    draw();
    // Nothing else changed between the first and third frame, so the count must come back exactly
    // and not just roughly.
    EXPECT_EQ(countPixels(*this, red), shownRed);
}

TEST_F(RenderTest, CombatTextFloatsOverTheObject) {
    engine::Camera* cam = addCamera({0, 1, -5}, {0, 1, 0});
    // A black background leaves the text as the only source of red, so every match can be blamed
    // on it.
    cam->clearFlags = engine::CameraClear::SolidColor;
    cam->clearColor = engine::Color::black;
    // No world step runs between show() and draw(), so the text is caught at its start. The camera
    // looks straight at the same point, which puts the expected spot at the centre of the image.
    platform::CombatText::of(world).show({0, 1, 0}, "123", platform::CombatTextStyle::Critical);
    draw();
    cam->aspect = static_cast<float>(kW) / kH;
    const Vec3 v = cam->worldToViewportPoint({0, 1, 0});
    const int cx = static_cast<int>(v.x * kW), cy = static_cast<int>((1 - v.y) * kH);
    int red = 0, elsewhere = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba p = at(x, y);
            // Keeps pixels that are strong in red and weak in green, which drops the background
            // and any white or yellow.
            if (p.r < 120 || p.g > 120) continue;
            (std::abs(x - cx) < 40 && std::abs(y - cy) < 20 ? red : elsewhere)++;
        }
    EXPECT_GT(red, 30);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(RenderTest, OutlineRingsAnObjectOnlyWhileSwitchedOn) {
    engine::Camera* cam = addCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = engine::CameraClear::SolidColor;
    cam->clearColor = engine::Color::black;
    auto* ball = addShape(world, "Ball", engine::MeshType::Sphere, {0, 0, 0}, {2, 2, 2}, engine::Color::gray);
    // The ball is grey, with its channels close together, so it cannot have red over 200 and blue
    // under 100 at once. That leaves the outline as the only match.
    auto isOutline = [](Rgba p) { return p.r > 200 && p.g > 150 && p.b < 100; };
    draw();
    EXPECT_EQ(countPixels(*this, isOutline), 0);
    platform::setOutline(*ball->gameObject(), true);
    // Fetched only after setOutline() has switched the outline on, because the result is used
    // without a null check.
    ball->gameObject()->getComponent<platform::OutlineEffect>()->width = 3;
    draw();
    const int ring = countPixels(*this, isOutline);
    EXPECT_GT(ring, 100);
    // The ring lies around the ball, not over it: the centre keeps the ball's grey.
    const Rgba centre = at(kW / 2, kH / 2);
    EXPECT_FALSE(isOutline(centre));
    platform::setOutline(*ball->gameObject(), false);
    draw();
    EXPECT_EQ(countPixels(*this, isOutline), 0);
}

TEST_F(RenderTest, WeaponCameraDrawsOverTheWorldAfterClearingDepth) {
    engine::Camera* main = addCamera({0, 1, 0}, {0, 1, 10});
    // Bit 8 stands for layer 8. The main camera sees every layer but that one, the weapon camera
    // below sees that one alone, so the gun is drawn once.
    main->cullingMask = ~(1 << 8);
    addShape(world, "Wall", engine::MeshType::Box, {0, 1, 5}, {20, 20, 1}, engine::Color::red);
    // The gun sits far behind the wall but only the weapon camera, drawn second, sees its layer.
    auto* gun = addShape(world, "Gun", engine::MeshType::Box, {0, 1, 9}, {1, 1, 1}, engine::Color::green);
    gun->gameObject()->setLayer(8);
    auto* weaponObject = world.createObject("WeaponCamera");
    weaponObject->setPosition({0, 1, 0});
    auto* weapon = weaponObject->addComponent<engine::Camera>();
    // Cameras are drawn in rising depth, which puts this one after the main camera.
    weapon->depth = 1;
    weapon->cullingMask = 1 << 8;
    weapon->overlay = true;
    draw();
    const Rgba centre = at(kW / 2, kH / 2);
    // The wall's front is at z = 4.5 and the gun's at z = 8.5, so with the wall's depth values
    // still in place the centre would stay red.
    EXPECT_GT(centre.g, centre.r + 40);
    // Away from the gun, the first camera's wall still shows: the second camera cleared only depth.
    const Rgba side = at(10, kH / 2);
    EXPECT_GT(side.r, side.g + 40);
}

TEST_F(RenderTest, ACameraIsAnOverlayByItsPropertyNotByItsName) {
    engine::Camera* main = addCamera({0, 1, 0}, {0, 1, 10});
    main->cullingMask = ~(1 << 8);
    addShape(world, "Wall", engine::MeshType::Box, {0, 1, 5}, {20, 20, 1}, engine::Color::red);
    auto* second = world.createObject("WeaponCamera");
    second->setPosition({0, 1, 0});
    // The object has the same name as the overlay camera of the test above, but overlay is left
    // unset. Nothing is put on layer 8, so all this camera adds to the picture is its black clear.
    auto* camera = second->addComponent<engine::Camera>();
    camera->depth = 1;
    camera->cullingMask = 1 << 8;
    camera->clearFlags = engine::CameraClear::SolidColor;
    camera->clearColor = engine::Color::black;
    draw();
    // Not marked, it clears the picture as its own settings say, name or not.
    const Rgba side = at(10, kH / 2);
    EXPECT_LT(side.r, 20);
}

TEST_F(RenderTest, TransparentShapesBlendWithWhatIsBehind) {
    engine::Camera* cam = addCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = engine::CameraClear::SolidColor;
    cam->clearColor = engine::Color::black;
    // The box spans z 1.5 to 2.5, behind the glass at z = 0 as seen from z = -5. Red at the centre
    // can only have come through the glass.
    addShape(world, "Back", engine::MeshType::Box, {0, 0, 2}, {6, 6, 1}, {1, 0, 0, 1});
    auto* glass = addShape(world, "Glass", engine::MeshType::Quad, {0, 0, 0}, {2, 2, 1}, {0, 0, 1, 0.5f});
    glass->material.transparent = true;
    // Emission gives the glass blue of its own, so the check on blue does not hang on how the
    // light falls on the quad.
    glass->material.emission = {0, 0, 1, 1};
    draw();
    const Rgba centre = at(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 20);
    EXPECT_GT(centre.b, 60);
}

}  // namespace
}  // namespace fronttest
