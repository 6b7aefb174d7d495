// LevelHudTemplateTest.cpp -- the shipped LevelHUD template, instanced the way a level scene instances it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/MissionCompleteHandlerScript.h"
#include "game/hud/MissionFailedHandlerScript.h"
#include "game/hud/RewardedCashScreenScript.h"
#include "game/hud/UIManagerScript.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchStick.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;
// Time scale expected while a HUD screen is up. It is tiny but not zero, and EXPECT_FLOAT_EQ
// allows only rounding error, so another small value would fail.
constexpr float kPause = 0.00001f;
// Screen size handed to the rectangle and hit-test calls; fixed points such as {190, 180} and the
// 110-pixel minimum are meant at this size.
const engine::Vec2 kReference{1280, 720};

using game::UIManagerScript;

// The smallest level a HUD can sit in: just the template copy, named as every level names it.
constexpr const char* kScene = R"({"objects": [{"name": "LevelHUD", "template": "LevelHUD"}]})";

// Loads the shipped template into a new world for each test through the same scene loader, then
// steps one frame and keeps the HUD manager. Tests reach objects by path and act on them through
// UI clicks, pointer events or direct HUD calls, so a renamed object or a lost reference in the
// template shows up here.
class LevelHudTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        // The static reference outlives a world. Clearing it first means that a later match with
        // hud can only come from this copy of the template.
        UIManagerScript::Insatnce = nullptr;
        // Cleared before loading, so the test that looks for error lines sees those of this load
        // only.
        engine::log().clear();
        // Must come before the load, since the scene text names its template and the content
        // directory is where it is found.
        world.setContentDir(FPS_CONTENT_DIR);
        engine::LoadResult r = engine::SceneLoader(world).loadSceneText(kScene, "HudTemplateScene");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-loaded scene.
        ASSERT_TRUE(r.ok) << r.error;
        // Hands the loaded roots over to the world; path lookups find them only after this.
        world.replaceScene(std::move(r.roots));
        world.step(kFrame);
        hud = world.findPath("LevelHUD/HUD")->getComponent<UIManagerScript>();
        ASSERT_NE(hud, nullptr);
    }

    engine::GameObject* obj(std::string_view path) { return world.findPath(path); }
    // Looks at the object's own flag, not at its parents. A path that does not exist also reads as
    // hidden, so after a rename an EXPECT_FALSE on the old path still passes.
    bool shown(std::string_view path) {
        engine::GameObject* o = obj(path);
        return o && o->activeSelf();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    engine::UiSystem& ui() { return world.system<engine::UiSystem>(); }

    // Visits the object first and then its descendants depth first. It applies no active filter,
    // which lets the checks cover buttons on screens that start closed.
    static void walk(engine::GameObject& o, const std::function<void(engine::GameObject&)>& f) {
        f(o);
        for (auto& c : o.children()) walk(*c, f);
    }

    engine::World world;
    UIManagerScript* hud = nullptr;
};

TEST_F(LevelHudTemplate, LoadsCleanlyAndBecomesTheLevelsHudManager) {
    // Only error lines count; warnings and plain messages may appear during the load.
    for (const engine::LogLine& line : engine::log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_EQ(UIManagerScript::Insatnce.get(), hud);
    // Stops before the loop could index past the end. The order matters as well, because
    // TriggerScreen takes the index: 1 is the complete screen and 2 the failed one.
    ASSERT_EQ(hud->Screens.size(), 3u);
    const char* screens[] = {"LevelHUD/Canvas/PauseScreen", "LevelHUD/Canvas/CompleteScreen",
                             "LevelHUD/Canvas/FailedScreen"};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(hud->Screens[i]) << i;
        EXPECT_EQ(hud->Screens[i].get(), obj(screens[i])) << i;
        EXPECT_FALSE(hud->Screens[i]->activeSelf()) << i;
    }
    EXPECT_FALSE(hud->isGamePause);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_EQ(hud->rateUsLink, "https://play.google.com/store");
}

struct RefCase {
    const char* path;
    const char* type;  // a registered component type the object must carry; "" for a plain object
    // The object's own flag at load, not whether it can be seen: the Music slider is true although
    // its PauseScreen starts inactive.
    bool activeAtStart;
};

// Each RefCase runs as a test of its own with a newly loaded template, so one missing path does
// not hide the others.
class LevelHudReference : public LevelHudTemplate, public ::testing::WithParamInterface<RefCase> {};

// The paths level scenes and the player's components point at; renaming one breaks every level silently.
TEST_P(LevelHudReference, ExistsWithItsComponentAndStartState) {
    const RefCase c = GetParam();
    engine::GameObject* o = obj(c.path);
    ASSERT_NE(o, nullptr) << c.path;
    EXPECT_EQ(o->activeSelf(), c.activeAtStart) << c.path;
    // An empty type means that existing in the right start state is all that is asked, as for
    // Headshot and LoadingScreen.
    if (*c.type == '\0') return;
    // Looks the name up in the registry first, so a mistyped or unregistered type is told apart
    // from an object that lacks the component.
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    bool found = false;
    // isA is used instead of comparing names, so a component derived from the wanted type counts
    // too.
    for (auto& comp : o->components()) found = found || comp->typeInfo().isA(*type);
    EXPECT_TRUE(found) << c.path << " has no " << c.type;
}

// Each row pins a path, a component and a start flag. Moving an object in the template means
// changing its row together with everything that refers to that path.
INSTANTIATE_TEST_SUITE_P(
    Paths, LevelHudReference,
    ::testing::Values(RefCase{"LevelHUD/Canvas/Counter", "Text", true},
                      RefCase{"LevelHUD/Canvas/LevelLabel", "Text", true},
                      RefCase{"LevelHUD/Canvas/Headshot", "", false},
                      RefCase{"LevelHUD/Canvas/Streak", "Text", false},
                      RefCase{"LevelHUD/Canvas/Alert", "Text", false},
                      RefCase{"LevelHUD/Canvas/PauseScreen/Music", "Slider", true},
                      RefCase{"LevelHUD/Canvas/PauseScreen/Sound", "Slider", true},
                      RefCase{"LevelHUD/Canvas/PauseScreen/Sensitivity", "Slider", true},
                      RefCase{"LevelHUD/Canvas/TopBar/Health/HealthText", "Text", true},
                      RefCase{"LevelHUD/Canvas/TopBar/Health/Bar/Fill", "Image", true},
                      RefCase{"LevelHUD/Canvas/TopBar/Ammo/AmmoText", "Text", true},
                      RefCase{"LevelHUD/Canvas/TopBar/Grenades/GrenadeText", "Text", true},
                      RefCase{"LevelHUD/Canvas/TopBar/Cash", "Text", true},
                      RefCase{"LevelHUD/Canvas/PainFlash", "Image", true},
                      RefCase{"LevelHUD/Canvas/CompleteScreen", "MissionCompleteHandlerScript", false},
                      RefCase{"LevelHUD/Canvas/FailedScreen", "MissionFailedHandlerScript", false},
                      RefCase{"LevelHUD/Canvas/RewardedCashScreen", "RewardedCashScreenScript", false},
                      RefCase{"LevelHUD/Canvas/LoadingScreen", "", false},
                      RefCase{"LevelHUD/Canvas/Controls/Fire1", "TouchButton", true},
                      RefCase{"LevelHUD/Canvas/Controls/Stick", "TouchStick", true}));

TEST_F(LevelHudTemplate, PauseButtonOpensThePauseScreenAndResumeClosesIt) {
    // Clicks through the UI system, so the button's own handler list in the template is exercised
    // and not just the HUD method behind it.
    ASSERT_EQ(ui().click(*obj("LevelHUD/Canvas/BtnPause")), engine::ClickResult::Clicked);
    frames(2);
    EXPECT_TRUE(shown("LevelHUD/Canvas/PauseScreen"));
    EXPECT_TRUE(hud->isGamePause);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), kPause);
    // Controls and read-outs go away under a screen, so a stray thumb cannot fire through it.
    EXPECT_FALSE(shown("LevelHUD/Canvas/Controls"));
    EXPECT_FALSE(shown("LevelHUD/Canvas/Counter"));
    EXPECT_FALSE(shown("LevelHUD/Canvas/BtnPause"));

    // The pause button is hidden by now, so the way back is the button inside the screen. It must
    // undo all of it: screen, flag, time scale and controls.
    ASSERT_EQ(ui().click(*obj("LevelHUD/Canvas/PauseScreen/BtnResume")), engine::ClickResult::Clicked);
    frames(1);
    EXPECT_FALSE(shown("LevelHUD/Canvas/PauseScreen"));
    EXPECT_FALSE(hud->isGamePause);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_TRUE(shown("LevelHUD/Canvas/Controls"));
    EXPECT_TRUE(shown("LevelHUD/Canvas/BtnPause"));
}

struct ResultCase {
    // Index into the HUD's Screens list, passed straight to TriggerScreen.
    int screen;
    double wait;  // real seconds until the screen is up: the complete screen always shows the badge first
    const char* path;
};

// Runs the same checks for winning and losing, which differ only in index, waiting time and path.
class LevelHudResult : public LevelHudTemplate, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(LevelHudResult, OpensOverTheHudAndClearsTheLingeringPopUps) {
    const ResultCase c = GetParam();
    // The menu's stats holder says which mode ended; without it the complete screen unlocks nothing.
    world.createObject("Holder")->addComponent<game::MMStatsHolder>()->selectedMode = 0;
    // Gives the new holder a frame before the screen that reads it is triggered.
    frames(1);
    // Both pop-ups start inactive, so they are switched on by hand; otherwise the checks below
    // would pass without the screen clearing anything.
    obj("LevelHUD/Canvas/Headshot")->setActive(true);
    obj("LevelHUD/Canvas/Alert")->setActive(true);
    // The requested delay is zero, so the waiting time in the case is all that remains before the
    // screen.
    hud->TriggerScreen(c.screen, 0.0f);
    // The extra 0.1 second is a margin of a few frames: 5.1 real seconds for the complete screen,
    // 0.1 for the failed one.
    world.advanceRealSeconds(c.wait + 0.1, kFrame);
    EXPECT_TRUE(shown(c.path));
    EXPECT_FLOAT_EQ(world.clock().timeScale(), kPause);
    EXPECT_FALSE(shown("LevelHUD/Canvas/Headshot"));
    EXPECT_FALSE(shown("LevelHUD/Canvas/Alert"));
    EXPECT_FALSE(shown("LevelHUD/Canvas/Controls"));
    EXPECT_FALSE(shown("LevelHUD/Canvas/Badge"));
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelHudResult,
                         ::testing::Values(ResultCase{1, 5.0, "LevelHUD/Canvas/CompleteScreen"},
                                           ResultCase{2, 0.0, "LevelHUD/Canvas/FailedScreen"}));

TEST_F(LevelHudTemplate, FailedScreenOffersTheCoinVideo) {
    // Index 2 is the failed screen, which needs no badge time, so two frames are enough.
    hud->TriggerScreen(2, 0.0f);
    frames(2);
    ASSERT_TRUE(shown("LevelHUD/Canvas/FailedScreen/AdOffer"));
    EXPECT_TRUE(shown("LevelHUD/Canvas/FailedScreen/AdOffer/Icon"));
    ASSERT_EQ(ui().click(*obj("LevelHUD/Canvas/FailedScreen/AdOffer")), engine::ClickResult::Clicked);
    // Read directly after the click with no frame between, so the handler has to open the offer at
    // once; closing below works the same way.
    EXPECT_TRUE(shown("LevelHUD/Canvas/RewardedCashScreen"));
    ASSERT_EQ(ui().click(*obj("LevelHUD/Canvas/RewardedCashScreen/BtnClose")), engine::ClickResult::Clicked);
    EXPECT_FALSE(shown("LevelHUD/Canvas/RewardedCashScreen"));
}

TEST_F(LevelHudTemplate, SensitivitySliderSavesTheSetting) {
    // setValue alone must set off the slider's change handlers, since nothing else here writes the
    // setting to the store.
    obj("LevelHUD/Canvas/PauseScreen/Sensitivity")->getComponent<engine::Slider>()->setValue(7.0f);
    EXPECT_FLOAT_EQ(world.store().getFloat("sensitivity"), 7.0f);
}

struct ScreenCase {
    engine::Vec2 screen;
};

// Each screen size gets its own loaded template, so no layout carries over from one size to the
// next.
class FireButtonOnScreen : public LevelHudTemplate, public ::testing::WithParamInterface<ScreenCase> {};

// Phones differ in aspect: the fire button must stay under the right thumb on each of them.
TEST_P(FireButtonOnScreen, HitTestFindsItBottomRight) {
    const engine::Vec2 screen = GetParam().screen;
    // The canvas factor turns template units into pixels of the tested screen, so the same spot is
    // aimed at on every phone.
    const float k = obj("LevelHUD/Canvas")->getComponent<engine::Canvas>()->scaleFactor(screen);
    // The spot lies 150 units in from the right edge and 190 up from the bottom, as y grows
    // upwards. With a factor of 1 at 1280x720 that is {1130, 190}.
    const engine::Vec2 point{screen.x - 150.0f * k, 190.0f * k};
    const engine::UiHit hit = ui().hitTest(point, screen);
    ASSERT_TRUE(hit);
    ASSERT_NE(hit.target, nullptr);
    // The hit gives back a general pointer target; the cast yields null if another kind of
    // control, such as the look pad, lies on top.
    auto* fire = dynamic_cast<platform::TouchButton*>(hit.target);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->button, "Fire1");
    EXPECT_EQ(fire->gameObject(), obj("LevelHUD/Canvas/Controls/Fire1"));
    // Checks the aimed point itself, so the hit also proves the position: at 1280x720, 1130 lies
    // beyond 960 and 190 below 360.
    EXPECT_GT(point.x, screen.x * 0.75f);
    EXPECT_LT(point.y, screen.y * 0.5f);
}

// Covers 16:9 at two sizes, the longer 19.5:9 and the squarer 4:3, so both stretched and narrowed
// layouts are tried.
INSTANTIATE_TEST_SUITE_P(Phones, FireButtonOnScreen,
                         ::testing::Values(ScreenCase{{1280, 720}}, ScreenCase{{1920, 1080}},
                                           ScreenCase{{2340, 1080}}, ScreenCase{{960, 720}}));

TEST_F(LevelHudTemplate, TouchingAndLiftingTheFireButtonHoldsAndLetsGoOfFire1) {
    auto* fire = obj("LevelHUD/Canvas/Controls/Fire1")->getComponent<platform::TouchButton>();
    // Takes the centre from the laid-out rectangle and not from fixed numbers, so moving the
    // button in the template does not break this test.
    const engine::Vec2 at = fire->gameObject()->getComponent<engine::UiRect>()->screenRect(kReference).center();
    // The pressed state is read right after each pointer call, so it must change inside the call
    // and not on the next frame.
    ui().pointerDown(at, kReference, 3);
    EXPECT_TRUE(fire->isPressed());
    ui().pointerUp(at, kReference, 3);
    EXPECT_FALSE(fire->isPressed());
}

// Every on-screen control is reachable at its own centre: nothing covers another. The look pad lies under
// the buttons on purpose and takes what they leave.
TEST_F(LevelHudTemplate, EachControlIsTheTopTargetAtItsCentre) {
    // Counts what was really checked; without it an empty Controls object would pass.
    int controls = 0;
    walk(*obj("LevelHUD/Canvas/Controls"), [&](engine::GameObject& o) {
        // Buttons and sticks are both pointer targets, so one pointer can hold either and be
        // compared with the hit below.
        engine::PointerTarget* target = o.getComponent<platform::TouchButton>();
        if (!target) target = o.getComponent<platform::TouchStick>();
        if (!target || o.name() == "LookPad") return;
        ++controls;
        const engine::Vec2 c = o.getComponent<engine::UiRect>()->screenRect(kReference).center();
        // If another control covered this centre, the hit would return that one and the comparison
        // would name the covered object.
        EXPECT_EQ(ui().hitTest(c, kReference).target, target) << o.path();
    });
    EXPECT_EQ(controls, 7);  // the stick and six buttons
    // Points between the buttons, where the touch has to fall through to the look pad lying
    // beneath them.
    for (engine::Vec2 free : {engine::Vec2{800, 500}, engine::Vec2{1000, 600}, engine::Vec2{700, 200}}) {
        auto* pad = dynamic_cast<platform::TouchStick*>(ui().hitTest(free, kReference).target);
        ASSERT_NE(pad, nullptr) << free.x << "," << free.y;
        EXPECT_TRUE(pad->lookPad);
        EXPECT_EQ(pad->horizontalAxis, "Mouse X");
    }
    // The stick and the look pad share one type, so the cast alone cannot tell them apart; the
    // lookPad flag checked next does.
    const engine::UiHit stick = ui().hitTest({190, 180}, kReference);
    EXPECT_NE(dynamic_cast<platform::TouchStick*>(stick.target), nullptr);
    EXPECT_FALSE(obj("LevelHUD/Canvas/Controls/Stick")->getComponent<platform::TouchStick>()->lookPad);
}

TEST_F(LevelHudTemplate, TouchButtonsCoverEveryGameplayInput) {
    std::vector<std::string> inputs;
    walk(*obj("LevelHUD"), [&](engine::GameObject& o) {
        if (auto* b = o.getComponent<platform::TouchButton>()) {
            inputs.push_back(b->button);
            // Ties the object's name to the input it drives, so Controls/Fire1 cannot end up
            // sending another button.
            EXPECT_EQ(o.name(), b->button) << o.path();
        }
    });
    // Checks one way only: each of these six inputs needs a button, while further buttons would be
    // accepted.
    for (const char* name : {"Fire1", "Aim", "Jump", "Crouch", "Reload", "ThrowGrenade"})
        EXPECT_NE(std::find(inputs.begin(), inputs.end(), name), inputs.end()) << name;
}

// Phone-sized: a thumb needs 110 reference pixels, a glance needs 28-point labels.
TEST_F(LevelHudTemplate, ButtonsAreThumbSizedWithReadableLabels) {
    int checked = 0;
    walk(*obj("LevelHUD"), [&](engine::GameObject& o) {
        // Covers menu buttons as well as touch controls, on closed screens too.
        const bool pressable = o.getComponent<engine::Button>() || o.getComponent<platform::TouchButton>();
        if (!pressable) return;
        ++checked;
        const engine::Vec2 size = o.getComponent<engine::UiRect>()->screenRect(kReference).size();
        // The small allowance absorbs float rounding, so a button of exactly 110 passes.
        EXPECT_GE(size.x, 110.0f - 1e-3f) << o.path();
        EXPECT_GE(size.y, 110.0f - 1e-3f) << o.path();
        // Walks the button itself and everything under it, so a label nested several levels down
        // is measured too.
        walk(o, [&](engine::GameObject& child) {
            if (auto* t = child.getComponent<engine::Text>()) {
                EXPECT_GE(t->fontSize, 28) << child.path();
            }
        });
    });
    // A floor and not an exact count: buttons may be added freely, but a walk that finds almost
    // none fails.
    EXPECT_GE(checked, 20);
    EXPECT_GE(obj("LevelHUD/Canvas/Counter")->getComponent<engine::Text>()->fontSize, 40);
}

// A handler naming a missing operation only fails when tapped; catch the typo here instead.
TEST_F(LevelHudTemplate, EveryHandlerReachesAnOperation) {
    int handlers = 0;
    // Resolves a handler by reflection without running it: the target must exist, one of its
    // components must have the operation, and the argument must fit. No button is pressed, so the
    // scene stays as loaded.
    auto check = [&](const engine::UiHandler& h, const std::string& where) {
        ++handlers;
        engine::GameObject* target = h.target.get();
        // Inside the lambda a failed assertion returns from this check only, so the remaining
        // handlers are still examined.
        ASSERT_NE(target, nullptr) << where << " " << h.operation;
        std::string_view op = h.operation;
        std::string_view typeName;
        // Splits at the last dot: "UIManagerScript.BtnOnMainClick" gives the type UIManagerScript
        // and the operation BtnOnMainClick. Without a dot the type stays empty and every component
        // on the target is searched.
        if (auto dot = op.rfind('.'); dot != std::string_view::npos) {
            typeName = op.substr(0, dot);
            op = op.substr(dot + 1);
        }
        // Plain SetActive belongs to the object and not to a component, so it is settled here and
        // only needs a true or false argument.
        if (op == "SetActive" && typeName.empty()) {
            EXPECT_TRUE(h.argument.value.isBool()) << where;
            return;
        }
        bool found = false;
        for (auto& c : target->components()) {
            if (!typeName.empty()) {
                const engine::TypeInfo* t = engine::TypeRegistry::instance().find(typeName);
                // An unknown type name skips every component, so found stays false and the mistake
                // is reported at the end.
                if (!t || !c->typeInfo().isA(*t)) continue;
            }
            if (const engine::OpInfo* info = c->typeInfo().findOp(op)) {
                found = true;
                // A handler carries a single argument, so an operation with two or more parameters
                // could not be called from one.
                EXPECT_LE(info->arity, 1) << where;
                if (info->arity == 1) {
                    // An operation with one parameter must also be given a value in the template.
                    EXPECT_FALSE(h.argument.value.isNone()) << where << " " << h.operation;
                }
            }
        }
        EXPECT_TRUE(found) << where << ": " << h.operation << " on " << target->path();
    };
    walk(*obj("LevelHUD"), [&](engine::GameObject& o) {
        if (auto* b = o.getComponent<engine::Button>()) {
            // A button with no handler at all would pass the per-handler checks, so it is caught
            // separately. Sliders are not held to this.
            EXPECT_FALSE(b->onClick.empty()) << o.path();
            for (const auto& h : b->onClick) check(h, o.path());
        }
        if (auto* s = o.getComponent<engine::Slider>())
            for (const auto& h : s->onValueChanged) check(h, o.path());
    });
    // A floor on the total, so that a walk that finds few handlers cannot pass unnoticed.
    EXPECT_GE(handlers, 25);
}

TEST_F(LevelHudTemplate, MenuButtonsGoToTheMainMenu) {
    for (const char* path : {"LevelHUD/Canvas/PauseScreen/BtnMenu", "LevelHUD/Canvas/CompleteScreen/BtnMenu",
                             "LevelHUD/Canvas/FailedScreen/BtnMenu"}) {
        const auto& handlers = obj(path)->getComponent<engine::Button>()->onClick;
        bool toMenu = false;
        // Other handlers may sit on the same button; one of them has to call BtnOnMainClick with
        // "MM". The argument is tested for being a string before it is read.
        for (const auto& h : handlers)
            toMenu = toMenu || (h.operation == "UIManagerScript.BtnOnMainClick" && h.argument.value.string() &&
                                *h.argument.value.string() == "MM");
        EXPECT_TRUE(toMenu) << path;
    }
}

TEST_F(LevelHudTemplate, CrossHairOverAnEnemyShowsItsMarksAndGrows) {
    engine::GameObject* cross = obj("LevelHUD/Canvas/CrossHair");
    // The resting scale comes from the template and is 1.8, not 1; over an enemy it becomes 2.1,
    // and both changes are read without a frame in between.
    EXPECT_FLOAT_EQ(cross->localScale().x, 1.8f);
    hud->SetCrossHairOnEnemy(true);
    EXPECT_TRUE(shown("LevelHUD/Canvas/CrossHair/EnemyMark"));
    EXPECT_FLOAT_EQ(cross->localScale().x, 2.1f);
    hud->SetCrossHairOnEnemy(false);
    EXPECT_FALSE(shown("LevelHUD/Canvas/CrossHair/EnemyMark"));
    EXPECT_EQ(hud->crossHairImages.size(), 4u);
}

}  // namespace
