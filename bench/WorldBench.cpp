// WorldBench.cpp -- per-frame cost of the engine loop: idle components, sequences and delayed calls.
#include <benchmark/benchmark.h>

#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace bench {

// A component that does what most idle behaviours do each frame: read the clock and check a condition.
class IdleBehaviour : public engine::Component {
    FPS_COMPONENT(IdleBehaviour, engine::Component)
public:
    float elapsed = 0;
    void update() override {
        elapsed += world().clock().deltaTime();
        // Stands in for a condition that is checked each frame and hardly ever true: 1e9 seconds
        // is over 31 years.
        if (elapsed > 1e9f) elapsed = 0;
    }
};
void IdleBehaviour::reflect(engine::TypeBuilder<IdleBehaviour>& t) { t.field("elapsed", &IdleBehaviour::elapsed); }
FPS_REGISTER(IdleBehaviour)

class Blinker : public engine::Component {
    FPS_COMPONENT(Blinker, engine::Component)
public:
    void start() override { startSequence(loop()); }
    // The coroutine never finishes. It is suspended between waits, so at 60 frames a second it
    // resumes on about one frame in 15, and the others cost only the check that it is still
    // waiting.
    engine::Sequence loop() {
        for (;;) co_await engine::wait(0.25f);
    }
};
void Blinker::reflect(engine::TypeBuilder<Blinker>&) {}
FPS_REGISTER(Blinker)

static void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("Idle")->addComponent<IdleBehaviour>();
    // An untimed first frame keeps one-off start-up work out of the measurement.
    world.step(engine::kDefaultFrameTime);
    for (auto _ : state) world.step(engine::kDefaultFrameTime);
    state.counters["components"] = static_cast<double>(state.range(0));
    // Divides the time by components times iterations: a 20 microsecond frame with 1000 components
    // reports 20 ns each.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_FrameWithSequences(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("Blink")->addComponent<Blinker>();
    // Lets the blinkers start their sequences before timing, so the loop measures waiting and
    // resuming only.
    world.step(engine::kDefaultFrameTime);
    for (auto _ : state) world.step(engine::kDefaultFrameTime);
}
BENCHMARK(BM_FrameWithSequences)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace bench
