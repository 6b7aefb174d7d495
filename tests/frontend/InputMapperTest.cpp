// InputMapperTest.cpp -- synthetic SDL events through the mapper into the input layer and the UI system.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "frontend/InputMapper.h"
#include "platform/input/InputLayer.h"
#include "platform/input/TouchButton.h"

namespace fronttest {
namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event mouseButton(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event controllerAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

class InputMapperTest : public ::testing::Test {
  protected:
    // Game code reads what was fed before the frame began.
    // As the window loop does: the mapper's frame work, then the world's step.
    void nextFrame() {
        mapper.frame(1.0f / 60.0f);
        world.step(1.0 / 60.0);
    }
    platform::InputLayer& layer() { return platform::InputLayer::of(world); }

    engine::World world;
    frontend::InputMapper mapper{world};
};

TEST_F(InputMapperTest, KeysDriveMovementAxesAndButtons) {
    struct Case {
        SDL_Scancode key;
        const char* axis;
        float value;
    };
    const Case axes[] = {{SDL_SCANCODE_W, "Vertical", 1},
                         {SDL_SCANCODE_S, "Vertical", -1},
                         {SDL_SCANCODE_D, "Horizontal", 1},
                         {SDL_SCANCODE_A, "Horizontal", -1}};
    for (const Case& c : axes) {
        mapper.handle(keyEvent(c.key, true));
        nextFrame();
        EXPECT_FLOAT_EQ(layer().getAxis(c.axis), c.value) << c.axis;
        EXPECT_FLOAT_EQ(layer().device().getAxis(c.axis), c.value) << c.axis;
        mapper.handle(keyEvent(c.key, false));
        nextFrame();
        EXPECT_FLOAT_EQ(layer().getAxis(c.axis), 0) << c.axis;
    }
    const std::pair<SDL_Scancode, const char*> buttons[] = {
        {SDL_SCANCODE_SPACE, "Jump"},         {SDL_SCANCODE_C, "Crouch"}, {SDL_SCANCODE_LSHIFT, "Run1"},
        {SDL_SCANCODE_R, "Reload"},           {SDL_SCANCODE_G, "ThrowGrenade"}, {SDL_SCANCODE_V, "Melee"}};
    for (const auto& [key, name] : buttons) {
        mapper.handle(keyEvent(key, true));
        nextFrame();
        EXPECT_TRUE(layer().getButtonDown(name)) << name;
        mapper.handle(keyEvent(key, false));
        nextFrame();
        EXPECT_FALSE(layer().getButton(name)) << name;
    }
    mapper.handle(keyEvent(SDL_SCANCODE_TAB, true));
    nextFrame();
    EXPECT_TRUE(layer().device().getButton("Inventory"));
}

// A stand-in for a shown name entry: it keeps what it is told.
struct TypedEntry : engine::TextEntry {
    void typeText(std::string_view utf8) override { text += utf8; }
    void eraseLast() override {
        if (!text.empty()) text.pop_back();
    }
    std::string text;
};

SDL_Event textEvent(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    return e;
}

TEST_F(InputMapperTest, TypedTextAndBackspaceGoToTheShownEntryOnly) {
    TypedEntry entry;
    mapper.handle(textEvent("lost"));
    EXPECT_EQ(entry.text, "") << "no entry shown: typing goes nowhere";

    engine::GameObject* owner = world.createObject("NameEntry");
    auto& ui = world.system<engine::UiSystem>();
    ui.focusTextEntry(*owner, entry);
    EXPECT_TRUE(ui.wantsText());
    mapper.handle(textEvent("Ana"));
    mapper.handle(textEvent("\xc3\xa9"));  // a key with an accent arrives as one UTF-8 piece
    EXPECT_EQ(entry.text, "Ana\xc3\xa9");
    SDL_Event back = keyEvent(SDL_SCANCODE_BACKSPACE, true);
    back.key.repeat = 1;  // held: keeps erasing
    mapper.handle(back);
    mapper.handle(back);
    EXPECT_EQ(entry.text, "Ana");

    ui.releaseTextEntry(entry);
    mapper.handle(textEvent("x"));
    EXPECT_EQ(entry.text, "Ana");

    // An entry whose object went away without releasing is never reached.
    ui.focusTextEntry(*owner, entry);
    world.destroy(owner);
    nextFrame();
    EXPECT_FALSE(ui.wantsText());
    mapper.handle(textEvent("y"));
    EXPECT_EQ(entry.text, "Ana");
}

TEST_F(InputMapperTest, OppositeKeysCancelOut) {
    mapper.handle(keyEvent(SDL_SCANCODE_A, true));
    mapper.handle(keyEvent(SDL_SCANCODE_D, true));
    nextFrame();
    EXPECT_FLOAT_EQ(layer().getAxis("Horizontal"), 0);
    mapper.handle(keyEvent(SDL_SCANCODE_A, false));
    nextFrame();
    EXPECT_FLOAT_EQ(layer().getAxis("Horizontal"), 1);
}

// A movement key pressed and let go between two frames moves for exactly one frame, at any frame rate.
TEST_F(InputMapperTest, AMoveKeyTappedBetweenTwoFramesMovesForOneFrame) {
    struct Case {
        const char* name;
        std::vector<std::pair<SDL_Scancode, bool>> gap1, gap2;  // key events before the first and second frame
        float first, second, third;
    };
    const Case cases[] = {
        {"tap", {{SDL_SCANCODE_D, true}, {SDL_SCANCODE_D, false}}, {}, 1, 0, 0},
        {"tap, then held", {{SDL_SCANCODE_D, true}, {SDL_SCANCODE_D, false}}, {{SDL_SCANCODE_D, true}}, 1, 1, 1},
        {"tap, tap again", {{SDL_SCANCODE_D, true}, {SDL_SCANCODE_D, false}},
         {{SDL_SCANCODE_D, true}, {SDL_SCANCODE_D, false}}, 1, 1, 0},
        {"held, let go", {{SDL_SCANCODE_D, true}}, {{SDL_SCANCODE_D, false}}, 1, 0, 0},
        {"tap with the other held", {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_D, true}, {SDL_SCANCODE_D, false}}, {}, 0, -1, -1},
    };
    for (const Case& c : cases) {
        engine::World w;
        frontend::InputMapper m{w};
        auto& in = platform::InputLayer::of(w);
        const auto step = [&] {
            m.frame(1.0f / 12.0f);
            w.step(1.0 / 12.0);
            return in.getAxis("Horizontal");
        };
        for (const auto& [key, down] : c.gap1) m.handle(keyEvent(key, down));
        EXPECT_FLOAT_EQ(step(), c.first) << c.name;
        for (const auto& [key, down] : c.gap2) m.handle(keyEvent(key, down));
        EXPECT_FLOAT_EQ(step(), c.second) << c.name;
        EXPECT_FLOAT_EQ(step(), c.third) << c.name;
    }
}

TEST_F(InputMapperTest, CapturedMouseLooksAndFires) {
    mapper.setMouseCaptured(true);
    mapper.handle(mouseMotion(30, -10));
    mapper.handle(mouseMotion(10, 0));
    mapper.handle(mouseButton(SDL_BUTTON_LEFT, true));
    mapper.handle(mouseButton(SDL_BUTTON_RIGHT, true));
    nextFrame();
    EXPECT_NEAR(layer().getAxis("Mouse X"), 4.0f, 1e-4f);
    // Moving the mouse up looks up: a positive Mouse Y.
    EXPECT_NEAR(layer().getAxis("Mouse Y"), 1.0f, 1e-4f);
    EXPECT_TRUE(layer().getButtonDown("Fire1"));
    EXPECT_TRUE(layer().getButton("Aim"));
    nextFrame();
    // Look deltas count for one frame only.
    EXPECT_FLOAT_EQ(layer().getAxis("Mouse X"), 0);
}

TEST_F(InputMapperTest, EscapeFreesTheMouseAndLetsGoOfButtons) {
    mapper.setMouseCaptured(true);
    mapper.handle(mouseButton(SDL_BUTTON_LEFT, true));
    mapper.handle(keyEvent(SDL_SCANCODE_W, true));
    mapper.handle(keyEvent(SDL_SCANCODE_ESCAPE, true));
    nextFrame();
    EXPECT_FALSE(mapper.mouseCaptured());
    EXPECT_FALSE(layer().getButton("Fire1"));
    EXPECT_FLOAT_EQ(layer().getAxis("Vertical"), 0);
    // During play, a free mouse click on the empty world takes the mouse again instead of firing.
    layer().setPointerLockWanted(true);
    mapper.handle(mouseButton(SDL_BUTTON_LEFT, true, 640, 360));
    nextFrame();
    EXPECT_TRUE(mapper.mouseCaptured());
    EXPECT_FALSE(layer().getButton("Fire1"));
}

TEST_F(InputMapperTest, BindingsFromTheSettingsReplaceTheDefaults) {
    frontend::Settings s;
    s.bindings["Jump"] = "J";
    s.bindings["Fire1"] = "Mouse Right";
    s.bindings["Aim"] = "Mouse Left";
    frontend::InputMapper custom(world, s);
    custom.setMouseCaptured(true);
    custom.handle(keyEvent(SDL_SCANCODE_J, true));
    custom.handle(mouseButton(SDL_BUTTON_RIGHT, true));
    nextFrame();
    EXPECT_TRUE(layer().getButton("Jump"));
    EXPECT_TRUE(layer().getButton("Fire1"));
    EXPECT_FALSE(layer().getButton("Aim"));
}

TEST_F(InputMapperTest, GamepadSticksAndTriggers) {
    mapper.handle(controllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    mapper.handle(controllerAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767));
    mapper.handle(controllerAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    mapper.handle(controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    mapper.frame(0.5f);
    nextFrame();
    EXPECT_FLOAT_EQ(layer().getAxis("Horizontal"), 1);
    // Stick up (negative raw y) walks forward.
    EXPECT_FLOAT_EQ(layer().getAxis("Vertical"), 1);
    EXPECT_GT(layer().getAxis("Mouse X"), 1);
    EXPECT_TRUE(layer().getButton("Fire1"));
    // Inside the dead zone the stick rests; a trigger let halfway back stays pressed until below its release point.
    mapper.handle(controllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));
    mapper.handle(controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 13000));
    nextFrame();
    EXPECT_FLOAT_EQ(layer().getAxis("Horizontal"), 0);
    EXPECT_TRUE(layer().getButton("Fire1"));
    mapper.handle(controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 2000));
    nextFrame();
    EXPECT_FALSE(layer().getButton("Fire1"));
}

TEST_F(InputMapperTest, TouchLeftHalfIsTheStickRightHalfLooks) {
    mapper.setScreen(1000, 800);
    mapper.handle(finger(SDL_FINGERDOWN, 1, 0.2f, 0.7f));
    // 100 px right and 100 px up of where the thumb landed: the full radius is an eighth of 800 px.
    mapper.handle(finger(SDL_FINGERMOTION, 1, 0.3f, 0.575f));
    mapper.handle(finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f));
    mapper.handle(finger(SDL_FINGERMOTION, 2, 0.82f, 0.5f));
    nextFrame();
    EXPECT_NEAR(layer().getAxis("Horizontal"), 0.7071f, 1e-3f);
    EXPECT_NEAR(layer().getAxis("Vertical"), 0.7071f, 1e-3f);
    EXPECT_NEAR(layer().getAxis("Mouse X"), 20 * 0.15f, 1e-3f);
    mapper.handle(finger(SDL_FINGERUP, 1, 0.3f, 0.575f));
    nextFrame();
    EXPECT_FLOAT_EQ(layer().getAxis("Horizontal"), 0);
}

// A full-screen canvas with a button in the lower-right corner at the reference size 200x100.
class UiClickTest : public ::testing::TestWithParam<engine::Vec2> {
  protected:
    UiClickTest() {
        auto* canvas = world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* o = world.createObject("Fire", canvas);
        auto* r = o->addComponent<engine::UiRect>();
        r->anchorMin = r->anchorMax = {1, 0};
        r->pivot = {1, 0};
        r->anchoredPosition = {-40, 40};
        r->size = {200, 100};
        o->addComponent<engine::Image>();
        button = o->addComponent<engine::Button>();
        rect = r;
    }
    engine::World world;
    engine::Button* button = nullptr;
    engine::UiRect* rect = nullptr;
};

TEST_P(UiClickTest, MouseAndTapClickTheButtonWhereItIsDrawn) {
    const engine::Vec2 screen = GetParam();
    frontend::InputMapper mapper(world);
    mapper.setScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const engine::UiBox box = rect->screenRect(screen);
    // SDL counts y from the top.
    const int x = static_cast<int>(box.center().x), y = static_cast<int>(screen.y - box.center().y);
    mapper.handle(mouseButton(SDL_BUTTON_LEFT, true, x, y));
    EXPECT_EQ(mapper.pressedButtons().count(button), 1u);
    mapper.handle(mouseButton(SDL_BUTTON_LEFT, false, x, y));
    EXPECT_EQ(button->clickCount(), 1);
    EXPECT_FALSE(mapper.mouseCaptured());

    mapper.handle(finger(SDL_FINGERDOWN, 7, static_cast<float>(x) / screen.x, static_cast<float>(y) / screen.y));
    mapper.handle(finger(SDL_FINGERUP, 7, static_cast<float>(x) / screen.x, static_cast<float>(y) / screen.y));
    EXPECT_EQ(button->clickCount(), 2);

    // Just outside the button's box, nothing is clicked.
    const int outside = static_cast<int>(box.min.x) - 3;
    mapper.handle(finger(SDL_FINGERDOWN, 8, static_cast<float>(outside) / screen.x, static_cast<float>(y) / screen.y));
    mapper.handle(finger(SDL_FINGERUP, 8, static_cast<float>(outside) / screen.x, static_cast<float>(y) / screen.y));
    EXPECT_EQ(button->clickCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, UiClickTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{2400, 1080}, engine::Vec2{800, 600}));

// A menu-like screen at 1280x720: a BACK button at the top left, an on-screen fire control at the bottom right,
// and empty space between them.
class PointerOwnershipTest : public ::testing::Test {
  protected:
    PointerOwnershipTest() {
        auto* canvas = world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        back = place(canvas, "Back", {0, 1}, {140, -60})->addComponent<engine::Button>();
        fire = place(canvas, "Fire", {1, 0}, {-140, 120})->addComponent<platform::TouchButton>();
        mapper.setScreen(1280, 720);
    }
    engine::GameObject* place(engine::GameObject* canvas, const char* name, engine::Vec2 anchor, engine::Vec2 at) {
        auto* o = world.createObject(name, canvas);
        auto* r = o->addComponent<engine::UiRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->anchoredPosition = at;
        r->size = {200, 80};
        o->addComponent<engine::Image>();
        return o;
    }
    void click(int x, int y) {
        mapper.handle(mouseButton(SDL_BUTTON_LEFT, true, x, y));
        mapper.handle(mouseButton(SDL_BUTTON_LEFT, false, x, y));
        mapper.syncPointerLock();
        world.step(1.0 / 60.0);
    }
    engine::UiSystem& ui() { return world.system<engine::UiSystem>(); }
    platform::InputLayer& layer() { return platform::InputLayer::of(world); }

    engine::World world;
    frontend::InputMapper mapper{world};
    engine::Button* back = nullptr;
    platform::TouchButton* fire = nullptr;
    // SDL window points, y from the top.
    static constexpr int kBackX = 140, kBackY = 60, kEmptyX = 640, kEmptyY = 360;
};

TEST_F(PointerOwnershipTest, AClickOnAnEmptyMenuAreaNeverTakesTheMouseAndBackStillWorks) {
    ASSERT_FALSE(layer().pointerLockWanted());
    click(kEmptyX, kEmptyY);
    EXPECT_FALSE(mapper.mouseCaptured());
    click(kBackX, kBackY);
    EXPECT_EQ(back->clickCount(), 1);
    EXPECT_FALSE(mapper.mouseCaptured());
    // Even a screen left behind by play (its lock wish switched off) keeps the pointer on its buttons.
    layer().setPointerLockWanted(true);
    click(kEmptyX, kEmptyY);
    ASSERT_TRUE(mapper.mouseCaptured());
    layer().setPointerLockWanted(false);
    mapper.syncPointerLock();
    EXPECT_FALSE(mapper.mouseCaptured());
    click(kBackX, kBackY);
    EXPECT_EQ(back->clickCount(), 2);
}

TEST_F(PointerOwnershipTest, AScreenOpeningFreesTheMouseAndPlayTakesItBack) {
    layer().setPointerLockWanted(true);
    click(kEmptyX, kEmptyY);
    ASSERT_TRUE(mapper.mouseCaptured());
    mapper.handle(mouseButton(SDL_BUTTON_LEFT, true));
    world.step(1.0 / 60.0);
    ASSERT_TRUE(layer().getButton("Fire1"));
    // The pause screen opens: the mouse is free at once and the trigger is let go.
    layer().setPointerLockWanted(false);
    mapper.syncPointerLock();
    EXPECT_FALSE(mapper.mouseCaptured());
    world.step(1.0 / 60.0);
    EXPECT_FALSE(layer().getButton("Fire1"));
    mapper.handle(mouseButton(SDL_BUTTON_LEFT, false));
    // RESUME: play goes on with the mouse looking again, no extra click needed.
    layer().setPointerLockWanted(true);
    mapper.syncPointerLock();
    EXPECT_TRUE(mapper.mouseCaptured());
    // Freed by Esc, it stays free through a pause and back until the player clicks the world.
    mapper.handle(keyEvent(SDL_SCANCODE_ESCAPE, true));
    layer().setPointerLockWanted(false);
    mapper.syncPointerLock();
    layer().setPointerLockWanted(true);
    mapper.syncPointerLock();
    EXPECT_FALSE(mapper.mouseCaptured());
}

TEST_F(PointerOwnershipTest, TouchControlsFollowTheLastInputAtOnce) {
    struct Step {
        const char* what;
        SDL_Event event;
        bool shownAfter;
    };
    const Step steps[] = {
        {"mouse move", mouseMotion(3, 0), false},
        {"finger", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), true},
        {"finger lifts", finger(SDL_FINGERUP, 1, 0.5f, 0.5f), true},
        {"key", keyEvent(SDL_SCANCODE_W, true), false},
        {"finger again", finger(SDL_FINGERDOWN, 2, 0.4f, 0.4f), true},
        {"stick resting in its dead zone", controllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000), true},
        {"stick pushed", controllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), false},
        {"mouse button", mouseButton(SDL_BUTTON_RIGHT, true, kEmptyX, kEmptyY), false},
    };
    for (const Step& s : steps) {
        mapper.handle(s.event);
        EXPECT_EQ(ui().touchControlsShown(), s.shownAfter) << s.what;
    }
    // Hidden, the fire control is not there for a click; the first touch on it works at once.
    const engine::Vec2 firePoint{1280 - 140, 120};
    EXPECT_EQ(ui().hitTest(firePoint, {1280, 720}).target, nullptr);
    mapper.handle(finger(SDL_FINGERDOWN, 3, firePoint.x / 1280, 1 - firePoint.y / 720));
    EXPECT_TRUE(fire->isPressed());
    world.step(1.0 / 60.0);
    EXPECT_TRUE(layer().getButton("Fire1"));
}

TEST_F(PointerOwnershipTest, ATouchFreesACapturedMouse) {
    layer().setPointerLockWanted(true);
    click(kEmptyX, kEmptyY);
    ASSERT_TRUE(mapper.mouseCaptured());
    mapper.handle(finger(SDL_FINGERDOWN, 1, 0.7f, 0.5f));
    EXPECT_FALSE(mapper.mouseCaptured());
    mapper.syncPointerLock();
    EXPECT_FALSE(mapper.mouseCaptured());
}

}  // namespace
}  // namespace fronttest
