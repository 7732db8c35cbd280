// Pooled spawning: a burst effect taken from its pool, shown, and given back by its own timed
// hide, as the grain bursts of the stations do. After the warm-up (the pool made, the world's
// lists grown) a spawn allocates nothing; the counter reports the allocations per spawn.
#include "app/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "game/behaviours/AutoDisable.h"
#include "game/behaviours/ObjectPooler.h"
#include "game/behaviours/ObjectPoolerHelper.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The counting operator new hands out malloc'd memory, which these deletes free; GCC cannot see
// the pairing through the replaced operators and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace furrow;

namespace {

// A burst effect under a station with a pool of four copies of it.
struct Station {
    TypeRegistry registry;
    World world{registry};
    ObjectPoolerHelper* helper = nullptr;

    explicit Station(bool selfHiding) {
        registerAllTypes(registry);
        SceneObject& burst = world.createObject("GrainBurst");
        auto& effect = burst.add<ParticleEffect>();
        effect.loop = false;
        effect.emissionRate = 0;
        effect.burst = 40;
        effect.maxParticles = 64;
        if (selfHiding) burst.add<AutoDisable>().disableDelay = 0.1f;
        burst.setActive(false);
        SceneObject& station = world.createObject("Station");
        station.setActive(false);
        helper = &station.add<ObjectPoolerHelper>();
        helper->pooler = {{PoolObjectType::Anonymouse, &burst, 4, {}, 0}};
        station.setActive(true);
    }
    ~Station() {
        world.clear();
        ObjectPooler::instance().clear();
    }
    void frames(int n) {
        for (int f = 0; f < n; ++f) world.runFrame(1.f / 60);
    }
};

// Taken, shown, and given back by the taker 6 frames later; one spawn every 3 frames.
void pooledSpawn(benchmark::State& state) {
    Station s(false);
    std::vector<Ref<SceneObject>> out;
    out.reserve(4);
    auto cycle = [&] {
        out.push_back(s.helper->GetFromPoolList(0));
        s.frames(3);
        if (out.size() == 2) {
            s.helper->RecyclePooledObj(PoolObjectType::Anonymouse, out.front());
            out.erase(out.begin());
        }
    };
    for (int i = 0; i < 64; ++i) cycle();  // warm-up: every copy shown and given back a few times
    const long before = allocations.load();
    long spawns = 0;
    for (auto _ : state) {
        cycle();
        ++spawns;
    }
    const long allocated = allocations.load() - before;
    state.counters["allocations_per_spawn"] = spawns ? static_cast<double>(allocated) / static_cast<double>(spawns) : 0;
    if (allocated != 0) state.SkipWithError("a pooled spawn allocated after the warm-up");
}
BENCHMARK(pooledSpawn);

// The copies hide themselves (AutoDisable, as the scenes' bursts do): the pool still makes
// nothing, but each hide starts a routine, whose frame the engine allocates.
void pooledSpawnSelfHiding(benchmark::State& state) {
    Station s(true);
    auto cycle = [&] {
        benchmark::DoNotOptimize(s.helper->GetFromPoolList(0));
        s.frames(3);
    };
    for (int i = 0; i < 64; ++i) cycle();
    const long before = allocations.load();
    long spawns = 0;
    for (auto _ : state) {
        cycle();
        ++spawns;
    }
    state.counters["allocations_per_spawn"] =
        spawns ? static_cast<double>(allocations.load() - before) / static_cast<double>(spawns) : 0;
}
BENCHMARK(pooledSpawnSelfHiding);

// For comparison: a copy made for each use and destroyed after it.
void copyPerSpawn(benchmark::State& state) {
    TypeRegistry registry;
    registerAllTypes(registry);
    World world(registry);
    SceneObject& burst = world.createObject("GrainBurst");
    auto& effect = burst.add<ParticleEffect>();
    effect.loop = false;
    effect.emissionRate = 0;
    effect.burst = 40;
    effect.maxParticles = 64;
    burst.setActive(false);
    const long before = allocations.load();
    long spawns = 0;
    for (auto _ : state) {
        SceneObject& copy = world.instantiate(burst);
        copy.setActive(true);
        world.destroy(copy, 0.1f);
        for (int f = 0; f < 3; ++f) world.runFrame(1.f / 60);
        ++spawns;
    }
    state.counters["allocations_per_spawn"] =
        spawns ? static_cast<double>(allocations.load() - before) / static_cast<double>(spawns) : 0;
    world.clear();
}
BENCHMARK(copyPerSpawn);

}  // namespace
