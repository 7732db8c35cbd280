// Loading the shipped gameplay scene (every mode, level and vehicle): reading and checking the
// file with its prefabs, and building it, as SceneLoader::loadNow does before switching; the same
// with 8 times the objects (is the load linear?), building everything or only what the level
// set-up keeps of it; and the whole load, switch included, of a running game (which builds only
// what the level keeps) against loading the same scene again (its parsed form reused).
#include "app/Runtime.h"
#include "app/TypeRegistration.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "game/farming/LevelSetUpPlan.h"
#include "game/level/LevelFlowTypes.h"
#include "game/state/GameManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include <unistd.h>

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
        // The level a running game loads (the loads that leave out what its set-up prunes).
        GameManager& gm = GameManager::Instance();
        gm.modeType = ModeType::Wheat;
        gm.currentLevelNumber = 4;
        gm.selectedPlayer = 0;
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

// ---------------------------------------------------------------- 8 times the objects

using Json = nlohmann::json;

void collectIds(const Json& object, std::set<std::string>& ids) {
    if (auto id = object.find("id"); id != object.end() && id->is_string()) ids.insert(id->get<std::string>());
    if (auto children = object.find("children"); children != object.end())
        for (const Json& child : *children) collectIds(child, ids);
}

// Ids of the copied subtree get `suffix`, and so do references to them; references out of it stay.
void renameInCopy(Json& j, const std::set<std::string>& ids, const std::string& suffix) {
    if (j.is_object()) {
        for (const char* key : {"id", "ref"})
            if (auto it = j.find(key); it != j.end() && it->is_string() && ids.count(it->get<std::string>()))
                *it = it->get<std::string>() + suffix;
        for (auto& [key, value] : j.items()) renameInCopy(value, ids, suffix);
    } else if (j.is_array()) {
        for (Json& e : j) renameInCopy(e, ids, suffix);
    }
}

// `copies` more copies of `original` (ids and references into it renamed), added to `into`.
void appendCopies(const Json& original, Json& into, int copies) {
    std::set<std::string> ids;
    collectIds(original, ids);
    for (int k = 1; k <= copies; ++k) {
        Json copy = original;
        renameInCopy(copy, ids, "_copy" + std::to_string(k));
        copy["name"] = original.value("name", "Object") + " copy " + std::to_string(k);
        copy["active"] = true;
        into.push_back(std::move(copy));
    }
}

// The gameplay scene with `copies` more copies of its scenery (under the "World" root: ground,
// farms, levels' fields and trees), each with ids of its own. The copies sit where the level
// set-up keeps or prunes the originals with them: each copy of a mode's farm beside the farm, each
// copy of a level inside the level, so a level played has copies + 1 times the objects.
std::string gameplayWithCopies(const std::filesystem::path& file, int copies) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    Json scene = Json::parse(text.str(), nullptr, true, true);
    Json& objects = scene["objects"];
    const auto world = std::find_if(objects.begin(), objects.end(), [](const Json& o) { return o.value("id", "") == "world"; });
    if (world == objects.end() || !world->contains("children")) return {};
    Json& top = (*world)["children"];
    const Json originals = top;
    for (const Json& child : originals) {
        if (!child.contains("children")) {  // the ground
            appendCopies(child, top, copies);
            continue;
        }
        Json* mode = nullptr;  // the same object in `top`
        for (Json& o : top)
            if (o.value("id", "") == child.value("id", "") && o.value("name", "") == child.value("name", "")) mode = &o;
        Json& parts = (*mode)["children"];
        const Json partsOriginal = parts;
        for (std::size_t i = 0; i < partsOriginal.size(); ++i) {
            const Json& part = partsOriginal[i];
            if (part.value("active", true)) appendCopies(part, parts, copies);  // the farm
            else appendCopies(part, parts[i]["children"], copies);             // a level, kept or pruned whole
        }
    }
    return scene.dump();
}

std::size_t countBelow(const SceneObject& o) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < o.childCount(); ++i) n += 1 + countBelow(*o.child(i));
    return n;
}

// This thread's processor time in seconds: other programs on a busy machine do not count.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Parse and build; with `level`, what the level set-up of the level chosen (see Fixture) would
// destroy at once is left out, as a running game does. `objects`: in the plan; `built`: made.
double parseAndBuildSeconds(Fixture& f, const std::string& text, std::size_t& objects, std::string& error,
                            bool level = false, std::size_t* built = nullptr) {
    const double t0 = cpuSeconds();
    SceneParseResult result = parseSceneText(f.registry, text, "gameplay.json", f.options);
    if (!result.ok()) {
        error = formatErrors(result.errors);
        return 0;
    }
    std::unique_ptr<Scene> scene = f.world.makeScene("gameplay");
    const std::vector<std::size_t> leaveOut = level ? levelSetUpLeavesOut(*result.plan) : std::vector<std::size_t>{};
    if (!buildScene(*result.plan, *scene, nullptr, leaveOut).empty()) error = "build failed";
    const double t1 = cpuSeconds();
    objects = result.plan->objectCount();
    if (built) {
        *built = 0;
        for (const auto& root : scene->roots()) *built += 1 + countBelow(*root);
    }
    return t1 - t0;
}

// How many copies of the scenery make about 8 times the objects of the scene as shipped; -1 with
// the reason when the scene does not load or has no scenery to copy.
int copiesForEightTimes(Fixture& f, std::string& error) {
    std::size_t objectsOnce = 0, objectsOneMore = 0;
    parseAndBuildSeconds(f, gameplayWithCopies(f.file, 0), objectsOnce, error);
    parseAndBuildSeconds(f, gameplayWithCopies(f.file, 1), objectsOneMore, error);
    if (!error.empty() || objectsOneMore <= objectsOnce) {
        if (error.empty()) error = "the scene has no scenery to copy";
        return -1;
    }
    const auto perCopy = static_cast<double>(objectsOneMore - objectsOnce);
    return static_cast<int>(std::lround(7 * static_cast<double>(objectsOnce) / perCopy));
}

// The scene as shipped and with about 8 times its objects, loaded in turns in the same run
// (processor time of this thread):
// "time x8/x1" against "objects x8/x1", and "per_object x8/x1" near 1 for a linear load.
void gameplayLoadEightTimes(benchmark::State& state) {
    Fixture f;
    const std::string once = gameplayWithCopies(f.file, 0);
    std::string error;
    const int copies = copiesForEightTimes(f, error);
    if (copies < 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string eight = gameplayWithCopies(f.file, copies);
    double onceSeconds = 0, eightSeconds = 0, levelOnce = 0, levelEight = 0;
    std::size_t objectsOnce = 0, objectsEight = 0, builtOnce = 0, builtEight = 0;
    long rounds = 0;
    for (auto _ : state) {
        onceSeconds += parseAndBuildSeconds(f, once, objectsOnce, error);
        eightSeconds += parseAndBuildSeconds(f, eight, objectsEight, error);
        levelOnce += parseAndBuildSeconds(f, once, objectsOnce, error, true, &builtOnce);
        levelEight += parseAndBuildSeconds(f, eight, objectsEight, error, true, &builtEight);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        ++rounds;
    }
    const double objectRatio = static_cast<double>(objectsEight) / static_cast<double>(objectsOnce);
    state.counters["x1_ms"] = onceSeconds * 1e3 / static_cast<double>(rounds);
    state.counters["x8_ms"] = eightSeconds * 1e3 / static_cast<double>(rounds);
    state.counters["objects_x1"] = static_cast<double>(objectsOnce);
    state.counters["objects_x8"] = static_cast<double>(objectsEight);
    state.counters["time x8/x1"] = eightSeconds / onceSeconds;
    state.counters["per_object x8/x1"] = eightSeconds / onceSeconds / objectRatio;
    // The same, building only what the level keeps (Wheat 4), as the game loads it.
    state.counters["level_x1_ms"] = levelOnce * 1e3 / static_cast<double>(rounds);
    state.counters["level_x8_ms"] = levelEight * 1e3 / static_cast<double>(rounds);
    state.counters["level_built_x1"] = static_cast<double>(builtOnce);
    state.counters["level_built_x8"] = static_cast<double>(builtEight);
    state.counters["level time x8/x1"] = levelEight / levelOnce;
}
BENCHMARK(gameplayLoadEightTimes)->Unit(benchmark::kMillisecond);

// The whole load of a scene file in a running game (read, check, build, switch, start), the first
// time and then again in the same process (its parsed form reused), in processor seconds of this
// thread. The second load also tears down the scene of the first.
struct LoadTimes {
    double first = 0, again = 0;
};

// `everything`: the runtime builds every object of the scene (none left out for the level).
bool loadTwice(const std::filesystem::path& data, const std::string& scene, LoadTimes& times, std::string& error,
               bool everything = false) {
    RuntimeSettings settings;
    settings.dataDirectory = data;
    settings.assetsDirectory = FURROW_ASSETS;
    settings.writeLogFile = false;
    Runtime runtime(std::move(settings));
    if (everything) runtime.scenes().setLeaveOut(nullptr);
    const double t0 = cpuSeconds();
    const bool firstOk = runtime.scenes().loadNow(scene, &error);
    const double t1 = cpuSeconds();
    const bool againOk = firstOk && runtime.scenes().loadNow(scene, &error);
    const double t2 = cpuSeconds();
    times.first += t1 - t0;
    times.again += t2 - t1;
    return againOk;
}

// The gameplay scene as shipped and with about 8 times its objects (as gameplayLoadEightTimes
// makes it, from a file of its own), each loaded twice, in turns: "first_ms", "again_ms" and
// "again/first" of each, and "first x8/x1", "again x8/x1" (about 8 or less: linear); and the
// shipped scene with every object built, as before levels left out what they prune ("all_").
void gameplayLoadAgain(benchmark::State& state) {
    // A folder of this run's own: two runs at once would remove each other's files.
    const auto data = std::filesystem::temp_directory_path() / ("furrow-bench-gameplay-load-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Fixture f;
    std::string error;
    const int copies = copiesForEightTimes(f, error);
    if (copies < 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::filesystem::path eightFile = data / "gameplay_x8.json";
    std::ofstream(eightFile) << gameplayWithCopies(f.file, copies);
    LoadTimes once, eight, all;
    long rounds = 0;
    for (auto _ : state) {
        if (!loadTwice(data, "gameplay", once, error) || !loadTwice(data, eightFile.string(), eight, error) ||
            !loadTwice(data, "gameplay", all, error, true)) {
            state.SkipWithError(error.c_str());
            return;
        }
        ++rounds;
    }
    const auto ms = [rounds](double seconds) { return seconds * 1e3 / static_cast<double>(rounds); };
    state.counters["first_ms"] = ms(once.first);
    state.counters["again_ms"] = ms(once.again);
    state.counters["again/first"] = once.again / once.first;
    state.counters["x8_first_ms"] = ms(eight.first);
    state.counters["x8_again_ms"] = ms(eight.again);
    state.counters["x8 again/first"] = eight.again / eight.first;
    state.counters["first x8/x1"] = eight.first / once.first;
    state.counters["again x8/x1"] = eight.again / once.again;
    // The baseline: the shipped scene with every object built (and pruned by the level set-up).
    state.counters["all_first_ms"] = ms(all.first);
    state.counters["all_again_ms"] = ms(all.again);
    state.counters["first/all_first"] = once.first / all.first;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(gameplayLoadAgain)->Unit(benchmark::kMillisecond);

}  // namespace
