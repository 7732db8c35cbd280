// The shipped gameplay scene: the file loads, the level set-up turns it into the chosen level
// (vehicle, tool, tasks, time limit), every task of all 21 levels can be completed by what its
// destination carries, and the HUD's engine and tool buttons do their part.
#include "app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/farming/EngineStartButton.h"
#include "game/farming/FieldAreaTrigger.h"
#include "game/farming/FieldWork.h"
#include "game/farming/GrainManager.h"
#include "game/farming/LevelSetUpPlan.h"
#include "game/farming/ToolJoinerHelper.h"
#include "game/farming/ToolsController.h"
#include "game/level/CutScenHandler.h"
#include "game/level/GamePlayHandler.h"
#include "game/level/LevelFlowTypes.h"
#include "game/state/GameManager.h"
#include "engine/render/ParticleEffect.h"
#include "sdk/vehicle/EngineSound.h"
#include "sdk/vehicle/ExhaustSmoke.h"
#include "sdk/vehicle/WheelDust.h"
#include "sdk/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <typeinfo>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Gives the path of the mode's farm in the scene. SunFlower has no case of its own and comes out
// of the default.
const char* modeFarm(ModeType mode) {
    switch (mode) {
        case ModeType::Wheat: return "World/WheatFarm";
        case ModeType::Corn: return "World/CornFarm";
        default: return "World/SunFlowerFarm";
    }
}

// Runs the real runtime on the shipped assets, with a data folder of its own for each test. The
// root is declared before the runtime because the runtime's settings are made from it.
class GameplaySceneTest : public ::testing::Test {
protected:
    GameplaySceneTest() : root(freshDirectory()), runtime(settings(root)) {
        // The look-up keeps the level flow types from being registered a second time when the
        // runtime has already done so.
        if (!runtime.registry().find("GamePlayHandler")) registerLevelFlowTypes(runtime.registry());
    }
    ~GameplaySceneTest() override {
        // The runtime is a member, so it is still alive here and the scene's objects can go in
        // good order. The error_code overload below keeps a failed delete from throwing out of the
        // destructor.
        runtime.world().clear();
        GameManager::resetForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static fs::path freshDirectory() {
        // Seeded once per process; each call then takes the next 64-bit number, so tests and
        // processes running side by side get different folders.
        static std::mt19937_64 random{std::random_device{}()};
        fs::path dir = fs::temp_directory_path() / ("furrow-gameplay-" + std::to_string(random()));
        fs::create_directories(dir);
        return dir;
    }
    // Static, because it is called while the fixture's members are still being constructed.
    static RuntimeSettings settings(const fs::path& root) {
        RuntimeSettings s;
        s.dataDirectory = root / "data";
        s.assetsDirectory = FURROW_ASSETS;
        s.writeLogFile = false;
        return s;
    }

    // As the menus leave it: mode, level and vehicle chosen; then the scene's first two frames
    // (the set-up runs when the scene is created and on its first frame).
    // The menus' choice of mode, level and vehicle, on a fresh game manager.
    static void chooseLevel(ModeType mode, int level, int vehicle) {
        // The reset comes before the choice, which it would otherwise undo.
        GameManager::resetForTests();
        GameManager& gm = GameManager::Instance();
        gm.modeType = mode;
        gm.currentLevelNumber = level;
        gm.selectedPlayer = vehicle;
    }
    // Can be called several times in one test, each time replacing the scene, so pointers into an
    // earlier level must not be kept. A failed ASSERT leaves only this function.
    void loadLevel(ModeType mode, int level, int vehicle = 0) {
        chooseLevel(mode, level, vehicle);
        std::string error;
        ASSERT_TRUE(runtime.scenes().loadNow("gameplay", &error)) << error;
        runtime.runFrame();
        runtime.runFrame();
    }
    World& world() { return runtime.world(); }
    ToolsController& tools() {
        ToolsController* tc = ToolsController::instance.get();
        // ASSERT works only in functions that return void, hence EXPECT. A level has to be loaded
        // before this is called.
        EXPECT_NE(tc, nullptr);
        return *tc;
    }
    void runSeconds(float seconds) {
        // Counts 60 frames to the second and cuts off fractions: 3.2 s gives 192 frames, 0.5 s
        // gives 30.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runtime.runFrame();
    }

    fs::path root;
    Runtime runtime;
};

TEST_F(GameplaySceneTest, FileReadsAndChecks) {
    std::string error;
    EXPECT_TRUE(runtime.scenes().check("gameplay", &error)) << error;
    // Positions count from 0, so the scene is the third in the build list.
    EXPECT_EQ(runtime.scenes().buildList().indexOf("gameplay"), 2);
}

// The first three fields are the menus' choice; the rest is what the set-up has to make of it.
struct SetUpCase {
    ModeType mode;
    int level;
    int vehicle;
    const char* vehicleName;
    ToolsType tool;
    std::vector<TaskType> tasks;
    bool toolStartsDetached;  // shown by its joint marker until the attach task
};

TEST_F(GameplaySceneTest, SetUpKeepsTheChosenLevelVehicleToolAndTasks) {
    using T = TaskType;
    // All three modes appear. The two rows whose tool starts detached are those whose first task
    // is to attach something.
    const std::vector<SetUpCase> cases = {
        {ModeType::Wheat, 1, 0, "Tractor0", ToolsType::Plow, {T::AttachingTool, T::Plowing, T::Parking}, true},
        {ModeType::Corn, 3, 1, "Tractor1", ToolsType::Waterer, {T::Watering, T::Watering, T::Parking}, false},
        {ModeType::Wheat, 5, 3, "Tractor3", ToolsType::GrassCutter,
         {T::GrassCutting, T::GrassCutting, T::DeAttachingTool, T::Parking}, false},
        {ModeType::Corn, 6, 2, "Harvester2", ToolsType::Harvester, {T::Harvesting, T::Graining, T::Parking}, false},
        {ModeType::SunFlower, 7, 3, "Tractor3", ToolsType::Trolly,
         {T::AttachTrolly, T::Trolly_to_Harvester, T::Graining, T::Trolly_to_WareHouse, T::Parking}, true},
    };
    // The cases share one runtime, so each load also has to clear away the level, vehicle and
    // tasks of the case before.
    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(std::string(modeFarm(c.mode)) + " level " + std::to_string(c.level));
        loadLevel(c.mode, c.level, c.vehicle);

        // One vehicle is left, the chosen one, standing at the level's start.
        const std::vector<sdk::VehicleController*> vehicles = world().findAll<sdk::VehicleController>(true);
        ASSERT_EQ(vehicles.size(), 1u);
        EXPECT_EQ(vehicles[0]->object().name(), c.vehicleName);
        // For wheat level 1 this gives "World/WheatFarm/Level1".
        const std::string levelPath = std::string(modeFarm(c.mode)) + "/Level" + std::to_string(c.level);
        SceneObject* start = world().findByPath(levelPath + "/Start");
        ASSERT_NE(start, nullptr);
        const glm::vec3 d = vehicles[0]->object().transform().position() - start->transform().position();
        // Only x and z are compared; the vehicle's height may differ from the marker's.
        EXPECT_LT(glm::length(glm::vec2(d.x, d.z)), 0.01f);

        // Only the chosen mode and level remain.
        for (ModeType other : {ModeType::Wheat, ModeType::Corn, ModeType::SunFlower})
            EXPECT_EQ(world().findByPath(modeFarm(other)) != nullptr, other == c.mode) << modeFarm(other);
        // Looks for all seven levels of the mode, so a level wrongly kept is reported as well as a
        // chosen one that is missing.
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(world().findByPath(std::string(modeFarm(c.mode)) + "/Level" + std::to_string(n)) != nullptr,
                      n == c.level)
                << "level " << n;

        ToolsController& tc = tools();
        // Comparing whole lists checks order and repeats too: corn level 3 waters twice before it
        // parks.
        std::vector<TaskType> kinds;
        for (const Tasks& t : tc.task) kinds.push_back(t.taskType);
        EXPECT_EQ(kinds, c.tasks);
        EXPECT_EQ(tc.currentTool.toolType, c.tool);
        ASSERT_NE(tc.currentTool.tool.get(), nullptr);
        // A tool still to be attached is hidden at first, and its joint marker is shown in its
        // place.
        EXPECT_EQ(tc.currentTool.tool->activeSelf(), !c.toolStartsDetached);
        // The marker is optional; a tool without one skips this check.
        if (SceneObject* joint = tc.currentTool.toolJoinerIndicator.get()) {
            EXPECT_EQ(joint->activeSelf(), c.toolStartsDetached) << "the joint marker shows where to hitch";
        }
        EXPECT_EQ(tc.currentTask.taskType, c.tasks.front()) << "the first task has begun";

        // The level's clock has set its own time limit: the whole of the time bar, full.
        auto* clock = world().findFirst<CutScenHandler>();
        ASSERT_NE(clock, nullptr);
        // The time limit is not a field but the first argument of the single call in this scene
        // event, so the test reads it from there and compares the level flow with it.
        ASSERT_EQ(clock->onCutSceneStart.calls.size(), 1u);
        double limit = 0;
        // A missing argument makes at(0) throw, and one that is not a number makes toNumber return
        // false; either way the test fails here.
        ASSERT_TRUE(clock->onCutSceneStart.calls[0].arguments.at(0).toNumber(limit));
        auto* flow = world().findFirst<GamePlayHandler>();
        ASSERT_NE(flow, nullptr);
        EXPECT_FLOAT_EQ(flow->totallTime, static_cast<float>(limit));
        EXPECT_FLOAT_EQ(flow->CurrentTime, flow->totallTime);
        // A lower bound for these levels: two minutes at least.
        EXPECT_GE(flow->CurrentTime, 120.f);
        EXPECT_FALSE(flow->isGameStarted) << "the clock waits for the engine";
        ASSERT_NE(flow->TimefillBar.get(), nullptr);
        EXPECT_FLOAT_EQ(flow->TimefillBar->fillAmount(), 1.f);
        ASSERT_NE(flow->TimeText.get(), nullptr);
        EXPECT_EQ(flow->TimeText->text, "--:--");
        // Once running, the bar goes down from full without a jump.
        flow->StartGame();
        // One frame takes about 1/60 s off a limit of at least 120 s, a share of roughly 0.00014.
        // The bar therefore has to be below 1 and still within 0.001 of it.
        runtime.runFrame();
        EXPECT_NEAR(flow->TimefillBar->fillAmount(), 1.f, 0.001f);
        EXPECT_LT(flow->TimefillBar->fillAmount(), 1.f);
    }
}

// The speed (km/h) the field-work components need for each task.
float workSpeed(TaskType kind) {
    switch (kind) {
        case TaskType::Plowing: return fieldwork::plowingSpeed;
        case TaskType::Seeding: return fieldwork::seedingSpeed;
        case TaskType::Watering: return fieldwork::wateringSpeed;
        case TaskType::Spraying: return fieldwork::sprayingSpeed;
        case TaskType::Harvesting: return fieldwork::harvestingSpeed;
        // GrassCutting comes out here, and so would a task without field work. The caller asks
        // only for the six field kinds.
        default: return fieldwork::grassCuttingSpeed;
    }
}

// What completes a task that has no field-work component: an event of a zone under its
// destination that calls UpdateLife, or a grain station that counts.
bool destinationCompletesTask(const SceneObject& destination) {
    std::vector<GrainManager*> grain;
    destination.getAllInChildren(grain, true);
    // A grain station is enough by itself, so the joining zones are not searched when one is
    // found.
    if (!grain.empty()) return true;
    std::vector<ToolJoinerHelper*> joiners;
    destination.getAllInChildren(joiners, true);
    // Goes through every entry of every joining zone and matches the operation by name only; the
    // target of the call is not looked at.
    for (ToolJoinerHelper* j : joiners)
        for (const JoinerHelper& entry : j->joiner)
            for (const EventCall& call : entry.actionComplete.onActionComplete.calls)
                if (call.operation == "UpdateLife") return true;
    return false;
}

// Field objects the current tool counts, under a field.
int countable(const SceneObject& field, TaskType kind) {
    // Plowing and seeding have tags of their own, while the other field tasks, such as watering or
    // harvesting, count objects tagged "crop".
    const char* tag = kind == TaskType::Plowing ? "plowing" : kind == TaskType::Seeding ? "seeding" : "crop";
    std::vector<BoxCollider*> colliders;
    field.getAllInChildren(colliders, true);
    int n = 0;
    // Counts colliders rather than objects, so an object with two box colliders would count twice.
    for (BoxCollider* c : colliders) n += c->object().tag() == tag ? 1 : 0;
    return n;
}

TEST_F(GameplaySceneTest, EveryTaskOfEveryLevelHasAWayToBeCompleted) {
    for (ModeType mode : {ModeType::Wheat, ModeType::Corn, ModeType::SunFlower}) {
        // Three modes with seven levels each make 21 loads, all with vehicle 0.
        for (int level = 1; level <= 7; ++level) {
            SCOPED_TRACE(std::string(modeFarm(mode)) + " level " + std::to_string(level));
            loadLevel(mode, level);
            ToolsController& tc = tools();
            ASSERT_FALSE(tc.task.empty());
            for (std::size_t i = 0; i < tc.task.size(); ++i) {
                // Refers into the controller's list, so it is valid only until the next level is
                // loaded.
                const Tasks& t = tc.task[i];
                SCOPED_TRACE("task " + std::to_string(i));
                // A task needs at least one unit of life, since completing it means counting that
                // life down.
                EXPECT_GE(t.taskLife, 1);
                EXPECT_FALSE(t.taskMsg.empty());
                SceneObject* destination = t.taskDestination.get();
                // Has to be an ASSERT, because the switch below follows this pointer.
                ASSERT_NE(destination, nullptr) << "the player needs somewhere to drive to";
                switch (t.taskType) {
                    case TaskType::Plowing:
                    case TaskType::Seeding:
                    case TaskType::Watering:
                    case TaskType::Spraying:
                    case TaskType::GrassCutting:
                    case TaskType::Harvesting: {
                        // The destination marks the field; the field's area lowers the tool and
                        // holds enough objects for the task (ploughing counts time on its strips).
                        SceneObject* field = destination->parent();
                        // The field is the destination's parent, so a destination placed at the
                        // top of the scene fails here.
                        ASSERT_NE(field, nullptr);
                        EXPECT_NE(field->get<FieldAreaTrigger>(), nullptr);
                        const int objects = countable(*field, t.taskType);
                        // A speed named in the objective is the one the tool needs.
                        if (const auto at = t.taskMsg.find("faster than "); at != std::string::npos) {
                            // "faster than " is 12 characters long, so the number starts 12 past
                            // the match. stof stops at the first character that does not belong to
                            // it: "faster than 8 km/h" gives 8.
                            const float named = std::stof(t.taskMsg.substr(at + 12));
                            EXPECT_FLOAT_EQ(named, workSpeed(t.taskType)) << t.taskMsg;
                        }
                        // Plowing's life is not a number of objects, so one strip is enough. For
                        // the others a life of 20 needs at least 20 tagged colliders.
                        if (t.taskType == TaskType::Plowing)
                            EXPECT_GT(objects, 0);
                        else
                            EXPECT_GE(objects, t.taskLife);
                        break;
                    }
                    default:
                        // Attaching, parking, graining and the trolley tasks come here, as no
                        // field work counts for them.
                        EXPECT_TRUE(destinationCompletesTask(*destination)) << destination->path();
                }
            }
        }
    }
}

TEST_F(GameplaySceneTest, EngineButtonStartsTheVehicleAndTheClock) {
    loadLevel(ModeType::Wheat, 2);
    auto* vehicle = world().findFirst<sdk::VehicleController>();
    auto* engine = world().findFirst<EngineStartButton>();
    auto* flow = world().findFirst<GamePlayHandler>();
    // Stops the test if one of the three is missing, since all are followed below.
    ASSERT_TRUE(vehicle && engine && flow);
    EXPECT_FALSE(vehicle->enabled()) << "not drivable before the engine runs";
    auto* engineLoop = vehicle->object().get<AudioSource>();
    ASSERT_TRUE(engineLoop && vehicle->object().get<sdk::EngineSound>()) << "the vehicle carries its engine sound";
    EXPECT_EQ(engineLoop->clip, "engine_loop");
    EXPECT_FALSE(engineLoop->isPlaying()) << "silent before the engine start";

    // The start needs the button held for a while: 192 frames here are enough, while the key test
    // below shows that one second is not.
    engine->PointerDown();
    runSeconds(3.2f);
    engine->PointerUp();
    EXPECT_TRUE(vehicle->enabled());
    // One more frame lets the sound component see the running engine before the loop is checked.
    runtime.runFrame();
    EXPECT_TRUE(engineLoop->isPlaying()) << "the engine is heard once it runs";
    EXPECT_TRUE(flow->isGameStarted);
    EXPECT_FALSE(engine->object().activeSelf()) << "the button goes once the engine runs";
    // Measuring from the present value makes the check independent of the level's limit. The
    // tolerance of 0.05 s is three frames.
    const float left = flow->CurrentTime;
    runSeconds(1);
    EXPECT_NEAR(flow->CurrentTime, left - 1.f, 0.05f);
}

TEST_F(GameplaySceneTest, EachModePlaysItsOwnMusicAndAmbience) {
    struct Case {
        ModeType mode;
        const char* music;
        const char* ambience;
    };
    // One row per mode. All are loaded into the same runtime, so the music of the mode before must
    // have given way as well.
    for (const Case c : {Case{ModeType::Wheat, "music_wheat", "ambience_wheat"},
                         Case{ModeType::Corn, "music_corn", "ambience_corn"},
                         Case{ModeType::SunFlower, "music_sunflower", "ambience_sunflower"}}) {
        SCOPED_TRACE(c.music);
        loadLevel(c.mode, 1);
        for (const auto& [path, clip] : {std::pair{"Systems/SoundManager/Music", c.music},
                                         std::pair{"Systems/SoundManager/Ambience", c.ambience}}) {
            SceneObject* o = world().findByPath(path);
            ASSERT_NE(o, nullptr) << path;
            const AudioSource* source = o->get<AudioSource>();
            // The clip name alone would not show that the sound exists; the length check below
            // does that.
            EXPECT_EQ(source->clip, clip);
            EXPECT_TRUE(source->isPlaying()) << path;
            EXPECT_GT(source->clipLength(), 10) << clip << " is in the library";
        }
    }
}

TEST_F(GameplaySceneTest, TheShippedTractorSmokesAndRaisesDustOnItsField) {
    loadLevel(ModeType::Wheat, 3);
    auto* vehicle = world().findFirst<sdk::VehicleController>();
    // The conditional leaves dust null when there is no vehicle, so the ASSERT below reports it
    // instead of the test following a null pointer.
    auto* dust = vehicle ? vehicle->object().get<sdk::WheelDust>() : nullptr;
    auto* engine = world().findFirst<EngineStartButton>();
    ASSERT_TRUE(vehicle && dust && engine);
    // Both emitters are used by index further down.
    ASSERT_EQ(dust->emitters.size(), 2u);
    engine->PointerDown();
    runSeconds(3.2f);
    engine->PointerUp();
    // Half a second of idling lets the smoke settle before its rate is taken.
    runSeconds(0.5f);
    auto* exhaust = vehicle->object().getInChildren<sdk::ExhaustSmoke>();
    ASSERT_NE(exhaust, nullptr);
    auto* smoke = exhaust->get<ParticleEffect>();
    EXPECT_TRUE(smoke->isPlaying()) << "the idling engine smokes";
    // Kept as the baseline, so the throttle check at the end needs no fixed rate.
    const float idle = smoke->emissionRate;

    // Onto the middle of the level's field, then full throttle.
    FieldAreaTrigger* field = world().findFirst<FieldAreaTrigger>();
    ASSERT_NE(field, nullptr);
    // Sets the vehicle down on the field instead of driving it there, which keeps the test short
    // and its place exact.
    vehicle->object().transform().setPosition(field->object().transform().position());
    // Twelve frames let the simulation take in the new place before the ground is read.
    runSeconds(0.2f);
    EXPECT_EQ(dust->groundDust(), 1) << "the field's soil";
    // Soil under the wheels is not enough: a standing vehicle must raise no dust.
    EXPECT_EQ(dust->emitters[0]->emissionRate, 0) << "standing";
    // Set once, the input goes on applying during the 60 frames that follow.
    vehicle->setHeldInput(1, 0, 0);
    runSeconds(1);
    EXPECT_GT(dust->emitters[0]->emissionRate, 5);
    // The rate is only a setting, so the second emitter is checked for actual particles.
    EXPECT_GT(dust->emitters[1]->particleCount(), 0);
    EXPECT_GT(smoke->emissionRate, idle) << "more smoke under throttle";
}

TEST_F(GameplaySceneTest, TheCameraSettingsTakeThePausePanelsPlaceAndGiveItBack) {
    loadLevel(ModeType::Wheat, 1);
    auto* flow = world().findFirst<GamePlayHandler>();
    ASSERT_NE(flow, nullptr);
    flow->Pause();
    SceneObject* pause = world().findByPath("Panels/PausePanel");
    SceneObject* camera = world().findByPath("Panels/CameraSettings");
    SceneObject* open = world().findByPath("Panels/PausePanel/Window/CameraBtn");
    SceneObject* ok = world().findByPath("Panels/CameraSettings/Window/OkBtn");
    ASSERT_TRUE(pause && camera && open && ok);
    ASSERT_TRUE(pause->activeSelf());
    // Clicking the scene's own button tests the event wired to it in the scene file, not only the
    // code behind the panels.
    open->get<Button>()->click();
    // A frame passes between the click and the checks, so changes made during the frame are seen.
    runtime.runFrame();
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(pause->activeSelf()) << "one panel on top: the pause texts do not show through";
    ok->get<Button>()->click();
    runtime.runFrame();
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(pause->activeSelf());
}

// The keys of the README, through the input layer: E (gamepad Y) held starts the engine, T
// (gamepad A) is the tool button, Escape (gamepad B, a phone's back key) goes back.
TEST_F(GameplaySceneTest, KeysStartTheEngineWorkTheToolAndGoBack) {
    loadLevel(ModeType::Corn, 4);
    // The keys go in at the input service, so the bindings from key to button are tested too, not
    // just the buttons.
    Input& input = *world().service<Input>();
    auto* vehicle = world().findFirst<sdk::VehicleController>();
    auto* flow = world().findFirst<GamePlayHandler>();
    ASSERT_TRUE(vehicle && flow);
    input.keyDown("e");
    // One second is shorter than the start needs. The release has to leave the engine off, even
    // after the half second that follows.
    runSeconds(1);
    input.keyUp("e");
    runSeconds(0.5f);
    EXPECT_FALSE(vehicle->enabled()) << "let go too early: the starter starts over";
    input.keyDown("e");
    runSeconds(3.2f);
    input.keyUp("e");
    runtime.runFrame();
    EXPECT_TRUE(vehicle->enabled());
    EXPECT_TRUE(flow->isGameStarted);

    ToolsController& tc = tools();
    SceneObject* toolButton = flow->toolBtn.get();
    ASSERT_NE(toolButton, nullptr);
    toolButton->setActive(true);  // as inside a field
    // Runs a frame with the button shown before the key is pressed.
    runtime.runFrame();
    ASSERT_EQ(tc.ToolCurrentStatus(), PullType::Up);
    // The key counts as pressed for a single frame, so the runFrame below is the one in which the
    // tool has to react.
    ASSERT_TRUE(input.pressKeyForOneFrame("t"));
    runtime.runFrame();
    EXPECT_EQ(tc.ToolCurrentStatus(), PullType::Down);

    SceneObject* pause = world().findByPath("Panels/PausePanel");
    SceneObject* camera = world().findByPath("Panels/CameraSettings");
    ASSERT_TRUE(pause && camera);
    // The first frame handles the press; the second lets the key go up again, so the next call
    // counts as a new press.
    const auto back = [&] {
        ASSERT_TRUE(input.pressKeyForOneFrame("escape"));
        runtime.runFrame();
        runtime.runFrame();
    };
    back();
    EXPECT_TRUE(pause->activeSelf()) << "back pauses the level";
    // The level is paused by a time scale of 0. Frames still run, which is why the panels and the
    // back key go on working below.
    EXPECT_FLOAT_EQ(world().time().scale(), 0);
    world().findByPath("Panels/PausePanel/Window/CameraBtn")->get<Button>()->click();
    runtime.runFrame();
    ASSERT_TRUE(camera->activeSelf());
    // Two panels have been opened by now, so this tells closing the top one from closing both.
    back();
    EXPECT_FALSE(camera->activeSelf()) << "back closes the panel on top";
    EXPECT_TRUE(pause->activeSelf()) << "and only that one";
    back();
    EXPECT_FALSE(pause->activeSelf()) << "back resumes";
    EXPECT_FLOAT_EQ(world().time().scale(), 1);
    // Pausing and resuming must not reset the started level.
    EXPECT_TRUE(flow->isGameStarted);
}

TEST_F(GameplaySceneTest, ToolButtonRaisesAndLowersTheTool) {
    loadLevel(ModeType::Corn, 4);
    ToolsController& tc = tools();
    auto* flow = world().findFirst<GamePlayHandler>();
    ASSERT_NE(flow, nullptr);
    SceneObject* toolButton = flow->toolBtn.get();
    ASSERT_NE(toolButton, nullptr);
    EXPECT_FALSE(toolButton->activeSelf()) << "shown only inside a field";
    // Shown by hand, so the test needs no drive into a field.
    toolButton->setActive(true);
    auto* button = toolButton->get<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(tc.ToolCurrentStatus(), PullType::Up);
    button->click();
    EXPECT_EQ(tc.ToolCurrentStatus(), PullType::Down);
    // 72 frames, long enough for the rest to be over before the second click.
    runSeconds(1.2f);  // the button rests while the tool goes down
    button->click();
    EXPECT_EQ(tc.ToolCurrentStatus(), PullType::Up);
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// The text of typeid names differs between compilers, but here it is only compared within one
// process, where a type keeps the same name.
const char* typeName(const Component& c) { return typeid(c).name(); }

// The runtime leaves out of the build what the level set-up destroys in its first moments; the
// level is the same as when everything is built and pruned, as its designer and player see it.
// Each run has a runtime of its own, so both start at the same game time.
TEST_F(GameplaySceneTest, LeavingOutTheOtherLevelsAndVehiclesChangesNothingSeen) {
    // Plays one second of a level and returns a text with a line for each object, so two ways of
    // building the scene can be compared as strings and a difference shows the object concerned.
    auto play = [this](ModeType mode, int level, int vehicle, bool leaveOut) {
        // The two ways use separate data folders, so nothing saved by one is read by the other.
        Runtime own(settings(root / (leaveOut ? "some" : "all")));
        if (!own.registry().find("GamePlayHandler")) registerLevelFlowTypes(own.registry());
        // Without a leave-out rule the loader builds everything and the level set-up prunes it.
        if (!leaveOut) own.scenes().setLeaveOut(nullptr);
        // The choice has to be made before the load, because the set-up reads it while the scene
        // is created.
        chooseLevel(mode, level, vehicle);
        std::string error;
        // The lambda returns a value, so ASSERT cannot be used in it.
        EXPECT_TRUE(own.scenes().loadNow("gameplay", &error)) << error;
        // Sixty frames take the run well past the first frames, in which the set-up does its
        // pruning.
        for (int i = 0; i < 60; ++i) own.runFrame();
        std::string out;
        std::size_t objects = 0;
        own.world().visitObjects([&](SceneObject& o) {
            // Three decimals hide rounding noise in the positions. Objects are written in the
            // order visited, so a changed order counts as a difference too.
            const glm::vec3 p = o.transform().position();
            out += fmt::format("{} {}{} ({:.3f} {:.3f} {:.3f})", o.path(), o.activeSelf(), o.activeInHierarchy(), p.x,
                               p.y, p.z);
            // Lists the components in their order with their enabled and live flags, so one that
            // is present but in another state shows up.
            for (const auto& c : o.components()) out += fmt::format(" {}:{}{}", typeName(*c), c->enabled(), c->isLive());
            out += '\n';
            // The comma counts the object and then returns false, which lets the walk go on to the
            // next one.
            return ++objects, false;
        });
        // tools() goes through the static instance, which at this point belongs to the scene of
        // this run and not to the fixture's runtime.
        out += fmt::format("{} objects, {} tasks\n", objects, tools().task.size());
        // Clears the scene while its runtime is still whole; the runtime itself goes at the end of
        // the lambda.
        own.world().clear();
        return out;
    };
    // One case for each mode, each with another level and vehicle, so the rule has different
    // things to leave out.
    for (auto [mode, level, vehicle] : {std::tuple{ModeType::Wheat, 4, 0}, std::tuple{ModeType::Corn, 6, 1},
                                        std::tuple{ModeType::SunFlower, 7, 2}}) {
        SCOPED_TRACE(fmt::format("mode {} level {}", static_cast<int>(mode), level));
        // The full build is played first and serves as the expected text.
        const std::string all = play(mode, level, vehicle, false);
        EXPECT_EQ(play(mode, level, vehicle, true), all);
    }
    // The runtimes of the runs detached the game state from this test's runtime.
    GameManager::attachWorld(&world());
    // Puts the shared game state back on the fixture's own runtime, as it was before the runs.
    GameManager::attachPreferences(&runtime.preferences());
}

}  // namespace
}  // namespace furrow
