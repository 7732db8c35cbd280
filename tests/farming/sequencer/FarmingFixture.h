/*
 * Recording components and a gtest fixture let a test load a farming scene, run frames and read
 * back what the task sequencer asked of the game's HUD, panels, arrows, fader and sounds.
 * registerFakes puts the recorders into the type registry under the names scenes use, and the
 * fixture's constructor does this before anything is loaded. Calls arrive either by operation name
 * or through the C++ interfaces some recorders implement, and land in public counters and vectors.
 * The GameManager singleton is shared by all tests in the process, so the fixture attaches its own
 * world and preferences and detaches them on the way out.
 */
#pragma once
// A world with every type the farming scenes use, a physics system, a scene loader, a fresh
// preferences store and the game state attached; plus stand-ins, registered under the level
// flow's, objective panel's, progress bar's, arrows' and fader's class names, that record the
// calls the task sequencer makes to them by name.
#include "engine/app/AppServiceTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiTypes.h"
#include "game/farming/FarmingTypes.h"
#include "game/farming/LevelHandlerFarming.h"
#include "game/farming/ToolsController.h"
#include "game/state/GameManager.h"
#include "game/state/GameStateTypes.h"
#include "game/state/LevelHud.h"
#include "game/state/ScreenFader.h"
#include "sdk/minimap/MinimapTypes.h"
#include "sdk/vehicle/VehicleTypes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace furrow::farmtest {

// Registered as "GamePlayHandler".
class FakeGamePlayHandler : public Component, public LevelHud {
public:
    // This and stooryTeller are registered as fields, so scene data can fill them; the two
    // recording members below are not.
    Ref<SceneObject> toolBtn;
    Ref<SceneObject> stooryTeller;
    int levelCompleteCalls = 0;
    std::vector<bool> toolBtnInteraction;

    // LevelWon ends up here too, so the count is the same whether the win arrives by name or
    // through LevelHud.
    void CallLevelCompleteUnlock_RateUSPanel() { ++levelCompleteCalls; }
    void ToolBtnInteraction(bool enable) { toolBtnInteraction.push_back(enable); }

    // As the level flow does: the objective to the panel's handler, arrows to the arrows' handler.
    void ShowObjective(const std::string& text) override;
    void ShowArrows(Arrows which) override;
    void LevelWon() override { CallLevelCompleteUnlock_RateUSPanel(); }
    SceneObject* ToolButton() const override { return toolBtn.get(); }
    void ToolButtonInteraction(bool enable) override { ToolBtnInteraction(enable); }
};

// Registered as "ObjectiveHandler".
class FakeObjectiveHandler : public Component {
public:
    std::vector<std::string> texts;
    // Grows together with texts: entry i is the time at which texts[i] arrived.
    std::vector<double> realTimes;  // the world's real time of each text

    void TypText(std::string msg) {
        texts.push_back(std::move(msg));
        realTimes.push_back(time().realTime());
    }
};

// Registered as "FillBarHelpingScript".
class FakeFillBar : public Component, public ProgressDisplay {
public:
    // Each pair is the counter, then the maximum: Fill(1, 3) is kept as {1, 3}. Resets are counted
    // separately, so their order relative to the fills is not recorded.
    std::vector<std::pair<float, float>> fills;
    int resets = 0;

    void Fill(float counter, float maxToFill) override { fills.emplace_back(counter, maxToFill); }
    void ResetValues() override { ++resets; }
};

// Registered as "ArrowsHandler".
class FakeArrows : public Component {
public:
    // One list for the three kinds keeps the order across them: levels on, then parking off, reads
    // "levels", "parking off".
    std::vector<std::string> calls;

    void EnableLevelsArrows(bool on) { calls.push_back(on ? "levels" : "levels off"); }
    void EnableWareHousesArrows(bool on) { calls.push_back(on ? "warehouses" : "warehouses off"); }
    void EnableParkingArrows(bool on) { calls.push_back(on ? "parking" : "parking off"); }
};

// Registered as "AutoImageFader".
class FakeFader : public Component, public ScreenFader {
public:
    std::vector<std::pair<bool, float>> fades;

    void FadedEffect(bool fadeIn, float length) override { fades.emplace_back(fadeIn, length); }
    // Recorded through the two-argument overload with a length of 2, so FadedEffect(true) appears
    // in fades as {true, 2}.
    void FadedEffect(bool fadeIn) override { FadedEffect(fadeIn, 2); }
};

// Defined after the class because it needs the complete FakeObjectiveHandler. The panel handler
// must sit on the stooryTeller object itself; if either is absent, the text is dropped silently.
inline void FakeGamePlayHandler::ShowObjective(const std::string& text) {
    if (SceneObject* teller = stooryTeller.get())
        if (auto* objective = teller->get<FakeObjectiveHandler>()) objective->TypText(text);
}

// Only ever switches arrows on, so an "off" entry in the record comes from a direct call to one of
// the Enable operations.
inline void FakeGamePlayHandler::ShowArrows(Arrows which) {
    auto* arrows = world().findFirst<FakeArrows>();
    if (!arrows) return;
    if (which == Arrows::Level) arrows->EnableLevelsArrows(true);
    if (which == Arrows::WareHouses) arrows->EnableWareHousesArrows(true);
    if (which == Arrows::Parking) arrows->EnableParkingArrows(true);
}

// Registered as "SoundManager": counts the task-done sounds.
class FakeTaskDoneSounds : public Component {
public:
    int taskDone = 0;

    void PlayTaskDoneSound(int, bool) { ++taskDone; }
};

inline void registerFakes(TypeRegistry& r) {
    r.component<FakeTaskDoneSounds>("SoundManager").operation("PlayTaskDoneSound", &FakeTaskDoneSounds::PlayTaskDoneSound);
    r.component<FakeGamePlayHandler>("GamePlayHandler")
        .field("toolBtn", &FakeGamePlayHandler::toolBtn)
        .field("stooryTeller", &FakeGamePlayHandler::stooryTeller)
        .operation("CallLevelCompleteUnlock_RateUSPanel", &FakeGamePlayHandler::CallLevelCompleteUnlock_RateUSPanel)
        .operation("ToolBtnInteraction", &FakeGamePlayHandler::ToolBtnInteraction);
    r.component<FakeObjectiveHandler>("ObjectiveHandler").operation("TypText", &FakeObjectiveHandler::TypText);
    r.component<FakeFillBar>("FillBarHelpingScript")
        .operation("Fill", &FakeFillBar::Fill)
        .operation("ResetValues", &FakeFillBar::ResetValues);
    r.component<FakeArrows>("ArrowsHandler")
        .operation("EnableLevelsArrows", &FakeArrows::EnableLevelsArrows)
        .operation("EnableWareHousesArrows", &FakeArrows::EnableWareHousesArrows)
        .operation("EnableParkingArrows", &FakeArrows::EnableParkingArrows);
    // FadedEffect is overloaded, so the cast is needed to pick the member function to register; by
    // name, only the two-argument form is offered.
    r.component<FakeFader>("AutoImageFader")
        .operation("FadedEffect", static_cast<void (FakeFader::*)(bool, float)>(&FakeFader::FadedEffect));
}

inline std::string sceneFile(const std::string& name) {
    return std::string(FURROW_TEST_DATA) + "/farming/" + name;
}

// Lets a test edit a scene before handing it to loadText. A file that cannot be opened yields an
// empty string rather than a failure, so check the text before relying on it.
inline std::string readSceneText(const std::string& name) {
    std::ifstream in(sceneFile(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

class FarmingSceneTest : public ::testing::Test {
protected:
    // The process id and a running counter keep the directories of parallel and successive tests
    // apart: in process 4321 the third fixture gets "furrow-farming-4321-2".
    FarmingSceneTest()
        : dir(std::filesystem::temp_directory_path() /
              ("furrow-farming-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
        registerCoreTypes(registry);
        registerPhysicsTypes(registry);
        registerUiTypes(registry);
        registerRenderTypes(registry);
        registerAudioTypes(registry);
        registerInputTypes(registry);
        registerAppServiceTypes(registry);
        sdk::registerVehicleTypes(registry);
        sdk::registerMinimapTypes(registry);
        registerGameStateTypes(registry);
        registerFakes(registry);
        registerFarmingTypes(registry);
        physics.install(world);
        // Built only now, when the types are registered and physics is installed.
        loader.emplace(world, FURROW_ASSETS);

        // Process ids get reused, so a directory left by an interrupted run could otherwise supply
        // old preferences.
        std::filesystem::remove_all(dir);
        prefs.emplace(dir / "preferences.sqlite");
        GameManager::attachPreferences(&*prefs);
        GameManager::attachWorld(&world);
        GameManager::resetForTests();
    }
    ~FarmingSceneTest() override {
        // The singleton outlives the fixture, so it lets go of the world and the preferences
        // before either is torn down.
        GameManager::attachWorld(nullptr);
        GameManager::attachPreferences(nullptr);
        GameManager::resetForTests();
        loader.reset();
        world.clear();
        physics.uninstall();
        // The store is closed before its directory is deleted.
        prefs.reset();
        std::filesystem::remove_all(dir);
    }

    GameManager& gm() { return GameManager::Instance(); }

    // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
    // next statement.
    void load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(loader->loadNow(sceneFile(name), &error)) << error;
    }
    void loadText(const std::string& text, const std::string& label) {
        std::string error;
        ASSERT_TRUE(loader->loadFromText(text, label, &error)) << error;
    }
    void frames(int count, float seconds = 1.f / 60.f) {
        for (int i = 0; i < count; ++i) world.runFrame(seconds);
    }

    SceneObject* at(std::string_view path) const { return world.findByPath(path); }
    template <class T>
    T* on(std::string_view path) const {
        // Null means either no object at the path or no such component on it; use at() to tell the
        // two apart.
        SceneObject* o = world.findByPath(path);
        return o ? o->get<T>() : nullptr;
    }
    // Call after loading a scene that contains a sequencer. It returns a value, so the fatal
    // ASSERT macros cannot be used in it.
    ToolsController& tc() const {
        ToolsController* t = ToolsController::instance.get();
        EXPECT_NE(t, nullptr);
        return *t;
    }

    static inline std::atomic<int> counter{0};
    std::filesystem::path dir;
    TypeRegistry registry;
    // Takes the registry by reference, so registry has to stay declared above it.
    World world{registry};
    PhysicsSystem physics;
    std::optional<SceneLoader> loader;
    std::optional<Preferences> prefs;
};

}  // namespace furrow::farmtest
