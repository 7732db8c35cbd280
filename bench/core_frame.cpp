// Frame dispatch over many behaviours, and routine resumption.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace furrow;

namespace {

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void onFrame() override { angle += time().delta(); }
};

// Static scenery: a component with no moment of the frame (as a mesh is to the game loop).
class Scenery : public Component {};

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

// The cost of static scenery: a level's worth of behaviours with its scenery, and with 8 times the
// scenery, timed in alternating blocks of the same run. "x8/x1" near 1 means scenery costs nothing.
struct SceneryWorld {
    TypeRegistry registry;
    World world{registry};
    SceneryWorld(int behaviours, int scenery) {
        registerCoreTypes(registry);
        for (int i = 0; i < behaviours; ++i) world.createObject("spinner").add<Spinner>();
        for (int i = 0; i < scenery; ++i) world.createObject("rock").add<Scenery>();
        world.runFrame(1.f / 60);
        world.runFrame(1.f / 60);
    }
};

void staticScenery(benchmark::State& state) {
    SceneryWorld once(300, 2000);
    SceneryWorld eightTimes(300, 16000);
    using Clock = std::chrono::steady_clock;
    double onceSeconds = 0, eightSeconds = 0;
    long frames = 0;
    constexpr int block = 200;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < block; ++i) once.world.runFrame(1.f / 60);
        const auto t1 = Clock::now();
        for (int i = 0; i < block; ++i) eightTimes.world.runFrame(1.f / 60);
        const auto t2 = Clock::now();
        onceSeconds += std::chrono::duration<double>(t1 - t0).count();
        eightSeconds += std::chrono::duration<double>(t2 - t1).count();
        frames += block;
    }
    state.counters["x1_frame_us"] = onceSeconds * 1e6 / static_cast<double>(frames);
    state.counters["x8_frame_us"] = eightSeconds * 1e6 / static_cast<double>(frames);
    state.counters["x8/x1"] = eightSeconds / onceSeconds;
}
BENCHMARK(staticScenery)->Unit(benchmark::kMillisecond);

}  // namespace
