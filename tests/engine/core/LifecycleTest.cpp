// LifecycleTest.cpp -- hook order across creation, switching on and off, copies, removal and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/TemplateLibrary.h"

namespace {

// The log shared by the tests here: each Recorder hook appends "label.hook", and a test compares
// the list with the order it expects. Being global, it outlives each world and also receives the
// hooks of objects that are being destroyed, so it has to be emptied before a test and between its
// stages.
std::vector<std::string> g_events;

class Recorder : public engine::Component {
    FPS_COMPONENT(Recorder, engine::Component)
public:
    // The default shows up in events whenever a hook runs before the test has set a label.
    std::string label = "r";
    // Points at another object so that the template test can see whether a copy's reference is
    // redirected or kept.
    engine::Ref<engine::GameObject> buddy;
    void awake() override { g_events.push_back(label + ".awake"); }
    void onEnable() override { g_events.push_back(label + ".enable"); }
    void start() override { g_events.push_back(label + ".start"); }
    void update() override { g_events.push_back(label + ".update"); }
    void fixedUpdate() override { g_events.push_back(label + ".fixed"); }
    void lateUpdate() override { g_events.push_back(label + ".late"); }
    void onDisable() override { g_events.push_back(label + ".disable"); }
    void onDestroy() override { g_events.push_back(label + ".destroy"); }
};
void Recorder::reflect(engine::TypeBuilder<Recorder>& t) {
    // Both fields are made known to reflection. The template test needs a copy to carry them over.
    t.field("label", &Recorder::label).field("buddy", &Recorder::buddy);
}
FPS_REGISTER(Recorder)

// Only overrides update: it must not be called for the other hooks.
class Counter : public engine::Component {
    FPS_COMPONENT(Counter, engine::Component)
public:
    int updates = 0;
    void update() override { ++updates; }
};
void Counter::reflect(engine::TypeBuilder<Counter>& t) { t.field("updates", &Counter::updates); }
FPS_REGISTER(Counter)

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // On an active object awake and enable have run by the time the label is set, so they are
    // logged as "r.awake" and "r.enable". On an inactive one they come later and carry the label.
    engine::Component* add(engine::GameObject* o, const std::string& label) {
        auto* r = static_cast<Recorder*>(o->addComponent(Recorder::staticType()));
        r->label = label;
        return r;
    }
    // Hands over the events since the last call and empties the log, so each expectation covers
    // one stage. Tests also call it just to drop the events of their setup.
    std::vector<std::string> take() {
        auto out = g_events;
        g_events.clear();
        return out;
    }
    engine::World world;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderOverAFrame) {
    // Sets the fixed step to a sixtieth of a second so that each frame below is expected to run
    // exactly one fixedUpdate.
    world.clock().setFixedDeltaTime(1.0f / 60.0f);
    auto* o = world.createObject("A");
    auto* r = static_cast<Recorder*>(o->addComponent(Recorder::staticType()));
    r->label = "a";
    // awake and enable ran inside addComponent, before the label was set
    EXPECT_EQ(take(), (Events{"r.awake", "r.enable"}));
    world.step(engine::kDefaultFrameTime);
    // The start that was due runs first, ahead of even the fixed update, and doesn't come back in
    // the second frame.
    EXPECT_EQ(take(), (Events{"a.start", "a.fixed", "a.update", "a.late"}));
    world.step(engine::kDefaultFrameTime);
    EXPECT_EQ(take(), (Events{"a.fixed", "a.update", "a.late"}));
}

// Switching a parent reaches its children, parent first in both directions. Neither awake nor
// start runs again.
TEST_F(LifecycleTest, SwitchingOffAndOnRunsDisableAndEnableOnly) {
    auto* parent = world.createObject("P");
    auto* child = world.createObject("C", parent);
    add(parent, "p");
    add(child, "c");
    world.step(engine::kDefaultFrameTime);
    take();
    parent->setActive(false);
    EXPECT_EQ(take(), (Events{"p.disable", "c.disable"}));
    // The child is off only through its parent: its own flag stays true, and so it comes back when
    // the parent does.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    world.step(engine::kDefaultFrameTime);
    EXPECT_TRUE(take().empty());
    parent->setActive(true);
    EXPECT_EQ(take(), (Events{"p.enable", "c.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectIsNotCreatedUntilFirstSwitchedOn) {
    auto* o = world.createObject("Late");
    o->setActive(false);
    add(o, "late");
    world.step(engine::kDefaultFrameTime);
    EXPECT_TRUE(take().empty());
    // Awake and enable run inside setActive, while start waits for the next step.
    o->setActive(true);
    EXPECT_EQ(take(), (Events{"late.awake", "late.enable"}));
    world.step(engine::kDefaultFrameTime);
    EXPECT_EQ(take()[0], "late.start");
}

TEST_F(LifecycleTest, ComponentSwitchedOnDuringUpdateStartsNextFrame) {
    auto* a = world.createObject("A");
    auto* b = world.createObject("B");
    add(a, "a");
    auto* rb = add(b, "b");
    world.step(engine::kDefaultFrameTime);
    rb->setEnabled(false);
    take();
    world.step(engine::kDefaultFrameTime);
    rb->setEnabled(true);
    // The switched-off component adds nothing to the frame, and its enable is logged at the moment
    // of the call, after that frame's hooks.
    EXPECT_EQ(take(), (Events{"a.fixed", "a.update", "a.late", "b.enable"}));
    world.step(engine::kDefaultFrameTime);
    auto e = take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "b.update"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "b.start"), 0);  // start runs once in a lifetime
}

// Destroy only marks the object. Searches skip it at once, but it lives through one more full
// frame, and then disable and destroy run and references to it turn null.
TEST_F(LifecycleTest, RemovalHappensAtEndOfFrameAndNullsReferences) {
    auto* o = world.createObject("Doomed");
    add(o, "d");
    world.step(engine::kDefaultFrameTime);
    take();
    engine::Ref<engine::GameObject> ref(o);
    world.destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(world.findPath("Doomed"), nullptr) << "an object being removed no longer answers searches";
    world.step(engine::kDefaultFrameTime);
    EXPECT_FALSE(ref);
    EXPECT_EQ(take(), (Events{"d.fixed", "d.update", "d.late", "d.disable", "d.destroy"})) << "it still runs the frame it was removed in";
}

TEST_F(LifecycleTest, DelayedRemovalWaitsGameTime) {
    auto* o = world.createObject("Later");
    engine::Ref<engine::GameObject> ref(o);
    world.destroy(o, 0.5f);
    // The delay is 0.5 s of game time: at 0.45 s the object is still there, and at 0.55 s it is
    // gone.
    world.advanceGameSeconds(0.45, engine::kDefaultFrameTime);
    EXPECT_TRUE(ref);
    world.advanceGameSeconds(0.1, engine::kDefaultFrameTime);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, CopyOfATemplateIsCreatedAtOnceAndRemapsInnerReferences) {
    auto tpl = std::make_unique<engine::GameObject>("Soldier");
    // The raw pointers stay usable after the moves below, since moving a unique_ptr hands over
    // ownership but leaves the object at its address.
    auto* tplRaw = tpl.get();
    auto head = std::make_unique<engine::GameObject>("Head");
    auto* headRaw = head.get();
    tpl->appendDetached(std::move(head));
    auto* rec = static_cast<Recorder*>(tplRaw->addComponent(Recorder::staticType()));
    rec->label = "s";
    rec->buddy = headRaw;
    auto* outside = world.createObject("Outside");
    world.templates().add("Soldier", std::move(tpl));
    EXPECT_TRUE(take().empty()) << "templates are not live";

    auto* copy = world.instantiate(*tplRaw);
    // The label is already "s" in awake, so the copy receives its field values before its hooks
    // run.
    EXPECT_EQ(take(), (Events{"s.awake", "s.enable"}));
    auto* copied = copy->getComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->buddy.get(), copy->find("Head")) << "reference inside the tree follows the copy";

    // Now the template refers to an object outside its own tree, which has no counterpart in a
    // copy, so the reference must be kept as it is.
    rec->buddy = outside;
    rec->label = "changed";
    auto* second = world.instantiate(*tplRaw);
    EXPECT_EQ(second->getComponent<Recorder>()->label, "changed") << "a changed template shows in later copies";
    EXPECT_EQ(second->getComponent<Recorder>()->buddy.get(), outside) << "outside references stay";
    // The earlier copy has its own values and doesn't follow later changes to the template.
    EXPECT_EQ(copied->label, "s");
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreCalled) {
    auto* o = world.createObject("C");
    auto* c = o->addComponent<Counter>();
    for (int i = 0; i < 3; ++i) world.step(engine::kDefaultFrameTime);
    EXPECT_EQ(c->updates, 3);
    // The type itself knows which hooks it overrides, so the world can pass over components that
    // have nothing to do in a phase.
    EXPECT_TRUE(Counter::staticType().hooks().update);
    EXPECT_FALSE(Counter::staticType().hooks().fixedUpdate);
    EXPECT_FALSE(Counter::staticType().hooks().lateUpdate);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneClear) {
    auto* keep = world.createObject("Keep");
    add(keep, "k");
    world.keepAcrossLoads(keep);
    auto* gone = world.createObject("Gone");
    add(gone, "g");
    take();
    // Replacing the scene with an empty one removes the old objects at once, without waiting for a
    // step. The kept object gets no hook calls at all, not even a disable and enable.
    world.replaceScene({});
    EXPECT_EQ(take(), (Events{"g.disable", "g.destroy"}));
    EXPECT_EQ(world.findPath("Keep"), keep);
}

TEST_F(LifecycleTest, FindsByTypeAndTagOnlyAmongActiveObjects) {
    auto* a = world.createObject("A");
    a->setTag("Player");
    a->addComponent<Counter>();
    auto* b = world.createObject("B");
    b->setTag("Player");
    auto* cb = b->addComponent<Counter>();
    // The object made first is switched off, so a search that ignored the active state would
    // return it, or count two, instead of finding just the second.
    a->setActive(false);
    EXPECT_EQ(world.findObjectOfType<Counter>(), cb);
    EXPECT_EQ(world.findWithTag("Player"), b);
    EXPECT_EQ(world.findAllWithTag("Player").size(), 1u);
    // Passing true includes inactive objects, which brings the count back to 2.
    EXPECT_EQ(world.findObjectsOfType<Counter>(true).size(), 2u);
}

}  // namespace
