// ButtonTest.cpp -- clicks run handler operations by name, with and without arguments, and only when allowed.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/ui/UiProbe.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace uitest {
namespace {

using engine::Button;
using engine::ClickResult;
using engine::Value;

// Fixture with one world, a target object carrying the recording UiProbe, and a separate object
// carrying the button. Tests queue handlers with handle(), click, and then read probe->calls to
// see which operations ran, in what order and with what converted argument.
class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log outlives a single test, and the tests below count its lines, so each one has to
        // start from an empty log.
        engine::log().clear();
        target = world.createObject("Target");
        probe = target->addComponent<UiProbe>();
        buttonObject = world.createObject("Play");
        button = buttonObject->addComponent<Button>();
    }
    // Appends to onClick without clearing it, so repeated calls build an ordered list. The target
    // is the probe's object; a test that wants another one edits onClick.back() afterwards.
    void handle(std::string operation, Value argument = {}) {
        engine::UiHandler h;
        h.target = target;
        h.operation = std::move(operation);
        h.argument.value = std::move(argument);
        button->onClick.push_back(h);
    }
    engine::World world;
    engine::GameObject* target = nullptr;
    UiProbe* probe = nullptr;
    engine::GameObject* buttonObject = nullptr;
    Button* button = nullptr;
};

// `recorded` is the exact string UiProbe pushes, so it checks both the parameter type that was
// reached and the value that arrived.
struct CallCase {
    const char* operation;
    Value argument;
    const char* recorded;
};

TEST_F(ButtonTest, ClickCallsTheNamedOperationWithItsArgument) {
    // The fraction reads "0.500000" because UiProbe formats with std::to_string, which prints six
    // decimals. The last row puts the component type before the operation name.
    const CallCase cases[] = {
        {"Ping", {}, "ping"},
        {"Ping", Value(5), "ping"},  // an argument the operation does not take is left unused
        {"Take", Value(7), "int 7"},
        {"TakeFloat", Value(0.5), "float 0.500000"},
        {"TakeText", Value("Level2"), "text Level2"},
        {"TakeFlag", Value(true), "flag on"},
        {"UiProbe.Take", Value(3), "int 3"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // The rows share one probe and one button. Without both clears, the second row would run
        // the first row's handler again and find extra entries in the record.
        probe->calls.clear();
        button->onClick.clear();
        handle(c.operation, c.argument);
        EXPECT_EQ(world.system<engine::UiSystem>().click(*buttonObject), ClickResult::Clicked);
        EXPECT_EQ(probe->calls, std::vector<std::string>{c.recorded});
    }
    // The log was last cleared in SetUp, so this covers the clicks of all rows, including the one
    // with an unused argument.
    EXPECT_EQ(engine::log().countContaining("UI handler"), 0u);
}

TEST_F(ButtonTest, HandlersRunInListOrderThenListeners) {
    handle("Take", Value(1));
    handle("Ping");
    button->addListener([&] { probe->calls.push_back("listener"); });
    EXPECT_TRUE(button->click());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"int 1", "ping", "listener"}));
    // One click counts once, however many handlers and listeners it ran.
    EXPECT_EQ(button->clickCount(), 1);
}

TEST_F(ButtonTest, ClickIsIgnoredWhenNotAllowed) {
    handle("Ping");
    struct Case {
        const char* what;
        // A function, so that each row spoils one condition inside the loop, after the state has
        // been reset.
        std::function<void()> spoil;
        ClickResult expected;
    };
    const Case cases[] = {
        {"not interactable", [&] { button->interactable = false; }, ClickResult::NotInteractable},
        {"object switched off", [&] { buttonObject->setActive(false); }, ClickResult::Inactive},
        {"parent switched off",
         [&] {
             auto* parent = world.createObject("Menu");
             buttonObject->setParent(parent);
             parent->setActive(false);
         },
         ClickResult::Inactive},
        {"button disabled", [&] { button->setEnabled(false); }, ClickResult::Inactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous row. If the button stayed under the switched-off "Menu", the last
        // row would report Inactive even if setEnabled(false) had no effect.
        buttonObject->setParent(nullptr);
        buttonObject->setActive(true);
        button->setEnabled(true);
        button->interactable = true;
        c.spoil();
        EXPECT_EQ(world.system<engine::UiSystem>().click(*buttonObject), c.expected);
        EXPECT_FALSE(button->click());
        // The record is not cleared between rows, so a handler that ran in an earlier row would
        // still show here.
        EXPECT_TRUE(probe->calls.empty());
    }
    // The target carries a UiProbe but no Button, which gives a result different from a button
    // that refuses.
    EXPECT_EQ(world.system<engine::UiSystem>().click(*target), ClickResult::NoButton);
}

TEST_F(ButtonTest, BrokenHandlersLogAnErrorAndTheRestStillRun) {
    struct Case {
        const char* operation;
        Value argument;
        bool dropTarget;
        const char* logged;
    };
    const Case cases[] = {
        {"Missing", {}, false, "has the operation \"Missing\""},
        {"Take", {}, false, "needs an argument"},
        {"Take", Value("seven"), false, "does not fit"},
        {"Both", Value(1), false, "takes 2 arguments"},
        {"Ping", {}, true, "has no target"},
        {"Button.Take", Value(1), false, "has the operation \"Button.Take\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        engine::log().clear();
        probe->calls.clear();
        button->onClick.clear();
        handle(c.operation, c.argument);
        // Must come before the healthy handler is queued: back() is still the broken one here, and
        // later it would be the wrong entry.
        if (c.dropTarget) button->onClick.back().target = nullptr;
        handle("Ping");
        // A failing handler does not turn the click itself into a refusal.
        EXPECT_TRUE(button->click());
        EXPECT_EQ(engine::log().countContaining(c.logged), 1u);
        // Exactly one "ping" shows that the broken handler called nothing and did not stop the
        // next one. In the row without a target both handlers name Ping, yet only the second is
        // recorded.
        EXPECT_EQ(probe->calls, std::vector<std::string>{"ping"});
    }
}

TEST_F(ButtonTest, SetActiveSwitchesTheTargetWhenNoComponentOffersIt) {
    // UiProbe registers no operation of this name, so the call falls through to the target object
    // itself.
    handle("SetActive", Value(false));
    EXPECT_TRUE(button->click());
    EXPECT_FALSE(target->activeSelf());
    // The stored handler is edited in place and the next click uses the new argument. The target
    // is inactive by then and can still be switched on.
    button->onClick.back().argument.value = Value(true);
    EXPECT_TRUE(button->click());
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(ButtonTest, RemovedTargetReadsAsMissing) {
    handle("Ping");
    world.destroy(target);
    world.step(engine::kDefaultFrameTime);
    // Drops whatever the removal and the frame may have logged, so the count below belongs to the
    // click alone.
    engine::log().clear();
    EXPECT_TRUE(button->click());
    EXPECT_EQ(engine::log().countContaining("has no target"), 1u);
}

}  // namespace
}  // namespace uitest
