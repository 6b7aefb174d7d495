// UiSceneTest.cpp -- UI components and their handler lists loaded from a scene file, then driven.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiProbe.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace uitest {
namespace {

// Handlers and the scroll view refer to other objects by path, and ":UiRect" picks a component on
// the object. Some values need adjusting on load: fillAmount 1.5 is above the full amount, and the
// slider's 6.6 is not whole. Menu stretches over the whole canvas, and PlayButton gives no anchors
// or position, so it sits in the centre.
const char* const kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 2, "referenceResolution": [1280, 720]}],
   "children": [
     {"name": "Menu", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}],
      "children": [
        {"name": "PlayButton",
         "components": [
           {"type": "UiRect", "size": [300, 80]},
           {"type": "Image", "picture": "button", "fillMethod": "Radial360", "fillAmount": 1.5},
           {"type": "Button", "onClick": [
              {"target": "Game", "operation": "Take", "argument": 2},
              {"target": "Game", "operation": "TakeText", "argument": "Level2"},
              {"target": "Canvas/Menu", "operation": "SetActive", "argument": false}]}],
         "children": [{"name": "Label", "components": [
           {"type": "Text", "text": "PLAY", "fontSize": 32, "alignment": "MiddleCenter", "bold": true}]}]},
        {"name": "Volume", "components": [
           {"type": "UiRect", "anchoredPosition": [0, -100], "size": [400, 40]},
           {"type": "Image"},
           {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 6.6,
            "onValueChanged": [{"target": "Game", "operation": "Take", "passValue": true}]}]},
        {"name": "List", "components": [
           {"type": "UiRect", "anchoredPosition": [400, 100], "size": [200, 200]},
           {"type": "Image"},
           {"type": "ScrollRect", "content": "Canvas/Menu/List/Items:UiRect", "horizontal": false,
            "normalizedPosition": [0, 0.75]}],
         "children": [{"name": "Items", "components": [
           {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 600]}]}]}
      ]}
   ]}
]})";

// Loads the scene above into a fresh world for each test, so one test may switch objects off or
// scroll without affecting the next.
class UiSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::log().clear();
        engine::LoadResult r = engine::SceneLoader(world).loadSceneText(kScene, "ui.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise
        // follow a null probe.
        ASSERT_TRUE(r.ok) << r.error;
        // The loader returns the objects as roots; they become part of the world here, so looking
        // them up by path has to wait until after this call.
        world.replaceScene(std::move(r.roots));
        probe = world.findPath("Game")->getComponent<UiProbe>();
    }
    engine::World world;
    UiProbe* probe = nullptr;
};

TEST_F(UiSceneTest, FieldsLoadFromTheScene) {
    auto* label = world.findPath("Canvas/Menu/PlayButton/Label")->getComponent<engine::Text>();
    EXPECT_EQ(label->text(), "PLAY");
    EXPECT_EQ(label->fontSize, 32);
    EXPECT_EQ(label->alignment, engine::TextAlignment::MiddleCenter);
    EXPECT_TRUE(label->bold);
    auto* image = world.findPath("Canvas/Menu/PlayButton")->getComponent<engine::Image>();
    EXPECT_EQ(image->fillMethod, engine::FillMethod::Radial360);
    // The scene asks for 1.5; the amount is held to 1.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(image->displayedPicture(), "button");
    // The override wins over the picture from the scene for as long as it is set.
    image->overridePicture = "button_pressed";
    EXPECT_EQ(image->displayedPicture(), "button_pressed");
    auto* slider = world.findPath("Canvas/Menu/Volume")->getComponent<engine::Slider>();
    // 6.6 from the scene, rounded because wholeNumbers is on.
    EXPECT_FLOAT_EQ(slider->value(), 7);
    // Loading the value ran no handler: its references were not resolved then.
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(engine::log().countContaining("UI handler"), 0u);
}

TEST_F(UiSceneTest, LoadedHandlersRunOnClickAndSlide) {
    auto& ui = world.system<engine::UiSystem>();
    auto* slider = world.findPath("Canvas/Menu/Volume")->getComponent<engine::Slider>();
    // A touch at the slider's right end drags it to the maximum.
    const engine::UiBox box =
        world.findPath("Canvas/Menu/Volume")->getComponent<engine::UiRect>()->screenRect({1280, 720});
    // One pixel inside the edge, so that the point surely hits the slider. On a 400-pixel bar that
    // is 399/400 of the way, or 9.975 on the scale to 10, which rounds to 10.
    ui.pointerDown({box.max.x - 1, box.center().y}, {1280, 720});
    ui.pointerUp({box.max.x - 1, box.center().y}, {1280, 720});
    EXPECT_FLOAT_EQ(slider->value(), 10);

    // Tapping the label clicks the button beneath it.
    ui.pointerDown({640, 360}, {1280, 720});
    ui.pointerUp({640, 360}, {1280, 720});
    // The slider passes its new value first, then the button runs its handlers in scene order.
    // There is no "int 7", so the value set at load was not announced later either.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"int 10", "int 2", "text Level2"}));
    // The button's third handler switches off Menu, an ancestor of the button itself, while the
    // click is being handled.
    EXPECT_FALSE(world.findPath("Canvas/Menu")->activeSelf());
    // The button's own flags are unchanged; it refuses because its ancestor is off.
    EXPECT_EQ(ui.click(*world.findPath("Canvas/Menu/PlayButton")), engine::ClickResult::Inactive);
}

TEST_F(UiSceneTest, ScrollViewMovesItsContentWithinRange) {
    auto* list = world.findPath("Canvas/Menu/List")->getComponent<engine::ScrollRect>();
    auto* items = world.findPath("Canvas/Menu/List/Items")->getComponent<engine::UiRect>();
    // The path in the scene must have resolved to this very component, or the position checks
    // below would watch the wrong rectangle.
    ASSERT_EQ(list->content.get(), items);
    // The content hangs from the viewport's top, 400 units of it hidden below. The scene's position waits for
    // the first frame, when the content can be measured.
    EXPECT_FLOAT_EQ(list->normalizedPosition().y, 1.0f);
    world.step(engine::kDefaultFrameTime);
    EXPECT_NEAR(list->normalizedPosition().y, 0.75f, 1e-5f);
    // The content is 600 high in a viewport of 200, so 400 units can scroll. Position 1 is the
    // top, so 0.75 means a shift of (1 - 0.75) * 400 = 100.
    EXPECT_NEAR(items->anchoredPosition.y, 100, 1e-3f);
    EXPECT_FLOAT_EQ(list->normalizedPosition().x, 0.0f);
    struct Case {
        engine::Vec2 set;
        float expectedY;
        engine::Vec2 anchored;
    };
    // Position 0 shifts the content by the full 400 and 0.5 by 200. A position of 2 is held to 1,
    // which is no shift.
    const Case cases[] = {{{0, 0}, 0, {0, 400}}, {{1, 0.5f}, 0.5f, {0, 200}}, {{0, 2}, 1, {0, 0}}};
    for (const Case& c : cases) {
        list->setNormalizedPosition(c.set);
        EXPECT_NEAR(list->normalizedPosition().y, c.expectedY, 1e-5f);
        EXPECT_NEAR(items->anchoredPosition.x, c.anchored.x, 1e-3f);  // horizontal scrolling is off
        EXPECT_NEAR(items->anchoredPosition.y, c.anchored.y, 1e-3f);
    }
    // Starts from the top, where the last row left the content. The next call asks for 1000 more
    // and stops at 400, the end of the range.
    list->scrollBy({0, 100});
    EXPECT_NEAR(items->anchoredPosition.y, 100, 1e-3f);
    list->scrollBy({0, 1000});
    EXPECT_NEAR(items->anchoredPosition.y, 400, 1e-3f);
    EXPECT_NEAR(list->normalizedPosition().y, 0, 1e-5f);
    // A finger dragging down on the wide phone moves the content back down, in canvas units.
    auto& ui = world.system<engine::UiSystem>();
    const engine::Vec2 wide{2400, 1080};
    const engine::UiBox box =
        world.findPath("Canvas/Menu/List")->getComponent<engine::UiRect>()->screenRect(wide);
    // The list is 200 units high, so its height in pixels divided by 200 gives the pixels per
    // canvas unit on this screen.
    const float k = box.size().y / 200.0f;
    ui.pointerDown(box.center(), wide);
    // Y grows upward, so subtracting moves the finger down. The drag is 50 units long whatever the
    // scale, and takes the shift from 400 to 350.
    ui.pointerMove(box.center() - engine::Vec2{0, 50 * k}, wide);
    ui.pointerUp(box.center() - engine::Vec2{0, 50 * k}, wide);
    EXPECT_NEAR(items->anchoredPosition.y, 350, 1e-2f);
}

}  // namespace
}  // namespace uitest
