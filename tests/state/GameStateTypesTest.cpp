// What scene files and the script console see of the game state: enumerations with their fixed
// numbers, the level records filled from scene values, and the game state's fields and overloads.
#include "engine/core/CoreTypes.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "game/state/EnumsHolder.h"
#include "game/state/GameManager.h"
#include "game/state/GameStateTypes.h"
#include "game/state/LevelRecords.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Checks the game state's reflected types through the registry, the same route that scene files
// and the console use. The constructor fills a registry that belongs to the test, and the test
// bodies then write fields through `set` or run GameManager operations through `call`. Results are
// read back from the plain C++ members or from the preference store, so both sides of the
// conversion are covered. GameManager is a process-wide singleton, unlike the registry and world,
// so the console test attaches a store to it and must detach it again.
class GameStateTypesTest : public ::testing::Test {
protected:
    // `world` receives the registry before any type is in it; the body adds the types afterwards,
    // ahead of the test's first createObject or add.
    GameStateTypesTest() : world(registry) {
        registerCoreTypes(registry);
        registerGameStateTypes(registry);
        // The Tool test needs these component types: it adds an Animator and a BoxCollider to
        // scene objects and expects the fields to resolve to them.
        Animator::reflect(registry);
        Collider::reflect(registry);
        BoxCollider::reflect(registry);
    }

    // Writes `value` into a record field by field name, as a scene file does.
    template <class T>
    std::string set(T& record, std::string_view field, const Value& value) {
        // The lookup goes by C++ type, so T must be registered. Both lookup failures return
        // non-empty text, just as a refused write does, so a test that expects a refusal needs a
        // field name known to exist.
        const ClassInfo* info = registry.find(typeid(T));
        if (!info) return "not registered";
        const FieldInfo* f = registry.findField(*info, field);
        if (!f) return "no field " + std::string(field);
        // Empty text means the value was accepted; anything else is the reason it was refused.
        return f->write(&record, value, registry);
    }

    // Runs an operation on the singleton by name, with the overload picked from `args`. The class
    // lookup is dereferenced unchecked, so GameManager must be registered. The error check is an
    // EXPECT because gtest's ASSERT macros only work in functions returning void.
    Value call(std::string_view operation, std::vector<Value> args) {
        std::string error;
        Value result = registry.call(*registry.find("GameManager"), &GameManager::Instance(), operation, args, error);
        EXPECT_EQ(error, "") << operation;
        return result;
    }

    // Must stay declared before `world`: members are constructed in declaration order and
    // destroyed in reverse, so the registry exists before the world is built from it and outlives
    // it.
    TypeRegistry registry;
    World world;
};

TEST_F(GameStateTypesTest, EnumerationsKeepTheirNamesAndFixedNumbers) {
    struct Expect {
        const char* enumeration;
        std::vector<std::pair<std::string, std::int64_t>> values;
    };
    // Scene files may store the numbers, so changing one here changes what existing data means.
    // PositionON is the odd one out: its None is 0, where the others use -1.
    const Expect expected[] = {
        {"PlayerType", {{"None", -1}, {"Tractor", 0}, {"Harvstor", 1}, {"Tractor_Trolly", 2}}},
        {"ToolsType",
         {{"None", -1}, {"Plow", 0}, {"Seeder", 1}, {"Waterer", 2}, {"Sprayer", 3}, {"Harvester", 4},
          {"GrainPipe", 5}, {"Trolly", 6}, {"GrassCutter", 7}}},
        {"TaskType",
         {{"None", -1}, {"Plowing", 0}, {"Seeding", 1}, {"Watering", 2}, {"Spraying", 3}, {"Harvesting", 4},
          {"Graining", 5}, {"AttachingTool", 6}, {"DeAttachingTool", 7}, {"AttachTrolly", 8},
          {"Trolly_to_Harvester", 9}, {"Trolly_to_WareHouse", 10}, {"Parking", 11}, {"GrassCutting", 12}}},
        {"TaskStatus", {{"None", -1}, {"Started", 0}, {"Inprogress", 1}, {"Completed", 2}}},
        {"ModeType", {{"None", -1}, {"Wheat", 0}, {"Corn", 1}, {"SunFlower", 2}}},
        {"ScreenType",
         {{"None", -1}, {"MainMenu", 0}, {"ModeSelection", 1}, {"TractorSelection", 2}, {"LevelSelection", 3},
          {"Setting", 4}, {"Objective", 6}, {"Loading", 7}}},
        {"PositionON", {{"None", 0}, {"Created", 1}, {"FirstFrame", 2}, {"Enabled", 3}, {"Disable", 4}}},
        {"PullType", {{"None", -1}, {"Up", 0}, {"Down", 1}}},
    };
    for (const Expect& e : expected) {
        const EnumInfo* info = registry.findEnum(e.enumeration);
        ASSERT_NE(info, nullptr) << e.enumeration;
        // Compares the complete list, so an added, missing, renamed or reordered enumerator fails
        // as well as a changed number.
        EXPECT_EQ(info->values, e.values) << e.enumeration;
    }
    // ScreenType goes from Setting = 4 to Objective = 6, so 5 has no name and is formatted as its
    // digits.
    EXPECT_EQ(registry.findEnum(typeid(ScreenType))->format(5), "5") << "the gap stays a gap";
    // The table above only covers what was registered; these casts pin the C++ enumerators
    // themselves.
    EXPECT_EQ(static_cast<int>(ScreenType::Objective), 6);
    EXPECT_EQ(static_cast<int>(TaskType::GrassCutting), 12);
    EXPECT_EQ(static_cast<int>(PositionON::Disable), 4);
}

TEST_F(GameStateTypesTest, AModeIsFilledFromSceneValuesWithItsLevelsAndTasks) {
    SceneObject& parent = world.createObject("Wheat");
    SceneObject& helper = world.createObject("Helper");

    ValueList tasks;
    tasks.push_back(RecordValue{nullptr, {{"taskType", "Trolly_to_WareHouse"}, {"taskHelper", Ref<SceneObject>(&helper)},
                                          {"taskMsg", "Bring the trolley"}, {"taskMsgDelay", 1.5}, {"taskLife", 3}}});
    // Gives the enumeration as a number, where the task before used a name: 11 must arrive as
    // Parking. It also leaves out taskHelper and taskLife, and passes a whole number as the delay.
    tasks.push_back(RecordValue{nullptr, {{"taskType", 11}, {"taskMsg", ""}, {"taskMsgDelay", 2}}});
    ValueList levels;
    levels.push_back(RecordValue{nullptr, {}});  // entry 0, never played
    levels.push_back(RecordValue{nullptr, {{"playerType", "Harvstor"}, {"toolsType", "GrassCutter"}, {"tasks", tasks}}});

    GameModes mode;
    ASSERT_EQ(set(mode, "modeParent", Ref<SceneObject>(&parent)), "");
    // A single write converts the whole tree: the list into levels, and the nested `tasks` list
    // into the level's own records.
    ASSERT_EQ(set(mode, "gameLevels", levels), "");
    ASSERT_EQ(mode.gameLevels.size(), 2u);
    const LevelsStruct& level = mode.gameLevels[1];
    EXPECT_EQ(mode.modeParent.get(), &parent);
    EXPECT_EQ(level.playerType, PlayerType::Harvstor);
    EXPECT_EQ(level.toolsType, ToolsType::GrassCutter);
    ASSERT_EQ(level.tasks.size(), 2u);
    EXPECT_EQ(level.tasks[0].taskType, TaskType::Trolly_to_WareHouse);
    EXPECT_EQ(level.tasks[0].taskHelper.get(), &helper);
    EXPECT_EQ(level.tasks[0].taskMsg, "Bring the trolley");
    EXPECT_FLOAT_EQ(level.tasks[0].taskMsgDelay, 1.5f);
    EXPECT_EQ(level.tasks[0].taskLife, 3);
    EXPECT_EQ(level.tasks[1].taskType, TaskType::Parking);
    EXPECT_EQ(level.tasks[1].taskMsg, "");

    Tasks broken;
    EXPECT_NE(set(broken, "taskType", "Ploughing"), "") << "a misspelt enumerator is refused";
    EXPECT_NE(set(broken, "taskLife", "three"), "");
    // The refused text "three" must leave the field at its initial 0.
    EXPECT_EQ(broken.taskLife, 0) << "and loses nothing";
}

TEST_F(GameStateTypesTest, ToolsVehiclesAndEventsHaveTheirSceneFields) {
    SceneObject& plough = world.createObject("Plough");
    SceneObject& tractor = world.createObject("Tractor");
    SceneObject& arm = world.createObject("Arm");
    Animator& lift = arm.add<Animator>();
    BoxCollider& blade = plough.add<BoxCollider>();

    Tool tool;
    EXPECT_EQ(set(tool, "toolType", "Plow"), "");
    EXPECT_EQ(set(tool, "tool", Ref<SceneObject>(&plough)), "");
    EXPECT_EQ(set(tool, "currentStatus", -1), "");
    EXPECT_EQ(set(tool, "particles", ValueList{Ref<SceneObject>(&plough)}), "");
    // `animator` holds components, so the object reference is resolved to the Animator on `arm`;
    // `particles` above keeps the object itself.
    EXPECT_EQ(set(tool, "animator", ValueList{Ref<SceneObject>(&arm)}), "") << "an object gives its animator";
    EXPECT_EQ(set(tool, "animatorHelper", Ref<Component>(&lift)), "");
    // `plough` carries a BoxCollider but no Animator, so nothing on it fits this field.
    EXPECT_NE(set(tool, "animatorHelper", Ref<SceneObject>(&plough)), "") << "an object without one is refused";
    EXPECT_EQ(set(tool, "colliders", ValueList{Ref<SceneObject>(&plough)}), "");
    EXPECT_NE(registry.findField(*registry.find("Tool"), "toolJoinerIndicator"), nullptr);
    EXPECT_EQ(tool.currentStatus, PullType::None);
    EXPECT_EQ(tool.tool.get(), &plough);
    EXPECT_EQ(tool.particles.size(), 1u);
    ASSERT_EQ(tool.animator.size(), 1u);
    EXPECT_EQ(tool.animator[0].get(), &lift);
    // Still the component written first: the refused write after it did not clear the field.
    EXPECT_EQ(tool.animatorHelper.get(), &lift);
    ASSERT_EQ(tool.colliders.size(), 1u);
    EXPECT_EQ(tool.colliders[0].get(), &blade);

    PlayerData vehicles;
    // The empty Value keeps its place in the list, so the size is 2 and later indices would not
    // shift.
    EXPECT_EQ(set(vehicles, "player", ValueList{Ref<SceneObject>(&tractor), Value()}), "");
    ASSERT_EQ(vehicles.player.size(), 2u);
    EXPECT_EQ(vehicles.player[0].get(), &tractor);

    CustomeEventonActionComplete done;
    // An event is stored as data: target, operation name and arguments. Invoking it below runs
    // setActive(false) on the plough.
    RecordValue call{nullptr, {{"target", Ref<SceneObject>(&plough)}, {"operation", "setActive"},
                               {"arguments", ValueList{false}}}};
    ASSERT_EQ(set(done, "onActionComplete", RecordValue{nullptr, {{"calls", ValueList{call}}}}), "");
    done.onActionComplete.invoke();
    EXPECT_FALSE(plough.activeSelf());

    EXPECT_NE(registry.find("EnumsHolder"), nullptr);
    EXPECT_EQ(&EnumsHolder::instance(), &EnumsHolder::instance());
}

TEST_F(GameStateTypesTest, TheConsoleReachesTheGameStateFieldsAndOverloads) {
    // The process id keeps test processes running at the same time out of each other's directory;
    // the removal clears leftovers from an earlier process with the same id.
    const fs::path dir = fs::temp_directory_path() / ("furrow-state-types-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The inner scope destroys the store before its directory is deleted at the end.
        Preferences prefs(dir / "preferences.sqlite");
        GameManager::attachPreferences(&prefs);
        GameManager::resetForTests();
        GameManager& gm = GameManager::Instance();
        const ClassInfo* info = registry.find("GameManager");
        ASSERT_NE(info, nullptr);

        for (const char* field : {"currentLevelNumber", "modeType", "playerType", "selectedWeapon", "GameStoped",
                                  "selectedPlayer", "WeaponsPrefsName", "GamePlayHandler"})
            EXPECT_NE(registry.findField(*info, field), nullptr) << field;
        // This choice also matters further down, where the level unlock key is built from the
        // mode's name.
        EXPECT_EQ(registry.findField(*info, "modeType")->write(&gm, "SunFlower", registry), "");
        EXPECT_EQ(gm.modeType, ModeType::SunFlower);
        EXPECT_EQ(registry.findField(*info, "GamePlayHandler")->read(&gm, registry).describe(),
                  Value(Ref<Component>()).describe());

        // Overloads are told apart by their number of arguments.
        Value none = call("GetGunUnlock", {"1"});
        ASSERT_TRUE(none.is<std::int64_t>());
        // Nothing has been stored for gun 1 yet, and that reads as 0.
        EXPECT_EQ(*none.as<std::int64_t>(), 0);
        // With one argument, "1" becomes the key Gun1 and the value 1 is stored. The two-argument
        // form below takes the full key, Gun4, and the value.
        call("SetGunUnlock", {"1"});
        call("SetGunUnlock", {"Gun4", 2});
        // The default of -1 tells a missing key from a stored value.
        EXPECT_EQ(prefs.getInt("Gun1", -1), 1);
        EXPECT_EQ(prefs.getInt("Gun4", -1), 2);
        // The two-argument getter joins its arguments, "Gun" and 4, into Gun4, and so finds the 2
        // stored above.
        Value two = call("GetGunUnlock", {"Gun", 4});
        ASSERT_TRUE(two.is<std::int64_t>());
        EXPECT_EQ(*two.as<std::int64_t>(), 2);

        call("SetCoins", {40});
        Value coins = call("GetCoins", {});
        ASSERT_TRUE(coins.is<std::int64_t>());
        EXPECT_EQ(*coins.as<std::int64_t>(), 40);
        call("SetCurrentChapterLevelUnlock", {});
        // The key is LevelUnlock followed by the current mode, SunFlower.
        EXPECT_EQ(prefs.getInt("LevelUnlockSunFlower", -1), 2);

        // The singleton outlives `prefs`, so it has to let go of the pointer before this scope
        // ends.
        GameManager::attachPreferences(nullptr);
        GameManager::resetForTests();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace furrow
