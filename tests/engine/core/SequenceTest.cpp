// SequenceTest.cpp -- timed sequences and delayed calls: game against real time, time scales, stopping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace {

// Frame length used for every step and advance below. Three seconds take 180 frames, so it is 1/60
// s.
constexpr double kFrame = engine::kDefaultFrameTime;

// Every Ping of every Timed, so a call into a removed one would still be counted.
int g_pings = 0;

// Test component whose sequences append to marks each time they get past a wait, so a test
// advances the world and then reads how far they came. What a mark holds depends on the sequence:
// game time, real time, a frame number or just a step number.
class Timed : public engine::Component {
    FPS_COMPONENT(Timed, engine::Component)
public:
    std::vector<double> marks;  // game time at each step of the sequence
    int calls = 0;
    bool flag = false;

    engine::Sequence gameWaits(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await engine::wait(seconds);
            marks.push_back(world().clock().time());
        }
    }
    engine::Sequence realWaits(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await engine::waitReal(seconds);
            marks.push_back(world().clock().realTime());
        }
    }
    engine::Sequence frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::nextFrame();
            marks.push_back(static_cast<double>(world().clock().frameCount()));
        }
    }
    engine::Sequence waitFlag() {
        // The condition reads the member through this, so a test can end the wait from outside by
        // setting flag and stepping the world.
        co_await engine::until([this] { return flag; });
        marks.push_back(world().clock().time());
    }
    engine::Sequence child() {
        co_await engine::wait(0.5f);
        marks.push_back(1);
    }
    engine::Sequence parent() {
        // Awaiting another sequence holds this one until the child has finished, so 1 is always
        // marked before 2.
        co_await child();
        marks.push_back(2);
    }
    engine::Sequence selfStopping() {
        marks.push_back(1);
        co_await engine::nextFrame();
        // Stopping does not cut the body off in the middle: it runs on to its next co_await, so 2
        // is still marked, and is never resumed after that, so 3 is not.
        gameObject()->setActive(false);  // stops this very sequence while it runs
        marks.push_back(2);
        co_await engine::nextFrame();
        marks.push_back(3);
    }
    void Ping() {
        // The member tells which component was called but goes away with it; the global count
        // outlives a removed component.
        ++calls;
        ++g_pings;
    }
};
// Delayed calls look the method up by this name.
void Timed::reflect(engine::TypeBuilder<Timed>& t) { t.op("Ping", &Timed::Ping); }
FPS_REGISTER(Timed)

class SequenceTest : public ::testing::Test {
protected:
    // Each call makes a separate object, so switching off or destroying one leaves the others
    // running.
    Timed* make() { return world.createObject("T")->addComponent<Timed>(); }
    engine::World world;
};

TEST_F(SequenceTest, GameWaitEndsOnTheFrameItsTimeIsReached) {
    Timed* t = make();
    t->startSequence(t->gameWaits(3.0f, 1));
    const auto frames = world.advanceGameSeconds(3.0, kFrame);
    ASSERT_EQ(t->marks.size(), 1u);
    EXPECT_NEAR(t->marks[0], 3.0, 1e-6);
    EXPECT_EQ(frames, 180u);
}

struct ScaleCase {
    float scale;
    double realSeconds;
    std::size_t gameMarks;  // waits of 1 s of game time finished after realSeconds
    std::size_t realMarks;  // waits of 1 s of real time finished after realSeconds
};

class TimeScaleTest : public SequenceTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, GameWaitsStretchWithScaleRealWaitsDoNot) {
    const ScaleCase c = GetParam();
    world.clock().setTimeScale(c.scale);
    Timed* game = make();
    Timed* real = make();
    // A hundred waits are more than any case can finish, so the elapsed time and not the loop
    // limit decides the counts.
    game->startSequence(game->gameWaits(1.0f, 100));
    real->startSequence(real->realWaits(1.0f, 100));
    world.advanceRealSeconds(c.realSeconds, kFrame);
    EXPECT_EQ(game->marks.size(), c.gameMarks);
    EXPECT_EQ(real->marks.size(), c.realMarks);
}

// The real times lie a little past a whole second so that rounding cannot move a wait over the
// edge. At scale 0.05, 40.5 s of real time make 2.025 s of game time: two game waits and forty
// real ones.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 5.05, 5, 5}, ScaleCase{0.05f, 40.5, 2, 40},
                                           ScaleCase{0.0001f, 10.5, 0, 10}, ScaleCase{0.00001f, 10.5, 0, 10},
                                           ScaleCase{0.0f, 3.5, 0, 3}));

TEST_F(SequenceTest, TinyTimeScaleStillAdvancesGameTime) {
    world.clock().setTimeScale(0.00001f);
    world.advanceRealSeconds(100.0, kFrame);
    // Each frame adds only about 1.7e-7 s, and 6000 of them must still sum to 100 * 0.00001 =
    // 0.001 s, within one percent.
    EXPECT_NEAR(world.clock().time(), 0.001, 1e-5);
}

TEST_F(SequenceTest, NextFrameAndUntilAndNesting) {
    Timed* a = make();
    a->startSequence(a->frames(3));
    world.step(kFrame);  // started in frame 0, so the first resume is frame 1
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_EQ(a->marks, (std::vector<double>{1, 2, 3}));

    Timed* b = make();
    b->startSequence(b->waitFlag());
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_TRUE(b->marks.empty());
    b->flag = true;
    world.step(kFrame);
    EXPECT_EQ(b->marks.size(), 1u);

    Timed* c = make();
    c->startSequence(c->parent());
    // Stops short of the child's 0.5 s; the further 0.06 s carries the time to 0.51 s and past its
    // end.
    world.advanceGameSeconds(0.45, kFrame);
    EXPECT_TRUE(c->marks.empty());
    world.advanceGameSeconds(0.06, kFrame);
    EXPECT_EQ(c->marks, (std::vector<double>{1, 2})) << "the parent resumes in the frame its child ends";
}

TEST_F(SequenceTest, SeveralSequencesRunSideBySide) {
    Timed* t = make();
    t->startSequence(t->gameWaits(0.5f, 4));
    t->startSequence(t->gameWaits(1.0f, 2));
    world.advanceGameSeconds(2.0, kFrame);
    // Four waits of 0.5 s and two of 1 s both end at 2 s, giving 4 + 2 marks on the one component.
    EXPECT_EQ(t->marks.size(), 6u);
}

TEST_F(SequenceTest, SwitchingOffOrRemovingStopsSequences) {
    Timed* off = make();
    Timed* removed = make();
    off->startSequence(off->gameWaits(0.1f, 100));
    removed->startSequence(removed->gameWaits(0.1f, 100));
    world.advanceGameSeconds(0.25, kFrame);
    // Waits of 0.1 s have ended twice by 0.25 s, near 0.1 and 0.2.
    EXPECT_EQ(off->marks.size(), 2u);
    off->gameObject()->setActive(false);
    world.destroy(removed->gameObject());
    world.advanceGameSeconds(1.0, kFrame);
    // Only the switched-off component is read from here on, as the other was destroyed and its
    // pointer must not be used.
    EXPECT_EQ(off->marks.size(), 2u);
    off->gameObject()->setActive(true);
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_EQ(off->marks.size(), 2u) << "a stopped sequence does not come back with its object";
    // Both sequences had most of their hundred waits left, so a count of zero shows they were
    // dropped and not merely paused.
    EXPECT_EQ(world.sequences().count(), 0u);
}

TEST_F(SequenceTest, SequenceThatSwitchesOffItsOwnObjectStopsSafely) {
    Timed* t = make();
    t->startSequence(t->selfStopping());
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_EQ(t->marks, (std::vector<double>{1, 2}));
    EXPECT_EQ(world.sequences().count(), 0u);
}

TEST_F(SequenceTest, DisablingTheComponentAloneKeepsItsSequences) {
    Timed* t = make();
    t->startSequence(t->gameWaits(0.1f, 3));
    // Unlike switching off the object, this leaves the sequence running, and the waits end near
    // 0.1, 0.2 and 0.3 s.
    t->setEnabled(false);
    world.advanceGameSeconds(0.35, kFrame);
    EXPECT_EQ(t->marks.size(), 3u);
}

TEST_F(SequenceTest, DelayedCallsByNameRunInGameTimeAndCanBeCancelled) {
    Timed* t = make();
    t->invoke("Ping", 0.5f);
    EXPECT_TRUE(t->isInvoking("Ping"));
    world.advanceGameSeconds(0.45, kFrame);
    EXPECT_EQ(t->calls, 0);
    world.advanceGameSeconds(0.1, kFrame);
    EXPECT_EQ(t->calls, 1);
    EXPECT_FALSE(t->isInvoking("Ping"));

    t->invoke("Ping", 0.5f);
    t->cancelInvoke("Ping");
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_EQ(t->calls, 1);

    t->invokeRepeating("Ping", 0.1f, 0.2f);
    world.advanceGameSeconds(0.75, kFrame);
    EXPECT_EQ(t->calls, 1 + 4);  // at 0.1, 0.3, 0.5 and 0.7
    t->cancelInvoke();

    world.clock().setTimeScale(0);
    t->invoke("Ping", 0.1f);
    world.advanceRealSeconds(2.0, kFrame);
    EXPECT_EQ(t->calls, 5) << "paused game time holds delayed calls";
}

TEST_F(SequenceTest, DelayedCallsAreDroppedWithTheirComponent) {
    Timed* t = make();
    Timed* survivor = make();
    t->invoke("Ping", 0.5f);
    survivor->invoke("Ping", 0.5f);
    world.destroy(t->gameObject());
    // The destroyed component cannot be asked for its calls, so the global count is compared
    // instead. It runs on across tests, hence the difference from a starting value.
    const int before = g_pings;
    world.advanceGameSeconds(1.0, kFrame);  // must not call into freed memory
    EXPECT_EQ(g_pings, before + 1) << "only the survivor's call runs";
    EXPECT_EQ(survivor->calls, 1);
}

TEST_F(SequenceTest, UnknownDelayedCallIsReportedNotFatal) {
    Timed* t = make();
    engine::log().clear();
    // No operation of that name is registered. After one step exactly one log line must name it,
    // and the world goes on.
    t->invoke("Nope", 0.0f);
    world.step(kFrame);
    EXPECT_EQ(engine::log().countContaining("Nope"), 1u);
}

}  // namespace
