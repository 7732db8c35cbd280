// The type registry: typed fields, records and lists of them, enumerations, overloads, events.
#include "app/TypeRegistration.h"
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace furrow;

namespace {

// None is -1, so valid numbers do not start at zero; 3 is the first number past the named ones,
// which the format test uses.
enum class Crop { None = -1, Wheat = 0, Corn = 1, SunFlower = 2 };

struct Job {
    std::string title;
    int steps = 0;
    Crop crop = Crop::Wheat;
    // Stays empty when a Job is built with {}, so the round trip covers both a set and an unset
    // handle.
    Ref<SceneObject> guide;
};

class Farm : public Component {
public:
    int coins = 0;
    float speed = 1.5f;
    bool open = true;
    Crop crop = Crop::Corn;
    glm::vec3 gate{0};
    Color paint;
    std::vector<Job> jobs;
    std::vector<int> levels;
    // Typed to Farm, so writing an object reference here has to look up a Farm on that object.
    Ref<Farm> neighbour;
    SceneEvent done;
    // Records which Pay form ran. It is not registered as a field, so tests read it straight from
    // the component.
    std::string last;

    void Pay(int amount) { coins += amount; last = "int"; }
    // Ten coins per unit: 0.5 adds 5. The different sum lets the coin total, as well as last, show
    // which form was chosen.
    void Pay(float amount) { coins += static_cast<int>(amount * 10); last = "float"; }
    void Pay(std::string who, int amount) { coins += amount; last = who; }
    void Plant(Crop c) { crop = c; }
    int Total() const { return coins; }
    // Takes a plain pointer, so a call through the registry has to turn an object handle into the
    // Farm found on it.
    void Greet(Farm* other) { neighbour = other; }
};

class ReflectionTest : public ::testing::Test {
protected:
    // Registers bottom up: core types, then Crop, then Job which holds a Crop, then Farm which
    // holds a list of Jobs. orderErrors reports a holder registered before its record, so keep
    // this order when adding types. The class info is looked up last, once Farm has all its fields
    // and operations.
    ReflectionTest() : world(registry) {
        registerCoreTypes(registry);
        registry.enumeration<Crop>("Crop", {{"None", -1}, {"Wheat", 0}, {"Corn", 1}, {"SunFlower", 2}});
        registry.record<Job>("Job")
            .field("title", &Job::title)
            .field("steps", &Job::steps)
            .field("crop", &Job::crop)
            .field("guide", &Job::guide);
        registry.component<Farm>("Farm")
            .field("coins", &Farm::coins)
            .field("speed", &Farm::speed)
            .field("open", &Farm::open)
            .field("crop", &Farm::crop)
            .field("gate", &Farm::gate)
            .field("paint", &Farm::paint)
            .field("jobs", &Farm::jobs)
            .field("levels", &Farm::levels)
            .field("neighbour", &Farm::neighbour)
            .field("done", &Farm::done)
            .operation("Pay", static_cast<void (Farm::*)(int)>(&Farm::Pay))
            .operation("Pay", static_cast<void (Farm::*)(float)>(&Farm::Pay))
            .operation("Pay", static_cast<void (Farm::*)(std::string, int)>(&Farm::Pay))
            .operation("Plant", &Farm::Plant)
            .operation("Total", &Farm::Total)
            .operation("Greet", &Farm::Greet);
        object = &world.createObject("Farm");
        farm = &object->add<Farm>();
        info = registry.find("Farm");
    }

    // Returns the reason for a refusal, or an empty string when the value was stored. The field
    // must be registered, as the lookup result is used unchecked.
    std::string write(std::string_view field, const Value& v) {
        return registry.findField(*info, field)->write(static_cast<Component*>(farm), v, registry);
    }
    Value read(std::string_view field) {
        return registry.findField(*info, field)->read(static_cast<Component*>(farm), registry);
    }
    // With no error pointer, an error fails the test here; with one, the text is handed out, empty
    // on success, and the caller judges it.
    Value call(std::string_view op, std::vector<Value> args, std::string* error = nullptr) {
        std::string e;
        Value result = registry.call(*info, static_cast<Component*>(farm), op, args, e);
        if (error) *error = e;
        else EXPECT_EQ(e, "");
        return result;
    }

    // Must stay declared before world, which is constructed from it: members are built in this
    // order and destroyed in reverse, so the registry outlives the world.
    TypeRegistry registry;
    World world;
    SceneObject* object;
    Farm* farm;
    const ClassInfo* info;
};

TEST_F(ReflectionTest, ScalarFieldsConvertOrRefuseWithAReason) {
    struct Case { const char* field; Value value; bool ok; };
    // The cases run in order on one farm, so the last accepted write to a field is what remains.
    // Numbers convert only without loss: 2.0 fits the int coins, 2.5 does not, and bools and
    // numbers never stand in for each other.
    const Case cases[] = {
        {"coins", Value(7), true},
        {"coins", Value(2.0), true},
        {"coins", Value(2.5), false},
        {"coins", Value("seven"), false},
        {"speed", Value(3), true},
        {"speed", Value(true), false},
        {"open", Value(false), true},
        {"open", Value(1), false},
        {"crop", Value("SunFlower"), true},
        {"crop", Value(0), true},
        {"crop", Value("Rice"), false},
        {"gate", Value(ValueList{Value(1), Value(2.5), Value(3)}), true},
        {"gate", Value(ValueList{Value(1), Value(2)}), false},
        {"paint", Value(ValueList{Value(1), Value(0), Value(0)}), true},
        {"neighbour", Value(Ref<SceneObject>(object)), true},
        {"neighbour", Value(5), false},
    };
    for (const Case& c : cases) {
        const std::string error = write(c.field, c.value);
        EXPECT_EQ(error.empty(), c.ok) << c.field << " = " << c.value.describe() << ": " << error;
    }
    // 7 was stored, then 2.0 replaced it; 2.5 and "seven" were refused and left the 2 alone.
    EXPECT_EQ(farm->coins, 2);
    // "SunFlower" was stored first, then the number 0, which is Wheat; the refused "Rice" changed
    // nothing.
    EXPECT_EQ(farm->crop, Crop::Wheat);
    EXPECT_EQ(farm->gate, glm::vec3(1, 2.5f, 3));
    EXPECT_EQ(farm->paint, (Color{1, 0, 0, 1})) << "alpha defaults to opaque";
    EXPECT_EQ(farm->neighbour.get(), farm) << "an object reference gives its first component of the type";
}

TEST_F(ReflectionTest, EnumerationsReadAsNamesAndFormatUnknownNumbers) {
    // Corn is the value the Farm starts with, so this read needs no write before it.
    const Value v = read("crop");
    ASSERT_TRUE(v.is<EnumValue>());
    EXPECT_EQ(v.describe(), "Corn");
    const EnumInfo* crop = registry.findEnum("Crop");
    EXPECT_EQ(crop->format(-1), "None");
    EXPECT_EQ(crop->format(3), "3");
}

TEST_F(ReflectionTest, ListsOfRecordsRoundTripAndAFailingElementLeavesTheOldList) {
    farm->jobs = {{"plough", 3, Crop::Corn, object}, {"sow", 5, Crop::Wheat, {}}};
    // Has to hold its own data, not a view of the field: the farm's list is cleared below before
    // this value is written back.
    const Value copy = read("jobs");
    ASSERT_NE(copy.list(), nullptr);
    ASSERT_EQ(copy.list()->size(), 2u);
    // describe puts strings in quotes, unlike enumeration names, which come out bare.
    EXPECT_EQ(copy.list()->at(1).record()->find("title")->describe(), "\"sow\"");

    farm->jobs.clear();
    EXPECT_EQ(write("jobs", copy), "");
    ASSERT_EQ(farm->jobs.size(), 2u);
    EXPECT_EQ(farm->jobs[0].guide.get(), object);
    EXPECT_EQ(farm->jobs[1].steps, 5);

    // "many" cannot become the int steps, so the only element of this list fails. The two jobs
    // already there must survive, which means a list cannot be emptied or filled in place before
    // its elements have converted.
    RecordValue bad{registry.find("Job"), {{"steps", Value("many")}}};
    const std::string error = write("jobs", Value(ValueList{Value(bad)}));
    EXPECT_NE(error.find("element 0"), std::string::npos) << error;
    EXPECT_EQ(farm->jobs.size(), 2u);
}

TEST_F(ReflectionTest, OverloadsAreChosenByArgumentCountAndKinds) {
    call("Pay", {Value(3)});
    EXPECT_EQ(farm->last, "int");
    // 0.5 has no exact int, which leaves the float form; it adds 0.5 * 10 = 5 coins.
    call("Pay", {Value(0.5)});
    EXPECT_EQ(farm->last, "float");
    call("Pay", {Value("grandma"), Value(4)});
    EXPECT_EQ(farm->last, "grandma");
    EXPECT_EQ(farm->coins, 3 + 5 + 4);
    // The int result comes back widened to 64 bits, so it has to be asked for as std::int64_t.
    EXPECT_EQ(*call("Total", {}).as<std::int64_t>(), 12);

    std::string error;
    // A bool converts to neither int nor float, and one argument is too few for the third form.
    // The name exists, so the message differs from the one for an unknown operation below.
    call("Pay", {Value(true)}, &error);
    EXPECT_NE(error.find("no form"), std::string::npos) << error;
    call("Harvest", {}, &error);
    EXPECT_NE(error.find("no operation"), std::string::npos) << error;
}

TEST_F(ReflectionTest, OperationsTakeEnumerationsAndComponentReferences) {
    call("Plant", {Value("SunFlower")});
    EXPECT_EQ(farm->crop, Crop::SunFlower);
    // A second object with its own Farm, so that the result cannot be confused with the farm the
    // call is made on.
    SceneObject& other = world.createObject("Other");
    Farm& otherFarm = other.add<Farm>();
    call("Greet", {Value(Ref<SceneObject>(&other))});
    EXPECT_EQ(farm->neighbour.get(), &otherFarm);
}

TEST_F(ReflectionTest, SceneEventsCallInOrderSkipBrokenCallsAndThenListeners) {
    SceneObject& lamp = world.createObject("Lamp");
    std::vector<std::string> order;
    // The third call names an operation that does not exist and the fourth has no target. The
    // fifth comes after both, so the total of 5 + 2 = 7 coins shows that a broken call does not
    // end the list.
    farm->done.calls = {
        {object, "Farm", "Pay", {Value(5)}},
        {&lamp, "", "setActive", {Value(false)}},
        {object, "Farm", "NoSuchOperation", {}},
        {{}, "Farm", "Pay", {Value(1)}},
        {object, "Farm", "Pay", {Value("events"), Value(2)}},
    };
    farm->done.addListener([&] { order.push_back("listener"); });
    // Clears earlier lines, so the count of two below covers this invoke alone.
    log::clear();
    farm->done.invoke();
    EXPECT_EQ(farm->coins, 7);
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_EQ(order, std::vector<std::string>{"listener"});
    EXPECT_EQ(log::lines().size(), 2u) << "the unknown operation and the missing target are logged";
}

TEST_F(ReflectionTest, HandlesToDestroyedObjectsReadAsNone) {
    SceneObject& doomed = world.createObject("Doomed");
    farm->neighbour = &doomed.add<Farm>();
    Ref<SceneObject> ref(&doomed);
    world.destroy(doomed);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(farm->neighbour);
    // A dead handle still reads as a component reference, just an empty one, so code that checks
    // the value's type keeps working. The type is Ref<Component> although the field is a
    // Ref<Farm>.
    EXPECT_TRUE(read("neighbour").is<Ref<Component>>());
    EXPECT_EQ(read("neighbour").describe(), "none (component)");
    // A new object may reuse the slot; the old handle must not see it.
    SceneObject& fresh = world.createObject("Fresh");
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.get(), &fresh);
}

}  // namespace

namespace {
class Barn : public Farm {};
// Holds Jobs in a list, so the order check has to look through the vector to find the record it
// depends on.
struct Shed {
    std::vector<Job> jobs;
};
}  // namespace

// orderErrors may be asked between registrations and judges what is there so far. Registering a
// missing base or record later does not clear the entry: Barn's stays as it was, and Shed's
// changes from "not registered" to "registered before".
TEST(RegistrationOrderTest, ClassesBeforeTheirBasesOrHeldRecordsAreListed) {
    TypeRegistry r;
    registerCoreTypes(r);
    EXPECT_EQ(r.orderErrors(), std::vector<std::string>{});
    r.component<Barn, Farm>("Barn");
    r.record<Shed>("Shed").field("jobs", &Shed::jobs);
    r.component<Farm>("Farm");
    EXPECT_EQ(r.orderErrors(), (std::vector<std::string>{"Barn is registered before its base Farm",
                                                          "Shed.jobs holds a record that is not registered"}));
    r.record<Job>("Job").field("title", &Job::title);
    EXPECT_EQ(r.orderErrors(),
              (std::vector<std::string>{"Barn is registered before its base Farm",
                                        "Shed is registered before Job, which its field jobs holds"}));
}

// Guards the real registration: a type added to the game ahead of its base, or of a record it
// holds, fails here with its name.
TEST(RegistrationOrderTest, TheGameRegistersEveryFolderBottomUp) {
    TypeRegistry r;
    registerAllTypes(r);
    EXPECT_EQ(r.orderErrors(), std::vector<std::string>{});
}
