// Frame dispatch over many behaviours, and routine resumption.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

using namespace furrow;

namespace {

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void onFrame() override { angle += time().delta(); }
};

class Waiter : public Component {
public:
    long resumes = 0;
    Routine loop() {
        while (true) {
            co_await wait::nextFrame();
            ++resumes;
        }
    }
};

void frameDispatch(benchmark::State& state) {
    TypeRegistry registry;
    registerCoreTypes(registry);
    World world(registry);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.createObject("spinner").add<Spinner>();
    world.runFrame(1.f / 60);
    for (auto _ : state) world.runFrame(1.f / 60);
    // Seconds per behaviour per frame (printed with an SI prefix: 12n = 12 ns).
    state.counters["per_behaviour"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(frameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void routineResume(benchmark::State& state) {
    TypeRegistry registry;
    registerCoreTypes(registry);
    World world(registry);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& w = world.createObject("waiter").add<Waiter>();
        w.startRoutine(w.loop());
    }
    world.runFrame(1.f / 60);
    // Includes the frame's other passes over the waiters (compare with frameDispatch).
    for (auto _ : state) world.runFrame(1.f / 60);
    state.counters["per_routine"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(routineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
