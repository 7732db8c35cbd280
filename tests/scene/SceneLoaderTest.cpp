// Scene files: values of every field kind, hierarchy and start order, references, prefabs with
// overrides and scoped ids, grids, refusal of broken files, and when loads switch scenes.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/TextFile.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace furrow;

namespace {

// Shared by all probes, so the order of its lines is the order of moments across objects, not just
// within one. It is global and outlives each fixture, which is why the fixture's constructor
// clears it.
std::vector<std::string> journal;

// The numbers matter as well as the names: the fixture registers the same pairs, and a scene file
// may write a crop either way.
enum class Crop { Wheat = 0, Corn = 1, SunFlower = 2 };

// An element of Probe's list field. It puts a reference inside a record inside a list, so tests
// can check that references are resolved at that depth too.
struct Row {
    std::string label;
    int amount = 0;
    Ref<SceneObject> who;
};

// The defaults are part of the tests: a file that names only some of these fields must leave the
// others at 1, 1 and false.
struct Settings {
    float speed = 1;
    int lanes = 1;
    bool night = false;
};

// A second component type that writes nothing to the journal. It gives a reference of the base
// type Component something other than a Probe to point to.
class Marker : public Component {
public:
    int value = 0;
};

// Holds a field of every kind and records its moments, tagged with its label.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    // Read at the moment of each note. A journal line such as "barn:created" therefore also proves
    // that the fields from the file were set before onCreated ran; otherwise it would read
    // "probe:created".
    std::string label = "probe";
    Crop crop = Crop::Wheat;
    glm::vec3 offset{0};
    Color tint;
    Ref<SceneObject> target;
    Ref<Probe> partner;
    // The base type alone does not say which component of the object is meant, so the file has to
    // name it next to the id.
    Ref<Component> anything;
    Settings settings;
    std::vector<Row> rows;
    std::vector<int> numbers;
    SceneEvent done;
    // Not registered as a field, so scene files cannot set it. Tests use it to call the loader
    // from the middle of a running frame.
    std::function<void()> onFrameHook;

    // Adds instead of assigning, so a call that ran twice, or one that should have been skipped,
    // changes the total.
    void Bump(int n) { count += n; }
    void Aim(SceneObject* at) { target = at; }

protected:
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onFrame() override {
        // Noted before the hook runs, so "frame" stands in the journal ahead of anything the hook
        // sets off.
        note("frame");
        if (onFrameHook) onFrameHook();
    }
    void onLateFrame() override { note("late"); }
    void onDestroyed() override { note("destroyed"); }

private:
    void note(const char* moment) { journal.push_back(label + ":" + moment); }
};

// The root handed to the loader, with its own scenes folder below it: the farm lies at kAssets +
// "/scenes/farm.json".
const std::string kAssets = std::string(FURROW_TEST_DATA) + "/scenes";

// GoogleTest builds a new fixture for each test, so every test starts with its own registry, world
// and loader and cannot see scenes loaded by another one.
class SceneLoaderTest : public ::testing::Test {
protected:
    // The world gets the registry while it is still empty; the types are added in the body, before
    // the loader is made and before any scene is read.
    SceneLoaderTest() : world(registry) {
        registerCoreTypes(registry);
        // The spelling and order here show up in error messages: a wrong crop name is answered
        // with "Wheat, Corn, SunFlower".
        registry.enumeration<Crop>("Crop", {{"Wheat", 0}, {"Corn", 1}, {"SunFlower", 2}});
        registry.record<Row>("Row").field("label", &Row::label).field("amount", &Row::amount).field("who", &Row::who);
        registry.record<Settings>("Settings")
            .field("speed", &Settings::speed)
            .field("lanes", &Settings::lanes)
            .field("night", &Settings::night);
        registry.component<Marker>("Marker").field("value", &Marker::value);
        // These strings, not the C++ names, are what scene files write and what the "did you mean"
        // hints offer. Renaming one breaks the test scenes and the expected messages. Bump and Aim
        // become callable from events in the same way.
        registry.component<Probe>("Probe")
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("crop", &Probe::crop)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("partner", &Probe::partner)
            .field("anything", &Probe::anything)
            .field("settings", &Probe::settings)
            .field("rows", &Probe::rows)
            .field("numbers", &Probe::numbers)
            .field("done", &Probe::done)
            .operation("Bump", &Probe::Bump)
            .operation("Aim", &Probe::Aim);
        // Held by pointer so that a test can replace it with a loader for another root folder.
        loader = std::make_unique<SceneLoader>(world, kAssets);
        journal.clear();
    }

    // A running scene with one probe, to show that refused loads leave it alone.
    Probe& startOldScene() {
        auto scene = world.makeScene("old", 7);
        SceneObject& o = scene->createObject("Old");
        auto& p = o.add<Probe>();
        // Set before the scene is switched in, so that everything this probe notes, its teardown
        // included, is tagged "old". The lines of its own start are then cleared, and the journal
        // begins with what the test itself causes.
        p.label = "old";
        world.switchScene(std::move(scene));
        journal.clear();
        return p;
    }

    // The path must lead to an object with a Probe. The checks put the path into the failure
    // output, since the line reported is in this helper and not in the test that called it.
    Probe& probeAt(std::string_view path) {
        SceneObject* o = world.findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        Probe* p = o ? o->get<Probe>() : nullptr;
        EXPECT_NE(p, nullptr) << path;
        return *p;
    }

    // The order of these three members matters. The world is built on the registry and the loader
    // on the world, and destruction runs the other way round: loader, world, registry.
    TypeRegistry registry;
    World world;
    std::unique_ptr<SceneLoader> loader;
};

using Lines = std::vector<std::string>;

// `"k1": 0, "k2": 0, ...`: keys no object has, one error each.
std::string misspeltKeys(int n) {
    std::string keys;
    // The first key has no comma before it and the last none after it, so a caller can place the
    // text directly behind a member that ends in a comma and then close the object.
    for (int i = 1; i <= n; ++i) keys += (i > 1 ? ", \"k" : "\"k") + std::to_string(i) + "\": 0";
    return keys;
}

TEST_F(SceneLoaderTest, FieldsOfEveryKindHierarchyAndReferences) {
    std::string error;
    ASSERT_TRUE(loader->loadNow("farm", &error)) << error;
    EXPECT_EQ(world.activeScene().name(), "farm");
    // The position in the build list, where farm comes first.
    EXPECT_EQ(world.activeScene().buildIndex(), 0);
    // The loader makes itself available through the world, so code that holds only the world can
    // find it.
    EXPECT_EQ(world.service<SceneLoader>(), loader.get());

    SceneObject& barn = *world.findByPath("Barn");
    EXPECT_EQ(barn.tag(), "Building");
    EXPECT_EQ(barn.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(barn.transform().localEulerAngles().y, 90.f, 1e-3);
    EXPECT_EQ(barn.transform().localScale(), glm::vec3(2));
    ASSERT_EQ(barn.childCount(), 2u);
    EXPECT_EQ(barn.child(0)->name(), "Door");
    EXPECT_FALSE(barn.child(1)->activeSelf());

    Probe& p = probeAt("Barn");
    SceneObject& gate = *world.findByPath("Gate");
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.crop, Crop::Corn);
    EXPECT_EQ(p.offset, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p.tint.r, 1.f);
    // 128 / 255 is about 0.50196. The tolerance of 1e-6 is tight enough to tell this 8-bit channel
    // from a plain 0.5.
    EXPECT_NEAR(p.tint.g, 128 / 255.f, 1e-6);
    EXPECT_NEAR(p.tint.a, 128 / 255.f, 1e-6);
    // A forward reference: Gate starts after Barn, as the start order test shows. Ids therefore
    // have to be resolved against the whole file and not only against the objects met so far.
    EXPECT_EQ(p.target.get(), &gate);
    EXPECT_EQ(p.partner.get(), gate.get<Probe>());
    EXPECT_FLOAT_EQ(p.settings.speed, 4.f);
    EXPECT_EQ(p.settings.lanes, 1) << "record fields left out keep their defaults";
    EXPECT_TRUE(p.settings.night);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].who.get(), &barn) << "an object may refer to itself";
    EXPECT_EQ(p.rows[1].amount, 2);
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    // The component is switched off while its object stays active; the two flags are separate.
    EXPECT_FALSE(barn.get<Marker>()->enabled());
    EXPECT_EQ(barn.get<Marker>()->value, 3);

    Probe& g = probeAt("Gate");
    EXPECT_EQ(g.crop, Crop::SunFlower) << "enumerations by number";
    EXPECT_EQ(g.tint, (Color{0.5f, 0.25f, 1.f, 1.f}));
    EXPECT_EQ(g.partner.get(), &p) << "a reference to an object written earlier in the file";
    EXPECT_EQ(probeAt("Watcher").anything.get(), gate.get<Marker>()) << "\"component\" picks the type";

    // The event's calls run in order with their constant arguments.
    p.done.invoke();
    EXPECT_EQ(g.count, 5);
    EXPECT_EQ(g.target.get(), &barn) << "an object reference as an argument";
    // The event did this: the gate was active after the load, as "gate:enabled" in the start order
    // test shows.
    EXPECT_FALSE(gate.activeSelf());
}

TEST_F(SceneLoaderTest, ObjectsStartInFileOrderAndInactiveOnesWait) {
    startOldScene();
    ASSERT_TRUE(loader->loadNow("farm"));
    // The old scene is torn down completely before the first new object is created. Each object is
    // then created and enabled before the next one, with the child Door straight after its parent
    // Barn and ahead of the next root. There are no "frame" lines because loadNow switches within
    // the call and no frame has run. Barn's inactive second child adds no line.
    EXPECT_EQ(journal, (Lines{"old:disabled", "old:destroyed", "barn:created", "barn:enabled", "door:created",
                              "door:enabled", "gate:created", "gate:enabled", "watcher:created", "watcher:enabled"}));
}

TEST_F(SceneLoaderTest, PrefabsWithOverridesScopedIdsAndGrids) {
    std::string error;
    ASSERT_TRUE(loader->loadNow("village", &error)) << error;

    // An instance: root keys and overrides replace the prefab's, record overrides merge.
    SceneObject& big = *world.findByPath("Big Plant");
    EXPECT_EQ(big.transform().localPosition(), glm::vec3(5, 0, 0));
    Probe& root = *big.get<Probe>();
    EXPECT_EQ(root.count, 10);
    // All three expected values differ from the defaults of Settings (1, 1, false), so an override
    // that reset the fields it does not name would be caught here.
    EXPECT_FLOAT_EQ(root.settings.speed, 2.f);
    EXPECT_EQ(root.settings.lanes, 5);
    EXPECT_TRUE(root.settings.night);
    Probe& leaf = probeAt("Big Plant/Leaf");
    EXPECT_EQ(root.target.get(), &leaf.object()) << "ids inside a prefab name the instance's own objects";
    EXPECT_EQ(leaf.partner.get(), &root);
    EXPECT_FALSE(leaf.enabled());
    EXPECT_EQ(leaf.label, "big leaf");
    SceneObject* bud = world.findByPath("Big Plant/Stem/Bud");
    ASSERT_NE(bud, nullptr);
    EXPECT_FALSE(bud->activeSelf());

    // Nested prefabs: each instance keeps its own overrides and ids.
    EXPECT_EQ(probeAt("Bed/Plant").count, 1);
    SceneObject& bed = *world.findByPath("Bed");
    ASSERT_EQ(bed.childCount(), 2u);
    // Bed holds two plants with the counts 1 and 2. If instances shared their overrides, both
    // would show the same number.
    EXPECT_EQ(bed.child(1)->get<Probe>()->count, 2);
    // A reference can reach into one particular nested instance: this is the second plant's leaf,
    // not the first one's.
    EXPECT_EQ(probeAt("Bed").target.get(), bed.child(1)->find("Leaf"));

    // The grid: 3 x 2 instances on the XZ plane, every one with the grid's override.
    SceneObject& field = *world.findByPath("Plants");
    ASSERT_EQ(field.childCount(), 6u);
    SceneObject& watcher = *world.findByPath("Watcher");
    for (std::size_t i = 0; i < 6; ++i) {
        SceneObject& cell = *field.child(i);
        EXPECT_EQ(cell.name(), "Plant (" + std::to_string(i) + ")");
        // The first axis runs fastest, 2 apart in x and 5 apart in z, starting at (1, 0, 1). For i
        // = 4, i % 3 is 1 and i / 3 is 1, which gives (3, 0, 6).
        const glm::vec3 expected(1 + 2.f * static_cast<float>(i % 3), 0, 1 + 5.f * static_cast<float>(i / 3));
        EXPECT_EQ(cell.transform().localPosition(), expected) << i;
        // In Big Plant this field points to the instance's own leaf. Here the grid's override
        // wins, and its id is looked up in the scene around the grid, not inside the prefab.
        EXPECT_EQ(cell.get<Probe>()->target.get(), &watcher) << i;
        EXPECT_EQ(cell.find("Leaf")->get<Probe>()->partner.get(), cell.get<Probe>()) << "refs stay in their instance";
    }
    // Cell 4 sits at (3, 0, 6) in the grid, and the world position adds the place of Plants
    // itself, 100 along x.
    EXPECT_EQ(field.child(4)->transform().position(), glm::vec3(103, 0, 6));

    // From outside, "instance/inner" and "grid/n/inner" reach inside.
    Probe& w = *watcher.get<Probe>();
    EXPECT_EQ(w.target.get(), &leaf.object());
    EXPECT_EQ(w.partner.get(), bed.child(1)->find("Leaf")->get<Probe>());
    ASSERT_EQ(w.rows.size(), 2u);
    // The number in the middle of such a reference is the cell's index, the same one that appears
    // in the cell's name.
    EXPECT_EQ(w.rows[0].who.get(), field.child(4)->find("Stem/Tip"));
    // Without an inner part the reference means the root of that cell.
    EXPECT_EQ(w.rows[1].who.get(), field.child(5));

    // "keep" moved the root to the persistent scene, where it outlives the next load.
    ASSERT_EQ(world.persistentScene().roots().size(), 1u);
    EXPECT_EQ(world.persistentScene().roots()[0]->name(), "Keeper");
    ASSERT_TRUE(loader->loadNow("farm"));
    EXPECT_NE(world.findByPath("Keeper"), nullptr);
}

// One refused scene text and the pieces its message must hold. The pieces are searched for one by
// one, so their order in the table says nothing about their order in the message.
struct BrokenCase {
    const char* what;
    // A std::string and not a plain literal, because the cases for the error cap are put together
    // at run time.
    std::string text;
    std::vector<std::string> expected;  // parts of the message
};

TEST_F(SceneLoaderTest, BrokenFilesAreRefusedWithFilePlaceAndReason) {
    // Places are checked in two forms: file, line and column for people, and the path through the
    // JSON. In the "unknown field" case, "cuont" stands on the fourth line after six spaces, hence
    // broken.json:4:7. In the object cap case, one grid makes 150 * 150 * 4 = 90000 objects plus
    // the grid object itself, 90001, which is allowed; the second brings the total to 180002, so
    // the error is placed at /objects/1.
    const std::vector<BrokenCase> cases = {
        {"bad JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
         {"broken.json:3:", "not valid JSON"}},
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Prob"}]}]})",
         {"/objects/0/components/0/type", "unknown component type \"Prob\"", "did you mean \"Probe\"?"}},
        {"unknown field", "{\"objects\": [\n  {\"name\": \"A\", \"components\": [\n    {\"type\": \"Probe\", \"fields\": {\n      \"cuont\": 1}}]}]}",
         {"broken.json:4:7", "/objects/0/components/0/fields/cuont", "Probe has no field \"cuont\"", "did you mean \"count\"?"}},
        {"wrong field type", R"({"objects": [{"components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
         {"/objects/0/components/0/fields/speed", "expected a number, got \"fast\""}},
        {"wrong type in a list of records", R"({"objects": [{"components": [{"type": "Probe", "fields": {"rows": [{"amount": 1}, {"amount": true}]}}]}]})",
         {"/objects/0/components/0/fields/rows/1/amount", "expected an integer"}},
        {"unknown enumeration name", R"({"objects": [{"components": [{"type": "Probe", "fields": {"crop": "Corm"}}]}]})",
         {"/fields/crop", "\"Corm\" is not a Crop", "did you mean \"Corn\"?", "Wheat, Corn, SunFlower"}},
        {"dangling reference", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"target": {"ref": "b"}}}]}]})",
         {"/objects/0/components/0/fields/target/ref", "dangling reference", "no object has the id \"b\""}},
        {"component reference to an object without one",
         R"({"objects": [{"id": "a"}, {"components": [{"type": "Probe", "fields": {"partner": {"ref": "a"}}}]}]})",
         {"/objects/1/components/0/fields/partner/ref", "\"a\" has no Probe component"}},
        {"event call to a missing operation",
         R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"done": {"calls": [{"target": {"ref": "a"}, "component": "Probe", "operation": "Bmp"}]}}}]}]})",
         {"/fields/done/calls/0/operation", "Probe has no operation \"Bmp\"", "did you mean \"Bump\"?"}},
        {"event call with the wrong arguments",
         R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"done": {"calls": [{"target": {"ref": "a"}, "component": "Probe", "operation": "Bump", "arguments": ["x", 2]}]}}}]}]})",
         {"/fields/done/calls/0/arguments", "Probe.Bump"}},
        {"duplicate id", "{\"objects\": [\n  {\"id\": \"a\"},\n  {\"id\": \"a\"}]}",
         {"broken.json:3:", "/objects/1/id", "duplicate id \"a\"", "line 2"}},
        {"misspelt key", R"({"objects": [{"positon": [1, 2, 3]}]})",
         {"/objects/0/positon", "unknown key \"positon\"", "did you mean \"position\"?"}},
        {"missing prefab", R"({"objects": [{"prefab": "plnt"}]})",
         {"/objects/0/prefab", "there is no prefab \"plnt\"", "did you mean \"plant\"?"}},
        {"prefab cycle", R"({"objects": [{"prefab": "cycle_a"}]})",
         {"prefab cycle: cycle_a -> cycle_b -> cycle_a", "prefabs/cycle_b.json"}},
        {"error inside a prefab", R"({"objects": [{"prefab": "broken_plant"}]})",
         {"prefabs/broken_plant.json:3:", "/components/0/fields/colour", "in prefab \"broken_plant\" used at broken.json"}},
        {"override of a missing path", R"({"objects": [{"prefab": "plant", "overrides": [{"path": "Leef", "active": false}]}]})",
         {"/objects/0/overrides/0/path", "\"Plant\" has no child \"Leef\"", "did you mean \"Leaf\"?"}},
        {"keep below the root", R"({"objects": [{"children": [{"keep": true}]}]})",
         {"/objects/0/children/0/keep", "only root objects"}},
        {"grid without a count", R"({"objects": [{"grid": {"prefab": "plant"}}]})",
         {"/objects/0/grid", "\"count\": [nx, nz]"}},
        // The message's place is built from steps that must outlive it.
        {"misspelt field in an override",
         R"({"objects": [{"prefab": "plant", "overrides": [{"path": "Leaf", "component": "Probe", "fields": {"lable": "x"}}]}]})",
         {"/objects/0/overrides/0/fields/lable", "Probe has no field \"lable\"", "did you mean \"label\"?"}},
        {"number out of range", "{\"objects\": [\n  {\"components\": [{\"type\": \"Probe\", \"fields\": {\"speed\": 1e400}}]}]}",
         {"broken.json:2:", "a number is out of range: 1e400"}},
        // The error cap is reached on the instance itself, before its prefab is compiled: the
        // prefab's compile stops short and must not be used.
        {"error cap reached on a prefab instance", R"({"objects": [{"prefab": "plant", )" + misspeltKeys(20) + "}]}",
         {"/objects/0/k1", "unknown key \"k1\""}},
        {"error cap reached on a grid", R"({"objects": [{"grid": {"prefab": "plant", "count": [2, 2]}, )" + misspeltKeys(20) + "}]}",
         {"/objects/0/k1", "unknown key \"k1\""}},
        // Each grid alone is allowed; together they pass the scene's object cap (a plant is 4 objects).
        {"grids past the object cap",
         R"({"objects": [{"grid": {"prefab": "plant", "count": [150, 150]}}, {"grid": {"prefab": "plant", "count": [150, 150]}},
                        {"grid": {"prefab": "plant", "count": [150, 150]}}]})",
         {"/objects/1/grid/count", "this would make 180002 objects, more than the 100000 a scene may have"}},
    };
    // One old scene serves all cases. Each refused load must leave it as it was, or the cases
    // after it fail as well.
    Probe& old = startOldScene();
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the first and last lines checked below belong to this
        // load.
        log::clear();
        std::string error;
        // The name is only a label for the messages; the text comes from memory. Prefabs named in
        // it are still looked up under the loader's root.
        EXPECT_FALSE(loader->loadFromText(c.text, "broken.json", &error));
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(old.object().scene(), &world.activeScene());
        EXPECT_EQ(world.activeScene().name(), "old");
        EXPECT_EQ(world.findByPath("Old"), &old.object());
        EXPECT_TRUE(old.isLive());
        const Lines lines = log::lines();
        // Stops here when nothing was logged, because front() and back() need at least one line.
        ASSERT_FALSE(lines.empty());
        // rfind with position 0 can match only at the very start, so this asks whether the line
        // begins with the prefix.
        EXPECT_EQ(lines.front().rfind("[error] ", 0), 0u) << lines.front();
        EXPECT_NE(lines.back().find("was not loaded; the running scene stays"), std::string::npos);
    }
    // This covers the old probe too: it was neither disabled nor destroyed at any time during the
    // refusals.
    EXPECT_EQ(journal, Lines{}) << "nothing of a refused file ever ran";
}

TEST_F(SceneLoaderTest, BuildListNamesIndicesAndPaths) {
    const BuildList& list = loader->buildList();
    // Three entries although only two have a file: being listed and being loadable are separate
    // things, and the third is refused further down.
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.indexOf("village"), 1);
    // An unknown name gives -1, and an index past the end gives an empty name, so neither lookup
    // needs a check beforehand.
    EXPECT_EQ(list.indexOf("nowhere"), -1);
    EXPECT_EQ(list.nameAt(0), "farm");
    EXPECT_EQ(list.nameAt(3), "");

    std::string error;
    // A name made of digits is taken as a position in the build list, so "1" loads village.
    ASSERT_TRUE(loader->loadNow("1", &error)) << error;
    EXPECT_EQ(world.activeScene().name(), "village");
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
    // A scene loaded by its path is still matched to its entry in the list and gets that entry's
    // index.
    ASSERT_TRUE(loader->loadNow(kAssets + "/scenes/farm.json", &error)) << error;
    EXPECT_EQ(world.activeScene().name(), "farm");
    EXPECT_EQ(world.activeScene().buildIndex(), 0);

    // Each way of naming a scene fails with its own reason: listed but without a file, a name not
    // listed, a number outside 0 to 2, and a path with no file behind it. The last is treated as a
    // path and gets no hint from the build list.
    const struct {
        const char* given;
        const char* expected;
    } refused[] = {
        {"not_written_yet", "is number 2 of the build list, but its file scenes/not_written_yet.json does not exist"},
        {"fram", "is not in the build list (scenes/build.json: it has 0 farm, 1 village, 2 not_written_yet) (did you mean \"farm\"?)"},
        {"3", "there is no scene number 3"},
        {"-1", "there is no scene number -1"},
        {"scenes/absent.json", "there is no scene file"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.given);
        EXPECT_FALSE(loader->loadNow(r.given, &error));
        EXPECT_NE(error.find(r.expected), std::string::npos) << error;
        EXPECT_EQ(world.activeScene().name(), "farm");
    }
    EXPECT_TRUE(loader->check("village"));
}

// Reads the list that ships with the program instead of the test data. No scene is loaded, so the
// component types those scenes use need not be registered here.
TEST_F(SceneLoaderTest, ShippedBuildListReads) {
    SceneLoader shipped(world, FURROW_ASSETS);
    std::string error;
    EXPECT_TRUE(shipped.reloadBuildList(&error)) << error;
    EXPECT_GT(shipped.buildList().count(), 0);
}

TEST_F(SceneLoaderTest, LoadSwitchesAtTheEndOfTheFrame) {
    Probe& old = startOldScene();
    bool asked = false;
    // The hook runs inside the old scene's own frame, the moment when an immediate switch would
    // destroy the object whose code is still running.
    old.onFrameHook = [&] {
        // True means that the load was accepted. The running scene is still the old one at this
        // point.
        if (!asked) { EXPECT_TRUE(loader->load("farm")); }
        asked = true;
    };
    world.runFrame(1.f / 60);
    EXPECT_EQ(world.activeScene().name(), "farm");
    // The old scene finished its frame (late update included) before the new one started.
    const auto late = std::find(journal.begin(), journal.end(), "old:late");
    const auto created = std::find(journal.begin(), journal.end(), "barn:created");
    // Both searches must succeed before the comparison means anything: if "barn:created" were
    // missing, created would be the end of the journal, and late < created would hold for a scene
    // that never started.
    ASSERT_NE(late, journal.end());
    ASSERT_NE(created, journal.end());
    EXPECT_LT(late, created);

    // A refused load returns false at once and changes nothing.
    EXPECT_FALSE(loader->load("fram"));
    // The refused request must not stay behind and take effect at the end of a later frame.
    EXPECT_FALSE(loader->isLoadPending());
}

TEST_F(SceneLoaderTest, KeptRootsOfADeferredLoadMoveAsTheirSceneStarts) {
    ASSERT_TRUE(loader->loadNow("farm"));
    bool asked = false;
    probeAt("Barn").onFrameHook = [&] {
        if (!asked) { EXPECT_TRUE(loader->load("village")); }
        asked = true;
    };
    world.runFrame(1.f / 60);
    EXPECT_EQ(world.activeScene().name(), "village");
    // Asks the village scene alone, not the whole world, since the world would also find Keeper in
    // the persistent scene.
    EXPECT_EQ(world.activeScene().find("Keeper"), nullptr) << "moved as soon as the scene started";
    // Another frame must not move or copy the root again; the persistent scene still holds exactly
    // one.
    world.runFrame(1.f / 60);
    ASSERT_EQ(world.persistentScene().roots().size(), 1u);
    EXPECT_EQ(world.persistentScene().roots()[0]->name(), "Keeper");
    ASSERT_TRUE(loader->loadNow("farm"));
    EXPECT_EQ(world.persistentScene().roots().size(), 1u);
}

TEST_F(SceneLoaderTest, AsyncLoadWaitsAtNinetyPercentUntilAllowed) {
    Probe& old = startOldScene();
    // Nothing has allowed activation yet, so the load may prepare the scene but must not switch to
    // it.
    std::shared_ptr<AsyncSceneLoad> op = loader->loadAsync("village");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->sceneName(), "village");
    EXPECT_EQ(op->buildIndex(), 1);
    float last = 0;
    // Bounded at 2000 rounds of at least a millisecond each, so a load that gets stuck fails the
    // test instead of hanging it. Frames are run meanwhile, and progress may stand still between
    // them but must not go back.
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        world.runFrame(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reaching 0.9 and being ready are separate signals, so this waits for the second as well. It
    // runs no frames, which means readiness has to come from the background work alone.
    for (int i = 0; i < 2000 && !op->readyToActivate(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(op->readyToActivate());
    ASSERT_FLOAT_EQ(op->progress(), 0.9f);
    // The scene is ready now, so any of these frames would switch to it if the hold did not work.
    for (int i = 0; i < 5; ++i) world.runFrame(1.f / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.activeScene().name(), "old");
    EXPECT_TRUE(old.isLive());

    op->setAllowActivation(true);
    // Cleared after the waiting frames, so that the first entries come from the one frame in which
    // the switch happens.
    journal.clear();
    world.runFrame(1.f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(world.activeScene().name(), "village");
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "old:frame") << "the old scene ran its frame before the switch";
    EXPECT_EQ(journal[1], "old:late");
    // The last of the grid's six cells, a sign that the scene was built to its end.
    EXPECT_NE(world.findByPath("Plants/Plant (5)"), nullptr);
}

TEST_F(SceneLoaderTest, FailedAsyncLoadLeavesTheRunningScene) {
    startOldScene();
    // The village's prefabs are missing when the prefab folder is not where the loader looks.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "furrow_scene_async_test";
    std::filesystem::create_directories(dir / "scenes");
    // Only the scene file is copied, without the prefabs it names, so the scene itself reads well
    // and the load fails on the first look for a prefab.
    std::filesystem::copy_file(kAssets + "/scenes/village.json", dir / "scenes" / "village.json",
                               std::filesystem::copy_options::overwrite_existing);
    {
        // The stream is a temporary that ends with the statement, so the file is written out and
        // closed before the loader opens it.
        std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["village"]})";
    }
    SceneLoader other(world, dir);
    auto op = other.loadAsync("village");
    // Allowed from the start: what keeps the old scene running must be the failure, not a missing
    // permission.
    op->setAllowActivation(true);
    for (int i = 0; i < 2000 && !op->isDone(); ++i) {
        world.runFrame(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed load counts as done as well. Code that waits only for isDone must still ask
    // failed().
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("scenes/village.json:"), std::string::npos) << op->error();
    EXPECT_NE(op->error().find("there is no prefab \"plant\""), std::string::npos) << op->error();
    // One more frame, to show that the failure leaves no switch waiting.
    world.runFrame(1.f / 60);
    EXPECT_EQ(world.activeScene().name(), "old");
    std::filesystem::remove_all(dir);
}

// Only regular files of a sane size are read: a FIFO would hang the loader, a device never ends.
TEST_F(SceneLoaderTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
    startOldScene();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("furrow_scene_limits_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Must succeed for the case to mean anything, and mkfifo refuses a path that already exists.
    // The process id in the folder's name keeps test runs at the same time apart.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.json");
    { std::ofstream(dir / "huge.json"); }
    // One byte past the limit: 67108865 against the 67108864 named in the message.
    std::filesystem::resize_file(dir / "huge.json", maxDataFileBytes + 1);  // sparse: costs no disk

    // The folder has the ending of a scene file, so the name alone cannot decide. "/dev/zero" has
    // no such ending, yet it must be taken as a path and refused for its kind, not looked up as a
    // scene name.
    const struct {
        std::filesystem::path file;
        std::string expected;
    } cases[] = {
        {dir / "pipe.json", "not a regular file"},
        {dir / "folder.json", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir / "huge.json", "more than the 67108864 a data file may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_FALSE(loader->loadNow(c.file.string(), &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(world.activeScene().name(), "old");
    }
    std::filesystem::remove_all(dir);
}

// A number no double holds is refused with its place, also on the background thread.
TEST_F(SceneLoaderTest, NumbersOutOfRangeAreRefusedWherePlainJsonIsRead) {
    startOldScene();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("furrow_scene_range_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A double ends near 1.8e308, so 1e400 does not fit. It stands on the second line, which is
    // the line the message has to give.
    std::ofstream(dir / "far.json") << "{\"objects\": [\n  {\"position\": [1e400, 0, 0]}]}";
    auto op = loader->loadAsync((dir / "far.json").string());
    op->setAllowActivation(true);
    for (int i = 0; i < 2000 && !op->isDone(); ++i) {
        world.runFrame(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("far.json:2:"), std::string::npos) << op->error();
    EXPECT_NE(op->error().find("out of range: 1e400"), std::string::npos) << op->error();
    EXPECT_EQ(world.activeScene().name(), "old");

    // The build list and the material library read their JSON through their own calls, so the same
    // number is tried on each of them.
    BuildList list;
    std::string error;
    EXPECT_FALSE(list.parse(R"({"scenes": ["a", 1e400]})", "build.json", &error));
    EXPECT_NE(error.find("build.json: not valid JSON"), std::string::npos) << error;
    MaterialLibrary materials;
    // loadJson hands its message back as the result, so the text is searched directly.
    EXPECT_NE(materials.loadJson(R"({"red": {"color": [1e400, 0, 0]}})").find("materials: not valid JSON"),
              std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(SceneLoaderTest, AFileLoadedAgainIsParsedOnceUntilItOrAPrefabChanges) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("furrow-plans-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so that the first load
    // really starts from new files.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["field"]})";
    auto write = [&](const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; };
    const auto scene = root / "scenes" / "field.json";
    write(scene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1}}]},
                                 {"name": "B", "prefab": "plant"}]})");
    // The instance's own name "B" replaces the "P" written here, which is why the counts are read
    // from "B".
    write(root / "prefabs" / "plant.json", R"({"name": "P", "components": [{"type": "Probe", "fields": {"count": 5}}]})");
    // Reset first, because the assignment below builds the new loader before it lets go of the old
    // one, and for that moment two would serve the same world.
    loader.reset();  // one loader serves a world
    loader = std::make_unique<SceneLoader>(world, root);
    SceneLoader& plans = *loader;
    std::string error;
    auto counts = [&] { return std::pair(probeAt("A").count, probeAt("B").count); };

    ASSERT_TRUE(plans.loadNow("field", &error)) << error;
    ASSERT_TRUE(plans.loadNow("field", &error)) << error;
    // One parse for two loads, although the scene and its prefab are two files: the number counts
    // whole scenes prepared, not files read.
    EXPECT_EQ(plans.parsesMade(), 1u);
    EXPECT_EQ(counts(), std::pair(1, 5)) << "a reused plan builds the same scene";

    // Only one digit changes, so the file keeps its length. A check that compared sizes alone
    // would go on using the old plan.
    write(scene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 2}}]},
                                 {"name": "B", "prefab": "plant"}]})");
    ASSERT_TRUE(plans.loadNow("field", &error)) << error;
    EXPECT_EQ(counts(), std::pair(2, 5));
    write(root / "prefabs" / "plant.json", R"({"name": "P", "components": [{"type": "Probe", "fields": {"count": 77}}]})");
    ASSERT_TRUE(plans.loadNow("field", &error)) << error;
    EXPECT_EQ(counts(), std::pair(2, 77));
    // One for the first two loads, one after the scene was edited and one after the prefab was
    // edited. The prefab's edit counts although the scene file itself stayed the same.
    EXPECT_EQ(plans.parsesMade(), 3u);

    // A broken edit is refused (the running scene stays) and the mended file loads again.
    write(scene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": }}]}]})");
    // The value after "count" is missing, so this fails while the JSON is read. The counts below
    // still come from the scene loaded before.
    EXPECT_FALSE(plans.loadNow("field", &error));
    EXPECT_EQ(counts(), std::pair(2, 77));
    write(scene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 3}}]}, {"name": "B", "prefab": "plant"}]})");
    ASSERT_TRUE(plans.loadNow("field", &error)) << error;
    EXPECT_EQ(counts(), std::pair(3, 77));

    // Loads on a thread share the parsed forms: the unchanged file is not parsed again; an edited
    // one is parsed there once and kept for the loads after it.
    const std::size_t parses = plans.parsesMade();
    // Loads in the background and runs frames until the switch is done, so the caller can look at
    // the new scene straight afterwards. The rounds are bounded here too.
    auto loadOnAThread = [&] {
        std::shared_ptr<AsyncSceneLoad> op = plans.loadAsync("field");
        op->setAllowActivation(true);
        for (int i = 0; i < 2000 && !op->isDone(); ++i) {
            world.runFrame(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(op->isDone() && !op->failed()) << op->error();
    };
    loadOnAThread();
    EXPECT_EQ(plans.parsesMade(), parses);
    EXPECT_EQ(counts(), std::pair(3, 77));
    write(scene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 4}}]}, {"name": "B", "prefab": "plant"}]})");
    loadOnAThread();
    EXPECT_EQ(counts(), std::pair(4, 77));
    ASSERT_TRUE(plans.loadNow("field", &error)) << error;
    EXPECT_EQ(counts(), std::pair(4, 77));
    // One parse for two loads again: the background load read the edited file, and loadNow then
    // used what it had kept.
    EXPECT_EQ(plans.parsesMade(), parses + 1);
    std::filesystem::remove_all(root);
}

TEST_F(SceneLoaderTest, ObjectsLeftOutAreNotBuiltAndReferencesToThemReadNone) {
    // Objects are numbered in the plan in file order, children right after their parent: Keeper 0,
    // Gone 1, Inner 2, After 3. The expected values below rest on this numbering.
    const std::string scene = R"({"objects": [
        {"id": "keeper", "name": "Keeper", "components": [{"type": "Probe", "fields": {
            "label": "keeper", "target": {"ref": "gone"}, "partner": {"ref": "inner"},
            "rows": [{"who": {"ref": "gone"}}, {"who": {"ref": "keeper"}, "amount": 4}],
            "done": {"calls": [{"target": {"ref": "inner"}, "component": "Probe", "operation": "Bump", "arguments": [1]},
                               {"target": {"ref": "keeper"}, "component": "Probe", "operation": "Bump", "arguments": [2]}]}}}]},
        {"id": "gone", "name": "Gone", "components": [{"type": "Probe", "fields": {"label": "gone"}}],
         "children": [{"id": "inner", "name": "Inner", "components": [{"type": "Probe", "fields": {"label": "inner"}}]}]},
        {"name": "After", "components": [{"type": "Probe", "fields": {"label": "after", "target": {"ref": "inner"}}}]}]})";
    // The chooser reads the plan: the probe labelled "gone" names its object; the keeper's
    // references are seen as plan indices.
    std::vector<int> seen;
    // The chooser is called with the finished plan, before any object exists, and returns the
    // indices of the objects to leave out. It names only Gone; Inner goes with it as its child. It
    // keeps a reference to seen, so seen has to live as long as the chooser is set.
    loader->setLeaveOut([&](const ScenePlan& plan) {
        std::vector<std::size_t> out;
        for (std::size_t c : plan.componentsOfType("Probe")) {
            // The label is used only when the plan holds it as a constant; otherwise the pointer
            // is null and the component is passed over.
            const Value* label = plan.field(c, "label").constant();
            if (label && *label->as<std::string>() == "gone") out.push_back(plan.objectOf(c));
            if (label && *label->as<std::string>() == "keeper") {
                const PlanValueView rows = plan.field(c, "rows");
                // An object reference reads as the object's index, but a component reference reads
                // as a component's index, so objectOf has to turn partner into its object. The
                // argument of number() is the value for a field that the file does not write:
                // Keeper has no "count", hence -1.
                seen = {plan.field(c, "target").object(), static_cast<int>(plan.objectOf(static_cast<std::size_t>(
                                                                plan.field(c, "partner").component()))),
                        rows.item(0).field("who").object(), static_cast<int>(rows.item(1).field("amount").number(0)),
                        static_cast<int>(plan.field(c, "count").number(-1))};
            }
        }
        return out;
    });
    std::string error;
    ASSERT_TRUE(loader->loadFromText(scene, "left_out.json", &error)) << error;
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 4, -1})) << "target, partner's object, rows[0].who, rows[1].amount, count";

    // The objects left out were never created, rather than created and then destroyed; that would
    // have left lines here.
    EXPECT_EQ(journal, (Lines{"keeper:created", "keeper:enabled", "after:created", "after:enabled"}));
    EXPECT_EQ(world.findByPath("Gone"), nullptr);
    EXPECT_EQ(world.activeScene().roots().size(), 2u);
    Probe& keeper = probeAt("Keeper");
    EXPECT_EQ(keeper.target.get(), nullptr);
    EXPECT_EQ(keeper.partner.get(), nullptr);
    // The row whose reference leads nowhere stays in the list with an empty reference, so the rows
    // after it keep their places.
    ASSERT_EQ(keeper.rows.size(), 2u);
    EXPECT_EQ(keeper.rows[0].who.get(), nullptr);
    EXPECT_EQ(keeper.rows[1].who.get(), world.findByPath("Keeper"));
    EXPECT_EQ(probeAt("After").target.get(), nullptr);
    keeper.done.invoke();  // the call to the left-out object does nothing, the next one runs
    // Starting from 0, only the second call's 2 was added. Had the call to Inner landed here too,
    // the count would be 3.
    EXPECT_EQ(keeper.count, 2);
    // A frame must also run through with the empty references in place.
    world.runFrame(1.f / 60);

    // Without a chooser the same plan builds everything again.
    loader->setLeaveOut(nullptr);
    ASSERT_TRUE(loader->loadFromText(scene, "left_out.json", &error)) << error;
    // Inner is back and the reference to it resolves, so leaving objects out changed only that one
    // build and not what is read from the text.
    EXPECT_EQ(probeAt("Keeper").partner.get(), &probeAt("Gone/Inner"));
    EXPECT_EQ(world.activeScene().roots().size(), 3u);
}

}  // namespace
