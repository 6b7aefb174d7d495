// AppLifecycleTest.cpp -- who hears the application's focus, pause and quit events, and when.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AppLifecycle.h"
#include "engine/core/World.h"
#include "support/TestComponents.h"

namespace {

using engine::AppEvent;

// Collects the application events that reach one subscriber, in order of arrival. The tests tie
// such a collector to a component in the world, post events through the lifecycle system and
// compare the lists straight after, which works because post delivers before it returns.
struct Heard {
    std::vector<AppEvent> events;
    // The listener keeps a pointer to this object, so a Heard must stay where it is and outlive
    // every post that can still reach it.
    engine::AppLifecycle::Listener listener() {
        return [this](AppEvent e) { events.push_back(e); };
    }
};

class AppLifecycleTest : public ::testing::Test {
protected:
    // The component only serves as the owner of the subscription: its enabled state, its object's
    // active state and its removal decide whether the listener is called.
    test::TestHealth* subscriber(const char* name, Heard& heard) {
        auto* c = world.createObject(name)->addComponent<test::TestHealth>();
        lifecycle().subscribe(*c, heard.listener());
        return c;
    }
    engine::AppLifecycle& lifecycle() { return world.system<engine::AppLifecycle>(); }
    engine::World world;
};

TEST_F(AppLifecycleTest, EveryLiveSubscriberHearsEachEventInOrder) {
    Heard a, b;
    subscriber("A", a);
    subscriber("B", b);
    for (AppEvent e : {AppEvent::FocusLost, AppEvent::FocusGained, AppEvent::PauseAsked, AppEvent::QuitAsked})
        lifecycle().post(e);
    const std::vector<AppEvent> all{AppEvent::FocusLost, AppEvent::FocusGained, AppEvent::PauseAsked,
                                    AppEvent::QuitAsked};
    EXPECT_EQ(a.events, all);
    EXPECT_EQ(b.events, all);
}

TEST_F(AppLifecycleTest, DisabledInactiveAndRemovedSubscribersHearNothing) {
    Heard disabled, inactive, removed, live;
    subscriber("Disabled", disabled)->setEnabled(false);
    subscriber("Inactive", inactive)->gameObject()->setActive(false);
    world.destroy(subscriber("Removed", removed)->gameObject());
    subscriber("Live", live);
    // Removal takes effect at the end of a frame, so a step is needed before the post for the
    // removed object to be really gone.
    world.step(1.0 / 60.0);
    lifecycle().post(AppEvent::FocusLost);
    EXPECT_TRUE(disabled.events.empty());
    EXPECT_TRUE(inactive.events.empty());
    EXPECT_TRUE(removed.events.empty());
    EXPECT_EQ(live.events, std::vector<AppEvent>{AppEvent::FocusLost});
}

TEST_F(AppLifecycleTest, FocusFollowsTheLastFocusEvent) {
    EXPECT_TRUE(lifecycle().focused());
    lifecycle().post(AppEvent::FocusLost);
    EXPECT_FALSE(lifecycle().focused());
    // A pause request is no focus event and must leave the focus as it was.
    lifecycle().post(AppEvent::PauseAsked);
    EXPECT_FALSE(lifecycle().focused());
    lifecycle().post(AppEvent::FocusGained);
    EXPECT_TRUE(lifecycle().focused());
}

// Subscribing from inside a listener changes the list of subscribers while it is being walked. The
// newcomer must miss the event under way, and the first listener must still get both.
TEST_F(AppLifecycleTest, ASubscriberAddedWhileAnEventIsDeliveredHearsOnlyTheNextOne) {
    Heard first, late;
    auto* owner = world.createObject("Owner")->addComponent<test::TestHealth>();
    // Without this flag the second event would subscribe another component to the same list.
    bool added = false;
    lifecycle().subscribe(*owner, [&](AppEvent e) {
        first.events.push_back(e);
        if (!added) {
            added = true;
            subscriber("Late", late);
        }
    });
    lifecycle().post(AppEvent::FocusLost);
    lifecycle().post(AppEvent::FocusGained);
    EXPECT_EQ(first.events.size(), 2u);
    EXPECT_EQ(late.events, std::vector<AppEvent>{AppEvent::FocusGained});
}

}  // namespace
