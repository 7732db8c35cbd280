// Fuzzes the script console's conversion of Lua values to field and argument values and back:
// the input is a Lua expression; its value is written to a field of every kind, read back and
// passed to operations. Bad values are refused with a Lua error, never a crash; scripts stay
// within the console's instruction and memory limits.
#include "app/Runtime.h"
#include "app/ScriptConsole.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace furrow {
namespace {

enum class Crop { Wheat = 0, Corn = 1, SunFlower = 2 };

// Makes the conversion go through a record inside a list, with text, a number, an enumeration and
// a further list inside the record.
struct Job {
    std::string title;
    int steps = 0;
    Crop crop = Crop::Wheat;
    std::vector<float> rates;
};

// Has fields of many kinds: plain values, text, an enumeration, vectors, a colour, a rotation,
// lists, and references to a component and to an object.
class FuzzPlot : public Component {
public:
    int coins = 0;
    float speed = 1.5f;
    bool open = true;
    std::string label;
    Crop crop = Crop::Corn;
    glm::vec2 size{1};
    glm::vec3 gate{0};
    glm::vec4 box{0};
    Color paint;
    glm::quat turn{1, 0, 0, 0};
    std::vector<Job> jobs;
    std::vector<int> levels;
    std::vector<std::string> names;
    Ref<FuzzPlot> neighbour;
    Ref<SceneObject> marker;

    // The three overloads share one script name, so a call has to be matched by the number and
    // kind of its arguments. They write to different fields.
    void Pay(int amount) { coins = amount; }
    void Pay(float amount) { speed = amount; }
    void Pay(std::string who, int amount) { label = who, coins = amount; }
    void Move(glm::vec3 to) { gate = to; }
    void Plan(std::vector<Job> plan) { jobs = std::move(plan); }
    void Tint(Color c, glm::quat q) { paint = c, turn = q; }
};

// Keep this in step with the registration below: a field missing here is not tried by the general
// loop. "enabled" is not among the fields FuzzPlot registers itself.
const char* const fields[] = {"coins", "speed", "open", "label", "crop", "size", "gate", "box", "paint",
                              "turn", "jobs", "levels", "names", "neighbour", "marker", "enabled"};

struct Fixture {
    std::filesystem::path dir;
    std::unique_ptr<Runtime> runtime;
    std::string tail;

    Fixture() {
        std::error_code ec;
        // The error_code overload answers false when the folder is missing instead of throwing. A
        // memory-backed folder spares the disk during long runs.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        // The process id gives fuzzers running side by side separate folders.
        dir = base / ("furrow-fuzz-console-" + std::to_string(getpid()));
        RuntimeSettings settings;
        settings.dataDirectory = dir / "data";
        settings.assetsDirectory = FURROW_ASSETS;
        settings.writeLogFile = false;
        runtime = std::make_unique<Runtime>(std::move(settings));
        TypeRegistry& r = runtime->registry();
        r.enumeration<Crop>("FuzzCrop", {{"Wheat", 0}, {"Corn", 1}, {"SunFlower", 2}});
        r.record<Job>("FuzzJob")
            .field("title", &Job::title)
            .field("steps", &Job::steps)
            .field("crop", &Job::crop)
            .field("rates", &Job::rates);
        r.component<FuzzPlot>("FuzzPlot")
            .field("coins", &FuzzPlot::coins)
            .field("speed", &FuzzPlot::speed)
            .field("open", &FuzzPlot::open)
            .field("label", &FuzzPlot::label)
            .field("crop", &FuzzPlot::crop)
            .field("size", &FuzzPlot::size)
            .field("gate", &FuzzPlot::gate)
            .field("box", &FuzzPlot::box)
            .field("paint", &FuzzPlot::paint)
            .field("turn", &FuzzPlot::turn)
            .field("jobs", &FuzzPlot::jobs)
            .field("levels", &FuzzPlot::levels)
            .field("names", &FuzzPlot::names)
            .field("neighbour", &FuzzPlot::neighbour)
            .field("marker", &FuzzPlot::marker)
            .operation("Pay", static_cast<void (FuzzPlot::*)(int)>(&FuzzPlot::Pay))
            .operation("Pay", static_cast<void (FuzzPlot::*)(float)>(&FuzzPlot::Pay))
            .operation("Pay", static_cast<void (FuzzPlot::*)(std::string, int)>(&FuzzPlot::Pay))
            .operation("Move", &FuzzPlot::Move)
            .operation("Plan", &FuzzPlot::Plan)
            .operation("Tint", &FuzzPlot::Tint);
        // The leading newline ends the input's last line, so an input that finishes in a Lua
        // comment cannot swallow what follows. Each step below has its own pcall, so one refused
        // value does not stop the others.
        tail = "\nlocal p = find('FuzzPlot')\nlocal fields = {";
        // Produces 'coins','speed', and so on; Lua accepts the comma after the last entry.
        for (const char* f : fields) tail += std::string("'") + f + "',";
        tail += R"lua(}
for _, f in ipairs(fields) do
  pcall(function() p[f] = v end)
  pcall(function() local back = p[f]; p[f] = back end)
end
pcall(function() p.jobs = {v, {title = v, rates = {v, v}}} end)
pcall(function() p.levels = {v, 1, v} end)
pcall(function() p:Pay(v) end)
pcall(function() p:Pay(v, v) end)
pcall(function() p:Move(v) end)
pcall(function() p:Plan({v}) end)
pcall(function() p:Tint(v, v) end)
pcall(function() p.object.position = v end)
pcall(function() p.object.name = v end)
)lua";
    }

    // The scene with the plot, made again when a script has replaced it.
    void ensureScene() {
        // An existing plot is kept along with whatever earlier inputs wrote to it, so runs do not
        // start from the default values.
        if (runtime->world().findFirst<FuzzPlot>()) return;
        auto scene = runtime->world().makeScene("fuzz");
        SceneObject& a = scene->createObject("A");
        SceneObject& b = scene->createObject("B", &a);
        FuzzPlot& p = a.add<FuzzPlot>();
        // Both references point into the same scene, so reading them back gives scripts a real
        // component and a real object to convert.
        p.neighbour = &b.add<FuzzPlot>();
        p.marker = &b;
        runtime->world().switchScene(std::move(scene));
    }
};

// Never destroyed: the engine's statics may be gone when the process exits.
Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

}  // namespace
}  // namespace furrow

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    furrow::log::setConsoleLevel(furrow::log::Level::Error);
    // Builds the runtime up front, so its cost does not fall on the first input.
    furrow::fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    furrow::Fixture& f = furrow::fixture();
    f.ensureScene();
    furrow::ScriptLimits limits;
    // Ends scripts that loop without end, such as an input that adds a while loop after its
    // expression.
    limits.instructions = 2'000'000;
    // 64 shifted left by 20 is 67,108,864 bytes, or 64 MiB.
    limits.memoryBytes = std::size_t{64} << 20;
    // The console is new for each input, but the runtime behind it is shared by all of them.
    furrow::ScriptConsole console(*f.runtime, limits);
    // The data has no terminating zero, so the size is passed and zero bytes inside are kept. The
    // input {1,2} becomes "local v = {1,2}" followed by the tail.
    const std::string code = "local v = " + std::string(reinterpret_cast<const char*>(data), size) + f.tail;
    // Filled but not examined: a script that fails to compile or is refused is a normal outcome
    // here.
    std::string error;
    (void)console.runString(code, "fuzz", &error);
    // Keeps messages from piling up in memory over many runs.
    furrow::log::clear();
    return 0;
}
