// Scene loading: reading and checking a 10,000-object scene file, and building it.
// A third of the objects are written out one by one (one or two components, a few fields, a
// reference each); the rest come from a grid of a two-object prefab.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFile.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

using namespace furrow;

namespace {

// reflectBenchTypes gives these names the numbers 0 to 2 in declaration order, so a change here
// has to be matched there.
enum class Crop { Wheat, Corn, SunFlower };

class Mover : public Component {
public:
    float speed = 0;
    std::string label;
    Crop crop = Crop::Wheat;
    glm::vec3 offset{0};
    Ref<SceneObject> next;
};

class Paint : public Component {
public:
    int layer = 0;
    Color tint;
    Ref<Mover> mover;
};

void reflectBenchTypes(TypeRegistry& r) {
    registerCoreTypes(r);
    r.enumeration<Crop>("Crop", {{"Wheat", 0}, {"Corn", 1}, {"SunFlower", 2}});
    // The field names registered here are the keys used in sceneText and kPrefab; renaming one
    // means changing that text too.
    r.component<Mover>("Mover")
        .field("speed", &Mover::speed)
        .field("label", &Mover::label)
        .field("crop", &Mover::crop)
        .field("offset", &Mover::offset)
        .field("next", &Mover::next);
    r.component<Paint>("Paint").field("layer", &Paint::layer).field("tint", &Paint::tint).field("mover", &Paint::mover);
}

// The 2000 written-out objects and the 80 * 50 * 2 = 8000 prefab objects make up the 10,000.
constexpr int kLooseObjects = 2000;
constexpr int kGridX = 80, kGridZ = 50;  // 4,000 instances of two objects each

std::string sceneText() {
    std::string text = "{\"objects\": [\n";
    for (int i = 0; i < kLooseObjects; ++i) {
        // Doubled braces are fmt's escape for a literal brace. Objects sit in rows of a hundred,
        // so i = 250 lands at x = 50, z = 2. Each next refers forward to the following object, and
        // the modulo makes the last one, o1999, point back to o0.
        text += fmt::format(
            R"(  {{"id": "o{}", "name": "Crate {}", "position": [{}, 0, {}], "rotation": [0, {}, 0], "components": [)"
            R"({{"type": "Mover", "fields": {{"speed": {}.5, "label": "crate {}", "crop": "Corn", "offset": [1, 2, 3], "next": {{"ref": "o{}"}}}}}})",
            i, i, i % 100, i / 100, i % 360, i % 7, i, (i + 1) % kLooseObjects);
        if (i % 2 == 0)
            text += fmt::format(R"(, {{"type": "Paint", "fields": {{"layer": {}, "tint": "#80ff20", "mover": {{"ref": "o{}"}}}}}})", i % 4, i);
        // The trailing comma is valid JSON only because the grid entry is always appended after
        // the last loose object.
        text += "]},\n";
    }
    // The override points next at o0, outside the prefab, in place of the prefab's own link to its
    // leaf.
    text += fmt::format(R"(  {{"id": "field", "name": "Field", "grid": {{"prefab": "bench_plant", "count": [{}, {}], "spacing": [1.5, 1.5],)"
                        R"( "overrides": [{{"component": "Mover", "fields": {{"next": {{"ref": "o0"}}}}}}]}}}})",
                        kGridX, kGridZ);
    text += "\n]}\n";
    return text;
}

// Root and leaf refer to each other, so the links form a cycle. Tint is an array here and a hex
// string in sceneText, which covers both spellings.
const char* kPrefab = R"({
  "id": "root", "name": "Plant",
  "components": [{"type": "Mover", "fields": {"speed": 1, "label": "plant", "crop": "Wheat", "next": {"ref": "leaf"}}}],
  "children": [{"id": "leaf", "name": "Leaf", "position": [0, 0.5, 0],
                "components": [{"type": "Paint", "fields": {"layer": 2, "tint": [0, 1, 0], "mover": {"ref": "root"}}}]}]
})";

struct Fixture {
    Fixture() : world(registry) {
        reflectBenchTypes(registry);
        dir = std::filesystem::temp_directory_path() / "furrow_bench_scene_load";
        std::filesystem::create_directories(dir / "prefabs");
        // The temporary stream closes at the end of this statement, so the prefab is written out
        // before a parse looks for it.
        std::ofstream(dir / "prefabs" / "bench_plant.json") << kPrefab;
        options.prefabDirectory = dir / "prefabs";
        options.displayRoot = dir;
        text = sceneText();
    }
    ~Fixture() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Must stay declared before world, which is constructed from it and destroyed ahead of it.
    TypeRegistry registry;
    World world;
    std::filesystem::path dir;
    SceneParseOptions options;
    std::string text;
};

// The rate flag multiplies objects by the iteration count and divides by the time; the invert flag
// turns that into time per object. With 10,000 objects and 20 ms per iteration, 0.02 / 10,000
// gives 2u.
void report(benchmark::State& state, std::size_t objects) {
    // Seconds per object (printed with an SI prefix: 2u = 2 microseconds).
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(objects),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.counters["objects"] = static_cast<double>(objects);
}

// What a load costs before the switch: read and check, then build.
void parseValidateBuild(benchmark::State& state) {
    Fixture f;
    std::size_t objects = 0;
    for (auto _ : state) {
        SceneParseResult result = parseSceneText(f.registry, f.text, "bench.json", f.options);
        if (!result.ok()) {
            state.SkipWithError(formatErrors(result.errors).c_str());
            return;
        }
        std::unique_ptr<Scene> scene = f.world.makeScene("bench");
        if (!buildScene(*result.plan, *scene).empty()) {
            state.SkipWithError("build failed");
            return;
        }
        objects = result.plan->objectCount();
        // Releasing the scene and the plan is kept out of the measured time.
        state.PauseTiming();
        scene.reset();
        result.plan.reset();
        state.ResumeTiming();
    }
    report(state, objects);
}
BENCHMARK(parseValidateBuild)->Unit(benchmark::kMillisecond);

void parseAndValidate(benchmark::State& state) {
    Fixture f;
    std::size_t objects = 0;
    for (auto _ : state) {
        SceneParseResult result = parseSceneText(f.registry, f.text, "bench.json", f.options);
        // Unlike in parseValidateBuild, the result is destroyed at the end of each pass with the
        // timer running, so freeing it counts towards the time.
        objects = result.plan ? result.plan->objectCount() : 0;
        benchmark::DoNotOptimize(result);
    }
    report(state, objects);
}
BENCHMARK(parseAndValidate)->Unit(benchmark::kMillisecond);

void build(benchmark::State& state) {
    Fixture f;
    // Parsed once, outside the timed loop; each pass builds a new scene from this same plan, so
    // building must not use the plan up.
    SceneParseResult result = parseSceneText(f.registry, f.text, "bench.json", f.options);
    for (auto _ : state) {
        std::unique_ptr<Scene> scene = f.world.makeScene("bench");
        buildScene(*result.plan, *scene);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    report(state, result.plan->objectCount());
}
BENCHMARK(build)->Unit(benchmark::kMillisecond);

}  // namespace
