// Loading the shipped gameplay scene (every mode, level and vehicle): reading and checking the
// file with its prefabs, and building it, as SceneLoader::loadNow does before switching.
#include "app/TypeRegistration.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "game/level/LevelFlowTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace furrow;

namespace {

struct Fixture {
    Fixture() : world(registry) {
        registerAllTypes(registry);
        if (!registry.find("GamePlayHandler")) registerLevelFlowTypes(registry);
        const std::filesystem::path assets = FURROW_ASSETS;
        file = assets / "scenes" / "gameplay.json";
        options.prefabDirectory = assets / "prefabs";
        options.displayRoot = assets;
    }
    TypeRegistry registry;
    World world;
    std::filesystem::path file;
    SceneParseOptions options;
};

void report(benchmark::State& state, std::size_t objects) {
    state.counters["objects"] = static_cast<double>(objects);
}

// The whole cost of a load before the switch (target: 200 ms or less).
void gameplayParseAndBuild(benchmark::State& state) {
    Fixture f;
    std::size_t objects = 0;
    for (auto _ : state) {
        SceneParseResult result = parseSceneFile(f.registry, f.file, f.options);
        if (!result.ok()) {
            state.SkipWithError(formatErrors(result.errors).c_str());
            return;
        }
        std::unique_ptr<Scene> scene = f.world.makeScene("gameplay");
        if (!buildScene(*result.plan, *scene).empty()) {
            state.SkipWithError("build failed");
            return;
        }
        objects = result.plan->objectCount();
        state.PauseTiming();
        scene.reset();
        result.plan.reset();
        state.ResumeTiming();
    }
    report(state, objects);
}
BENCHMARK(gameplayParseAndBuild)->Unit(benchmark::kMillisecond);

void gameplayParse(benchmark::State& state) {
    Fixture f;
    std::size_t objects = 0;
    for (auto _ : state) {
        SceneParseResult result = parseSceneFile(f.registry, f.file, f.options);
        objects = result.plan ? result.plan->objectCount() : 0;
        benchmark::DoNotOptimize(result);
    }
    report(state, objects);
}
BENCHMARK(gameplayParse)->Unit(benchmark::kMillisecond);

// The gameplay scene read and checked by a loader for the first time, and again by the same
// loader (each level loads it again): "again/first" is the share of the first cost left.
void gameplayCheckedAgain(benchmark::State& state) {
    Fixture f;
    using Clock = std::chrono::steady_clock;
    double first = 0, again = 0;
    long rounds = 0;
    for (auto _ : state) {
        SceneLoader loader(f.world, FURROW_ASSETS);
        std::string error;
        const auto t0 = Clock::now();
        const bool firstOk = loader.check(f.file.string(), &error);
        const auto t1 = Clock::now();
        const bool againOk = loader.check(f.file.string(), &error);
        const auto t2 = Clock::now();
        if (!firstOk || !againOk) {
            state.SkipWithError(error.c_str());
            return;
        }
        first += std::chrono::duration<double>(t1 - t0).count();
        again += std::chrono::duration<double>(t2 - t1).count();
        ++rounds;
    }
    state.counters["first_ms"] = first * 1e3 / static_cast<double>(rounds);
    state.counters["again_ms"] = again * 1e3 / static_cast<double>(rounds);
    state.counters["again/first"] = again / first;
}
BENCHMARK(gameplayCheckedAgain)->Unit(benchmark::kMillisecond);

}  // namespace
