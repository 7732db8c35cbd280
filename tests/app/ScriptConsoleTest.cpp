// The script console against an in-process runtime: handles, values, operations, queries, the
// frame-running functions, prefs, time, log and the hooks.
#include "app/Runtime.h"
#include "app/ScriptConsole.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace furrow {
namespace {

namespace fs = std::filesystem;

enum class Crop { Wheat = 0, Corn = 1, SunFlower = 2 };

// When a script leaves out a field of a list element, the default given here is what the new
// element holds.
struct Job {
    std::string title;
    int steps = 0;
    Crop crop = Crop::Wheat;
};

// Holds fields of the kinds that the console converts, plus two witnesses: last tells which
// overload of Pay ran, and framesSeen counts frame updates. framesSeen is not registered, so
// scripts cannot reach it and only the C++ side reads it.
class Plot : public Component {
public:
    int coins = 0;
    // 1.5 has an exact float form, so a script can compare it without rounding; 0.1, used later,
    // has none.
    float speed = 1.5f;
    bool open = true;
    std::string label;
    Crop crop = Crop::Corn;
    glm::vec3 gate{0};
    Color paint;
    // The first number is w, so this is the rotation that turns nothing.
    glm::quat turn{1, 0, 0, 0};
    std::vector<Job> jobs;
    std::vector<int> levels;
    Ref<Plot> neighbour;
    Ref<SceneObject> marker;
    std::string last;
    int framesSeen = 0;

    void Pay(int amount) { coins += amount; last = "int"; }
    // The product is truncated to a whole number, so paying 0.5 adds 5 coins.
    void Pay(float amount) { coins += static_cast<int>(amount * 10); last = "float"; }
    void Pay(std::string who, int amount) { coins += amount; last = who; }
    int Total() const { return coins; }
    void Move(glm::vec3 to) { gate = to; }

protected:
    void onFrame() override { ++framesSeen; }
};

// Adds nothing of its own; it exists so that searches by subclass and by base class have something
// to tell apart.
class BigPlot : public Plot {};

// Not a component. It is registered as a plain object, serves as the game state in the hooks test
// and is refused by find().
struct Ledger {
    int season = 3;
    std::string farmer = "Ada";
    void Advance() { ++season; }
};

// Returns a folder that already exists. The generator is static, so successive fixtures in one
// process draw different names.
fs::path freshDirectory(const std::string& stem) {
    static std::mt19937_64 random{std::random_device{}()};
    fs::path dir = fs::temp_directory_path() / (stem + "-" + std::to_string(random()));
    fs::create_directories(dir);
    return dir;
}

class ScriptConsoleTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so root has to stay ahead of runtime,
    // which takes its folders from it, and runtime ahead of console, which refers to it.
    ScriptConsoleTest() : root(freshDirectory("furrow-console")), runtime(settings(root)) {
        TypeRegistry& r = runtime.registry();
        r.enumeration<Crop>("Crop", {{"Wheat", 0}, {"Corn", 1}, {"SunFlower", 2}});
        r.record<Job>("Job").field("title", &Job::title).field("steps", &Job::steps).field("crop", &Job::crop);
        // Pay is registered three times under one name, and each time the cast picks one of the
        // overloads, since the bare member name would be ambiguous. total has only a getter, which
        // makes it read-only for scripts.
        r.component<Plot>("Plot")
            .field("coins", &Plot::coins)
            .field("speed", &Plot::speed)
            .field("open", &Plot::open)
            .field("label", &Plot::label)
            .field("crop", &Plot::crop)
            .field("gate", &Plot::gate)
            .field("paint", &Plot::paint)
            .field("turn", &Plot::turn)
            .field("jobs", &Plot::jobs)
            .field("levels", &Plot::levels)
            .field("neighbour", &Plot::neighbour)
            .field("marker", &Plot::marker)
            .field("last", &Plot::last)
            .property("total", &Plot::Total)
            .operation("Pay", static_cast<void (Plot::*)(int)>(&Plot::Pay))
            .operation("Pay", static_cast<void (Plot::*)(float)>(&Plot::Pay))
            .operation("Pay", static_cast<void (Plot::*)(std::string, int)>(&Plot::Pay))
            .operation("Total", &Plot::Total)
            .operation("Move", &Plot::Move);
        // Naming Plot as the base is what lets a search for Plot find this type and gives it the
        // fields of Plot.
        r.component<BigPlot, Plot>("BigPlot");
        r.object<Ledger>("Ledger")
            .field("season", &Ledger::season)
            .field("farmer", &Ledger::farmer)
            .operation("Advance", &Ledger::Advance);

        // Farm (a) { Shed, inactive (hidden) ; Barn (big) } ; Field (d) ; Signpost
        World& world = runtime.world();
        auto scene = world.makeScene("test");
        SceneObject& farm = scene->createObject("Farm");
        SceneObject& shed = scene->createObject("Shed", &farm);
        SceneObject& barn = scene->createObject("Barn", &farm);
        SceneObject& field = scene->createObject("Field");
        farm.setTag("Player");
        // Shed is switched off, so its Plot is missing from searches and can be reached only
        // through the object's path.
        shed.setActive(false);
        // The pointers kept in the fixture refer to components that live in the scene. They dangle
        // once a test destroys the object or loads another scene.
        a = &farm.add<Plot>();
        a->label = "a";
        a->jobs = {{"plough", 1, Crop::Wheat}, {"sow", 2, Crop::SunFlower}};
        a->levels = {3, 1, 4};
        hidden = &shed.add<Plot>();
        hidden->label = "hidden";
        big = &barn.add<BigPlot>();
        big->label = "big";
        d = &field.add<Plot>();
        d->label = "d";
        // An object without a Plot, needed to test a component reference that cannot be filled.
        scene->createObject("Signpost");
        a->neighbour = d;
        // The scene is handed over complete, and from here on the world owns it. Scripts search
        // this scene.
        world.switchScene(std::move(scene));
    }
    ~ScriptConsoleTest() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Static because it is called while the constructor is still setting up members. The assets
    // folder is only named here; a test that loads a scene creates it first.
    static RuntimeSettings settings(const fs::path& root) {
        RuntimeSettings s;
        s.dataDirectory = root / "data";
        s.assetsDirectory = root / "assets";
        s.writeLogFile = false;
        return s;
    }

    // Runs `code`; the script checks its own expectations.
    ::testing::AssertionResult run(const std::string& code) {
        std::string error;
        // The chunk is named "test", so messages begin with "test:" and the line in the script. A
        // failed run carries that message into the assertion's output.
        if (console.runString(code, "test", &error)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << error;
    }
    // Runs `code`, which must fail; returns the message.
    std::string failure(const std::string& code) {
        std::string error;
        // If the code succeeds after all, this reports it and the returned message is empty, so
        // the caller's search for a text in it fails too.
        EXPECT_FALSE(console.runString(code, "test", &error)) << code;
        return error;
    }

    fs::path root;
    Runtime runtime;
    ScriptConsole console{runtime};
    Plot* a = nullptr;
    Plot* hidden = nullptr;
    BigPlot* big = nullptr;
    Plot* d = nullptr;
};

TEST_F(ScriptConsoleTest, ReadsAndWritesFieldsOfEveryKind) {
    // find("Plot") gives the component a, the first in scene order. A float holding 0.1 widens to
    // a double slightly different from Lua's 0.1, so the comparison with 0.1 holds only if the
    // console does more than widen the value on reading.
    EXPECT_TRUE(run(R"lua(
        local p = find("Plot")
        check(p.coins == 0 and math.type(p.coins) == "integer", "int")
        check(p.speed == 1.5 and p.open == true and p.label == "a", "scalars")
        check(p.crop == "Corn", "enumerations read as names, got " .. tostring(p.crop))
        local g = p.gate
        check(g.x == 0 and g.y == 0 and g.z == 0, "vector")
        check(p.paint.r == 1 and p.paint.a == 1, "colour")
        p.coins = 7; p.speed = 0.1; p.open = false; p.label = "seven"
        check(p.speed == 0.1, "a float field set to 0.1 reads back as 0.1, got " .. p.speed)
        p.crop = "SunFlower"
        p.gate = {x = 1, y = 2, z = 3}
        p.paint = {0.5, 0.25, 0}          -- an array; alpha left out stays opaque
        p.turn = {x = 0, y = 30, z = 0}   -- Euler degrees
        local t = p.turn
        check(math.abs(t.y - 30) < 1e-3 and math.abs(t.x) < 1e-3, "quaternion reads as Euler degrees")
        check(p.total == 7, "properties read like fields")
    )lua"));
    EXPECT_NE(failure("find('Plot').total = 3"), "") << "a read-only property refuses writes";
    // The script's own checks read through the same conversions that wrote the values, so the C++
    // fields are compared as well.
    EXPECT_EQ(a->coins, 7);
    EXPECT_FLOAT_EQ(a->speed, 0.1f);
    EXPECT_FALSE(a->open);
    EXPECT_EQ(a->label, "seven");
    EXPECT_EQ(a->crop, Crop::SunFlower);
    EXPECT_EQ(a->gate, glm::vec3(1, 2, 3));
    // Three numbers were given for four channels; the fourth, alpha, has to end as 1.
    EXPECT_EQ(a->paint, (Color{0.5f, 0.25f, 0, 1}));
    // glm gives the angles in radians, and the way through a quaternion rounds, hence the
    // conversion and the tolerance.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(a->turn)).y, 30, 1e-3);

    EXPECT_TRUE(run("find('Plot').crop = 0"));
    EXPECT_EQ(a->crop, Crop::Wheat) << "enumerations also take numbers";
}

TEST_F(ScriptConsoleTest, ListsAndRecordsReadAsCopiesAndWriteElementWise) {
    // Setting steps to 99 changes only the Lua table, so a fresh read still gives 1. The later
    // change to 5 arrives because the whole table is assigned back to the field.
    EXPECT_TRUE(run(R"lua(
        local p = find("Plot")
        local jobs = p.jobs
        check(#jobs == 2 and jobs[2].title == "sow" and jobs[2].crop == "SunFlower", "records read as tables")
        jobs[1].steps = 99
        check(p.jobs[1].steps == 1, "reading gives a copy")
        check(#p.levels == 3 and p.levels[3] == 4, "lists are 1-based")
        jobs[1].steps = 5
        p.jobs = jobs                                  -- what was read writes back
        p.levels = {9, 8}
    )lua"));
    ASSERT_EQ(a->jobs.size(), 2u);
    EXPECT_EQ(a->jobs[0].steps, 5);
    EXPECT_EQ(a->jobs[1].crop, Crop::SunFlower);
    EXPECT_EQ(a->levels, (std::vector<int>{9, 8}));

    // Assigning a list replaces it, so two jobs become one. The new element starts from a default
    // Job, which is why steps is 0 and not the 5 that the old first job had.
    EXPECT_TRUE(run("find('Plot').jobs = {{title = 'reap', crop = 'Corn'}}"));
    ASSERT_EQ(a->jobs.size(), 1u);
    EXPECT_EQ(a->jobs[0].title, "reap");
    EXPECT_EQ(a->jobs[0].steps, 0) << "fields left out keep their defaults";
    EXPECT_EQ(a->jobs[0].crop, Crop::Corn);

    // A refused element leaves the list as it was.
    EXPECT_NE(failure("find('Plot').jobs = {{title = 'x'}, {steps = 'many'}}").find("steps: expected an integer"), std::string::npos);
    // The first of the two elements was valid. A size of 1 shows that not even that one was
    // stored, since the refused list would have had two.
    EXPECT_EQ(a->jobs.size(), 1u);
}

TEST_F(ScriptConsoleTest, BadAccessesNameTheTypeFieldAndReason) {
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"local x = find('Plot').nope", "Plot has no field or operation \"nope\""},
        {"find('Plot').nope = 1", "Plot has no field \"nope\""},
        {"find('Plot').coins = 'many'", "cannot set Plot.coins: expected an integer"},
        {"find('Plot').coins = 1.5", "expected an integer"},
        {"find('Plot').crop = 'Rice'", "\"Rice\" is not a Crop (one of Wheat, Corn, SunFlower)"},
        {"find('Plot').gate = {x = 1, y = 2}", "expected a number at \"z\""},
        {"find('Plot').neighbour = object('Signpost')", "the object has no Plot component"},
        {"find('Plot'):Pay(true)", "Plot.Pay has no form taking 1 argument(s)"},
        {"find('Plot').Pay(5)", "call Pay with a colon"},
        {"find('Nope')", "no registered type is named \"Nope\""},
        {"find('Ledger')", "Ledger is not a component type"},
        {"find('Plot').object = nil", "read-only"},
    };
    for (const Case& c : cases) {
        const std::string message = failure(c.code);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.code << "\n" << message;
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with this text. The tests below use the same form.
        EXPECT_EQ(message.rfind("test:1:", 0), 0u) << "errors point at the script's line: " << message;
    }
}

TEST_F(ScriptConsoleTest, OperationsChooseTheOverloadByArguments) {
    // The overload follows the number and the types of the arguments. The coins add up as 2 for
    // the integer, 5 for 0.5 times 10 and 3 from the call with a name, which makes 10.
    EXPECT_TRUE(run(R"lua(
        local p = find("Plot")
        p:Pay(2);          check(p.last == "int", "integer argument")
        p:Pay(0.5);        check(p.last == "float", "float argument")
        p:Pay("bob", 3);   check(p.last == "bob", "two arguments")
        check(p:Total() == 10, "result, got " .. p:Total())
        p:Move({x = 4, y = 5, z = 6})
        check(p.gate.z == 6, "table argument converted to the parameter's vector")
        local shed = object("Farm/Shed")
        shed:setActive(true)
        check(shed.active and shed.active_in_hierarchy, "operations of scene objects")
    )lua"));
    EXPECT_EQ(a->coins, 10);
}

TEST_F(ScriptConsoleTest, FindsComponentsAndObjectsInSceneOrder) {
    // The expected order is a on Farm, big on its child Barn, then d on Field; the Plot on the
    // inactive Shed is skipped, so a fourth does not exist. Barn keeps its place relative to Farm,
    // so moving Farm to z = 2 moves Barn there too. Switching Farm off removes both a and big from
    // the search, which leaves d first.
    EXPECT_TRUE(run(R"lua(
        local all = find_all("Plot")
        check(#all == 3, "inactive objects are left out, subclasses count: " .. #all)
        check(all[1].label == "a" and all[2].label == "big" and all[3].label == "d", "depth first, file order")
        check(find("Plot", 2) == all[2] and find("Plot", 4) == nil, "the i-th one")
        check(find("BigPlot").label == "big" and #find_all("BigPlot") == 1, "by subclass")
        check(find("Component") == all[1], "by base class")

        local shed = object("Farm/Shed")
        check(shed ~= nil and shed.name == "Shed" and shed.active == false, "inactive objects by path")
        check(shed:get("Plot").label == "hidden", "get on an object")
        check(shed:get("BigPlot") == nil, "get gives nil when there is none")
        check(object("Farm/Nope") == nil, "missing path")

        local farm = all[1].object
        check(farm == object("Farm") and farm.tag == "Player", "a component's object")
        check(all[1].neighbour == all[3], "component references give handles")
        check(all[1].marker == nil, "an empty reference is nil")
        all[1].marker = shed
        all[3].neighbour = all[2]
        farm.position = {x = 1, y = 0, z = 2}
        check(farm.position.x == 1 and object("Farm/Barn").position.z == 2, "world position moves children")
        farm.active = false
        check(find("Plot").label == "d", "deactivated objects leave the search")
    )lua"));
    // A reference may point into an inactive object: Shed is still switched off here.
    EXPECT_EQ(a->marker.get(), &hidden->object());
    // The field is declared for Plot and accepts the subclass.
    EXPECT_EQ(d->neighbour.get(), big);
    EXPECT_FALSE(a->object().activeSelf());
}

TEST_F(ScriptConsoleTest, HandlesToDestroyedThingsAreGone) {
    // The third Plot is d, which is also the neighbour of a. Destroying its object therefore tests
    // three things at once: a handle to the component, a handle to the object and a reference held
    // by another component. Using a dead handle raises an error that pcall can catch, while a dead
    // reference simply reads as nil.
    EXPECT_TRUE(run(R"lua(
        local p = find("Plot", 3)
        local field = p.object
        check(alive(p) and alive(field), "alive")
        field:destroy()   -- outside a frame destruction is immediate
        check(not alive(p) and not alive(field), "gone")
        local ok, message = pcall(function() return p.coins end)
        check(not ok and message:find("the object is gone"), tostring(message))
        ok, message = pcall(function() return field.name end)
        check(not ok and message:find("the object is gone"), tostring(message))
        check(find("Plot").neighbour == nil, "references to it read as nil")
    )lua"));
}

TEST_F(ScriptConsoleTest, FramesSecondsAndRunUntilDriveTheWorld) {
    // A frame lasts a sixtieth of a second, so half a second takes 30 frames and ten frames make
    // 10/60 of a second. run_until tests its condition before it runs a frame, so one that already
    // holds costs none.
    EXPECT_TRUE(run(R"lua(
        local f0 = time.frame
        frames(3)
        check(time.frame == f0 + 3, "frames(3)")
        local r0 = time.real
        seconds(0.5)
        check(time.frame == f0 + 3 + 30, "half a second is 30 frames, got " .. (time.frame - f0 - 3))
        check(math.abs(time.real - r0 - 0.5) < 1e-4, "real time")
        local target = time.frame + 10
        local waited = run_until(function() return time.frame >= target end, 5)
        check(time.frame == target, "stops as soon as the condition holds")
        check(math.abs(waited - 10 / 60) < 1e-4, "returns the seconds waited")
        local before = time.frame
        run_until(function() return true end, 1)
        check(time.frame == before, "a condition true at once runs no frame")
    )lua"));
    // The three numbers are the frames of frames(3), seconds(0.5) and the first run_until. This
    // has to be checked before the scripts below, which run more frames.
    EXPECT_EQ(a->framesSeen, 3 + 30 + 10) << "every frame reached the components";

    const std::string timeout = failure("frames(1)\n\nrun_until(function() return false end, 0.5)");
    EXPECT_EQ(timeout.rfind("test:3: run_until: the condition did not hold within 0.5 seconds", 0), 0u) << timeout;
    EXPECT_NE(timeout.find("stack traceback"), std::string::npos);

    const std::string inner = failure("run_until(function()\n error('broken') end, 1)");
    EXPECT_EQ(inner.rfind("test:2: broken", 0), 0u) << "errors inside the condition keep their place: " << inner;

    // A count of frames has to be whole and not negative, and each rule has its own message.
    EXPECT_NE(failure("frames(-1)").find("0 or more"), std::string::npos);
    EXPECT_NE(failure("frames(1.5)").find("expected an integer"), std::string::npos);
}

TEST_F(ScriptConsoleTest, TimeScaleSlowsGameTimeButNotRealTime) {
    // At a scale of 0.5, one real second still takes its 60 frames, but game time moves by only
    // half a second. At 0 the frames go on running while game time stands still, so the comparison
    // there can be exact.
    EXPECT_TRUE(run(R"lua(
        time.scale = 0.5
        check(time.scale == 0.5, "scale reads back")
        local g0, r0 = time.game, time.real
        seconds(1)
        check(math.abs(time.real - r0 - 1) < 1e-4, "real time runs at its pace")
        check(math.abs(time.game - g0 - 0.5) < 1e-4, "game time at half pace: " .. (time.game - g0))
        time.scale = 0
        local g1 = time.game
        frames(10)
        check(time.game == g1, "a scale of 0 pauses game time")
        time.scale = 1
    )lua"));
    EXPECT_NE(failure("time.game = 3").find("read-only"), std::string::npos);
    // Zero is a valid scale and pauses the game; below it the value is refused.
    EXPECT_NE(failure("time.scale = -1").find("0 or more"), std::string::npos);
    EXPECT_NE(failure("local x = time.nope").find("time has no \"nope\""), std::string::npos);
}

TEST_F(ScriptConsoleTest, CheckFailuresReportTheScriptLine) {
    // The message passed to check replaces the standard text, and both forms carry the line of the
    // failed check.
    EXPECT_EQ(failure("local x = 1\ncheck(x == 2, 'x is ' .. x)").rfind("test:2: x is 1", 0), 0u);
    EXPECT_EQ(failure("check(false)").rfind("test:1: check failed", 0), 0u);
    // Any true value in Lua's sense passes, so the number 1 does as well as true.
    EXPECT_TRUE(run("check(true, 'fine'); check(1)"));

    const fs::path file = root / "broken.lua";
    std::ofstream(file) << "-- a comment\nframes(1)\nerror('on purpose')\n";
    std::string error;
    EXPECT_FALSE(console.runFile(file, &error));
    EXPECT_EQ(error.rfind(file.string() + ":3: on purpose", 0), 0u) << error;

    std::ofstream(root / "syntax.lua") << "frames(\n";
    EXPECT_FALSE(console.runFile(root / "syntax.lua", &error));
    EXPECT_NE(error.find("syntax.lua:2:"), std::string::npos) << error;
    // error still holds the earlier message, so finding this file's name shows that the failed run
    // replaced the text.
    EXPECT_FALSE(console.runFile(root / "missing.lua", &error));
    EXPECT_NE(error.find("missing.lua"), std::string::npos) << error;
}

TEST_F(ScriptConsoleTest, TaskKindReadsTheTableOfTaskKinds) {
    // The fixture registers no kinds of task, so these values come from the program's own table.
    // Parking shows how a kind without a field reads: field is false, the tag is empty and the
    // speed is 0.
    EXPECT_TRUE(run(R"lua(
        local seeding = task_kind("Seeding")
        check(seeding.field and seeding.tag == "seeding" and seeding.speed == 6.5)
        local parking = task_kind("Parking")
        check(not parking.field and parking.tag == "" and parking.speed == 0)
    )lua"));
    EXPECT_NE(failure("task_kind('Flying')").find("\"Flying\" is not a kind of task"), std::string::npos);
}

TEST_F(ScriptConsoleTest, PrefsFunctionsReachTheStore) {
    // Reading with the wrong type does not convert: name holds a string, so get_int returns the
    // default of -1. As with fields, 0.3 must read back equal although the store works with
    // floats. The script saves at its end, after the key gone was deleted.
    EXPECT_TRUE(run(R"lua(
        check(prefs.get_int("coins") == 0 and prefs.get_int("coins", 5) == 5, "defaults")
        check(not prefs.has("coins"), "missing")
        prefs.set_int("coins", 42)
        prefs.set_float("volume", 0.3)
        prefs.set_string("name", "Ada")
        check(prefs.get_int("coins") == 42 and prefs.has("coins"), "int")
        check(prefs.get_float("volume") == 0.3, "float")
        check(prefs.get_string("name") == "Ada" and prefs.get_string("none", "x") == "x", "string")
        check(prefs.get_int("name", -1) == -1, "another type gives the default")
        prefs.set_int("gone", 1)
        prefs.delete("gone")
        check(not prefs.has("gone"), "delete")
        check(prefs.save(), "save")
    )lua"));
    {
        // A second store on the same file reads what is on disk, whereas the runtime's own store
        // would also know unsaved values.
        Preferences stored(runtime.preferences().file());
        EXPECT_EQ(stored.getInt("coins"), 42) << "saved to the file";
        EXPECT_EQ(stored.getString("name"), "Ada");
    }
    EXPECT_TRUE(run("prefs.delete_all(); check(not prefs.has('coins') and not prefs.has('name'), 'all gone')"));
    // In Lua 2^40 is a float with a whole value, 1099511627776. It gets past the test for an
    // integer and is refused for its size.
    EXPECT_NE(failure("prefs.set_int('k', 2^40)").find("32-bit"), std::string::npos);
    EXPECT_NE(failure("prefs.set_int('k', 'x')").find("expected an integer"), std::string::npos);
}

TEST_F(ScriptConsoleTest, LogLinesSeeWhatWasLogged) {
    // Clearing first matters because the next script expects exactly one line, and earlier work of
    // the runtime may have logged some.
    EXPECT_TRUE(run("log.clear(); check(#log.lines() == 0, 'cleared')"));
    // Logged from C++, so the script sees lines that it did not write itself, with the level in
    // front and the arguments filled in.
    log::warn("tractor {} stalled", 3);
    EXPECT_TRUE(run(R"lua(
        local lines = log.lines()
        check(#lines == 1 and lines[1] == "[warning] tractor 3 stalled", tostring(lines[1]))
    )lua"));
}

TEST_F(ScriptConsoleTest, HooksServeInputAudioAndTheGameState) {
    runtime.scriptHooks() = ScriptHooks{};  // as before the modules behind them are wired
    for (const char* code : {"input.key_down('Space')", "input.click(find('Plot'))", "input.drive{throttle = 1}"}) {
        // Cuts the code at its first bracket or brace to get the function's name:
        // "input.drive{throttle = 1}" gives "input.drive".
        const std::string name = std::string(code).substr(0, std::string(code).find_first_of("({"));
        EXPECT_NE(failure(code).find(name + " is not available yet"), std::string::npos) << code;
    }
    EXPECT_NE(failure("local v = audio.volume").find("audio.volume is not available yet"), std::string::npos);
    // Unlike the input and audio calls, game() without an accessor gives nil and no error, so a
    // script can test for it.
    EXPECT_TRUE(run("check(game() == nil, 'no game state yet')"));

    // The functions set below capture local variables of this test by reference and stay in the
    // runtime, so they must not be called after the test returns.
    ScriptHooks& hooks = runtime.scriptHooks();
    std::vector<std::string> calls;
    float volume = 1;
    hooks.keyDown = [&](std::string_view key) { calls.push_back("key " + std::string(key)); };
    // The cast holds only because the script clicks a Plot; the hook itself receives any
    // Component.
    hooks.click = [&](Component& c) { calls.push_back("click " + static_cast<Plot&>(c).label); };
    // A value that was left out would show as -1 and a pressed brake as an extra word, so the
    // recorded line also tells what the script did not set. std::to_string writes six decimals, as
    // in "drive 1.000000 -0.500000".
    hooks.drive = [&](const DriveCommand& d) {
        calls.push_back("drive " + std::to_string(d.throttle.value_or(-1)) + " " + std::to_string(d.steer.value_or(-1)) +
                        (d.brake ? " brake" : ""));
    };
    hooks.audioVolume = [&] { return volume; };
    hooks.setAudioVolume = [&](float v) { volume = v; };
    Ledger ledger;
    // The accessor returns an untyped pointer together with the registered class, which is how the
    // console knows the fields and operations of the object behind it.
    hooks.setGameStateAccessor([&]() -> std::pair<void*, const ClassInfo*> {
        return {&ledger, runtime.registry().find("Ledger")};
    });
    EXPECT_TRUE(run(R"lua(
        input.key_down("Space")
        input.click(find("Plot", 3))
        input.drive{throttle = 1, steer = -0.5}
        audio.volume = 0.25
        check(audio.volume == 0.25, "volume")
        local g = game()
        check(g.season == 3 and g.farmer == "Ada", "game state fields")
        g:Advance()
        g.farmer = "Bo"
        check(g == game(), "one game state")
    )lua"));
    // The order of the calls counts as well. The volume is missing from the list because its hooks
    // keep the value in a variable.
    EXPECT_EQ(calls, (std::vector<std::string>{"key Space", "click d", "drive 1.000000 -0.500000"}));
    EXPECT_FLOAT_EQ(volume, 0.25f);
    // The script worked on this very object and not on a copy: Advance took the season from 3 to
    // 4, and the new name arrived as well.
    EXPECT_EQ(ledger.season, 4);
    EXPECT_EQ(ledger.farmer, "Bo");
    // A misspelt or unknown key is an error, so a command cannot lose part of its meaning
    // unnoticed.
    EXPECT_NE(failure("input.drive{speed = 1}").find("unknown key \"speed\""), std::string::npos);
}

TEST_F(ScriptConsoleTest, LoadSceneStartsTheSceneAndRunsItsFirstFrame) {
    fs::create_directories(root / "assets" / "scenes");
    // Both values differ from the defaults of Plot, 0 coins and Corn, so the script can tell that
    // the fields were read from the file.
    std::ofstream(root / "assets" / "scenes" / "yard.json") << R"({"objects": [
        {"name": "Yard", "components": [{"type": "Plot", "fields": {"coins": 4, "crop": "Wheat"}}]}]})";
    const std::string path = (root / "assets" / "scenes" / "yard.json").string();
    EXPECT_TRUE(run("load_scene('" + path + "')" + R"lua(
        local p = find("Plot")
        check(p.object.name == "Yard" and p.coins == 4 and p.crop == "Wheat", "the loaded scene replaced the old one")
        check(#find_all("Plot") == 1 and time.frame == 1, "one frame ran")
    )lua"));
    // The component is looked up again because the fixture's pointers belong to the scene that was
    // just replaced.
    const Plot* loaded = runtime.world().findFirst<Plot>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->framesSeen, 1) << "created, enabled, first frame and one frame update";

    // The failed load is reported with the call and its argument, and then the reason. It has to
    // fail before the running scene is given up, as the next script confirms.
    const std::string refused = failure("load_scene('pasture')");
    EXPECT_EQ(refused.rfind("test:1: load_scene(\"pasture\"): ", 0), 0u) << refused;
    EXPECT_NE(refused.find("pasture"), std::string::npos);
    EXPECT_TRUE(run("check(find('Plot').object.name == 'Yard', 'the running scene stays')"));
}

TEST_F(ScriptConsoleTest, OnlySafeLibrariesAreOpen) {
    // Scripts get no way to files, processes, environment variables or Lua's debug functions, but
    // keep the libraries for text and tables and the clock.
    EXPECT_TRUE(run(R"lua(
        check(io == nil and require == nil and dofile == nil and loadfile == nil and debug == nil, "closed")
        check(os.execute == nil and os.getenv == nil and type(os.clock()) == "number", "os.clock only")
        check(string.format("%d", 3) == "3" and table.concat({1, 2}, ",") == "1,2" and utf8.char(65) == "A", "open")
    )lua"));
}

// Precompiled chunks can be crafted to read and write any memory: only text is loaded.
TEST_F(ScriptConsoleTest, LoadTakesTextChunksOnly) {
    // Lua's own load would accept a binary chunk when asked for mode "b"; here the mode cannot
    // bring that back. The other uses of load must still work: an environment as fourth argument,
    // and a reader function that hands over the pieces "return " and "3" and then nil to end the
    // chunk.
    EXPECT_TRUE(run(R"lua(
        check(string.dump == nil and ("").dump == nil, "no way to make bytecode")
        local f, err = load("\27Lua\84\0\25\147\13\10\26\10\4\8\8")
        check(f == nil and err:find("attempt to load a binary chunk"), tostring(err))
        f, err = load("\27Lua", "chunk", "b")
        check(f == nil and err:find("binary chunk"), "the mode asked for is not obeyed")
        check(load("return 1 + 1")() == 2, "text loads")
        check(load("return x", "with env", "t", {x = 5})() == 5, "an environment is passed on")
        local parts = {"return ", "3"}
        check(load(function() return table.remove(parts, 1) end)() == 3, "a reader function works")
    )lua"));
}

// Found by fuzzing: converting a table that holds itself recursed until the stack overflowed.
TEST_F(ScriptConsoleTest, ValuesThatHoldThemselvesAreRefused) {
    // The first table holds itself under a field that Job has, the second under a key of its own.
    // They are written along three paths, as a list of records, inside a list of integers and as
    // an argument of an operation, and the depth limit of 32 has to end each of them.
    EXPECT_TRUE(run(R"lua(
        local t, u = {}, {}
        t.title, u.u = t, u
        for _, write in ipairs({function() find("Plot").jobs = {t} end,
                                function() find("Plot").levels = {1, u, 2} end,
                                function() find("Plot"):Pay(u) end}) do
            local ok, err = pcall(write)
            check(not ok and err:find("nests more than 32 tables deep"), tostring(err))
        end
    )lua"));
}

// A finalizer runs whenever Lua collects garbage, perhaps while find_all walks the scene; an
// engine call from it (here a scene load that frees what is walked) is refused.
TEST_F(ScriptConsoleTest, EngineCallsFromFinalizersAreRefused) {
    fs::create_directories(root / "assets" / "scenes");
    // The scene has no Plot, so if a single load got through, the final count of three plots would
    // fail.
    std::ofstream(root / "assets" / "scenes" / "yard.json") << R"({"objects": [{"name": "Yard"}]})";
    const std::string path = (root / "assets" / "scenes" / "yard.json").string();
    // The first collector setting makes it work almost without pause, and the 400 searches produce
    // garbage to drive it. Each finalizer plants a successor until 400 were made, so there are
    // finalizers left to run while the searches go on. The count of refusals is checked first,
    // since the loop over an empty list would prove nothing. At the end the collector gets its
    // milder setting back.
    EXPECT_TRUE(run("PATH = '" + path + "'" + R"lua(
        local refusals, made = {}, 0
        local function plant()
            made = made + 1
            setmetatable({}, {__gc = function()
                local ok, err = pcall(load_scene, PATH)
                refusals[#refusals + 1] = ok and "loaded" or err
                if made < 400 then plant() end
            end})
        end
        collectgarbage("incremental", 1, 1000)
        for i = 1, 50 do plant() end
        for i = 1, 400 do find_all("Plot") end
        collectgarbage()
        collectgarbage("incremental", 200, 100)
        check(#refusals > 0, "finalizers ran")
        for _, message in ipairs(refusals) do
            check(message:find("__gc finalizer"), "not refused: " .. message)
        end
        check(#find_all("Plot") == 3, "the scene stayed")
    )lua"));
}

TEST_F(ScriptConsoleTest, ScriptsWithoutAnEndAreStoppedWithAMessage) {
    ScriptLimits limits;
    // Low limits let the endless scripts end quickly. The memory limit is 32 times 2 to the 20th
    // bytes, the 32 MB that the message names.
    limits.instructions = 2'000'000;
    limits.memoryBytes = std::size_t{32} << 20;
    // The second script catches errors in a loop, so the limit has to end the script in spite of
    // pcall. Waiting counts as well: frames(1e12) is a single call, yet it runs into the same
    // limit. An infinite time is refused at once as an argument. The last script fills a table
    // with long strings and so meets the memory limit.
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"while true do end", "ran past its limit of 2000000 instructions"},
        {"while true do pcall(function() while true do end end) end", "ran past its limit"},
        {"frames(1e12)", "ran past its limit"},
        {"run_until(function() return false end, 1e9)", "ran past its limit"},
        {"seconds(1/0)", "seconds: expected a finite number"},
        {"run_until(function() return false end, 1/0)", "run_until: expected a finite number"},
        {"local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 10000) .. i end", "more than its 32 MB of memory"},
    };
    for (const auto& c : cases) {
        // With a shared console the first case would use up the budget, and the later ones would
        // fail for the wrong reason.
        ScriptConsole limited{runtime, limits};  // a console's budget lasts its whole life
        std::string error;
        EXPECT_FALSE(limited.runString(c.code, "test", &error)) << c.code;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.code << "\n" << error;
    }
    // Limits belong to the console that set them.
    EXPECT_TRUE(run("for i = 1, 3e6 do end"));
}

}  // namespace
}  // namespace furrow
