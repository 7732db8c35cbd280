/*
 * Gives each test a fresh engine world, loads a small scene file into it and steps it at a fixed
 * rate, while recording components take the calls the zones make. A test loads a scene first, then
 * moves objects, runs frames and reads the outcome through the lookup helpers, which find the
 * recorders by their path in the scene. The game state is held statically by GameManager, so the
 * constructor attaches this test's world and store to it and the destructor detaches them before
 * they are destroyed.
 */
#pragma once
// A world for the farming zones and the vehicle glue: the engine, driving and game-state types,
// the task sequencer and the zone components, a physics system, audio, a scene loader and a
// fresh preferences store with the game state attached. The level flow, sound manager, fader and
// progress bar are not part of this build yet; stand-ins registered under their class names
// record what the zones ask of them by name.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/app/AppServiceTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/farming/AutoScallingCrop.h"
#include "game/farming/EngineStartButton.h"
#include "game/farming/FarmingTypes.h"
#include "game/farming/FieldAreaTrigger.h"
#include "game/farming/GrainManager.h"
#include "game/farming/PlayerCheckPointCustome.h"
#include "game/farming/RotateTireHelper.h"
#include "game/farming/ToolJoinerHelper.h"
#include "game/farming/ToolsController.h"
#include "game/farming/TriggerAnimation.h"
#include "game/farming/TrollyManager.h"
#include "game/farming/TrollyStoper.h"
#include "game/farming/TruckAnimatorController.h"
#include "game/state/LevelHud.h"
#include "game/state/ScreenFader.h"
#include "game/farming/VehicleCameraOffset.h"
#include "game/farming/VehicleCameraSetting.h"
#include "game/farming/VehicleCameraTriggerEffect.h"
#include "game/farming/noscontroller.h"
#include "game/state/GameManager.h"
#include "game/state/GameStateTypes.h"
#include "sdk/minimap/MinimapTypes.h"
#include "sdk/vehicle/VehicleTypes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace furrow::zonetest {

// Registered as "GamePlayHandler".
class FakeGamePlayHandler : public Component, public LevelHud {
public:
    Ref<SceneObject> toolBtn;
    Ref<SceneObject> stooryTeller;
    int levelCompleteCalls = 0;

    // Reached by name through the registry, or through LevelWon by code that holds a LevelHud.
    // Both routes raise the same counter, so a test sees the total only.
    void CallLevelCompleteUnlock_RateUSPanel() { ++levelCompleteCalls; }
    // Records nothing; it has to exist so that a call by this name finds an operation.
    void ToolBtnInteraction(bool) {}

    // Defined further down, because it needs the complete FakeObjectiveHandler type.
    void ShowObjective(const std::string& text) override;
    void ShowArrows(Arrows) override {}
    void LevelWon() override { CallLevelCompleteUnlock_RateUSPanel(); }
    SceneObject* ToolButton() const override { return toolBtn.get(); }
    void ToolButtonInteraction(bool enable) override { ToolBtnInteraction(enable); }
};

// Registered as "SoundManager": notes each call as "Name(args)".
class FakeSoundManager : public Component {
public:
    // In call order and not cleared between steps, so a count covers everything since the
    // component was made.
    std::vector<std::string> calls;

    // The recorded text has no space after the comma: index 0 and false give
    // "PlayTaskDoneSound(0,false)", which tests compare literally.
    void PlayTaskDoneSound(int index, bool ignore) { note("PlayTaskDoneSound", std::to_string(index) + "," + b(ignore)); }
    void PlayPickUpSound(bool ignore) { note("PlayPickUpSound", b(ignore)); }
    void PlayHitSound(bool ignore) { note("PlayHitSound", b(ignore)); }
    void PlayHitSoundsFemale(bool ignore) { note("PlayHitSoundsFemale", b(ignore)); }
    // Matches the whole text including the arguments, so a bare method name counts nothing.
    long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

private:
    static std::string b(bool v) { return v ? "true" : "false"; }
    void note(const char* name, const std::string& args) { calls.push_back(std::string(name) + "(" + args + ")"); }
};

// Registered as "AutoImageFader".
class FakeFader : public Component, public ScreenFader {
public:
    std::vector<float> fadeInLengths;  // one per fade in; FadedEffect(true) fades over 2 s

    // Both overloads end in FadedEffectFor: FadedEffect(true) records 2, FadedEffect(true, 0.5f)
    // records 0.5, and a fade out records nothing.
    void FadedEffect(bool fadeIn) override { FadedEffectFor(fadeIn, 2); }
    void FadedEffect(bool fadeIn, float length) override { FadedEffectFor(fadeIn, length); }
    // Has a name without overloads, so the registration can take its address without a cast.
    void FadedEffectFor(bool fadeIn, float length) {
        if (fadeIn) fadeInLengths.push_back(length);
    }
};

// Registered as "FillBarHelpingScript": fills its bar image as the real progress bar does.
class FakeFillBar : public Component, public ProgressDisplay {
public:
    Ref<Image> fillBar;

    void Fill(float counter, float maxToFill) override {
        // The bar takes a share, so a counter of 3 out of 4 sets 0.75. maxToFill is the divisor
        // and has to be non-zero.
        if (Image* bar = fillBar.get()) bar->setFillAmount(counter / maxToFill);
    }
    void ResetValues() override {
        if (Image* bar = fillBar.get()) bar->setFillAmount(0);
    }
};

// Registered as "ObjectiveHandler".
class FakeObjectiveHandler : public Component {
public:
    std::vector<std::string> texts;
    void TypText(std::string msg) { texts.push_back(std::move(msg)); }
};

// Needs inline because a header function may be defined in several test files of one program. The
// text is dropped silently when the scene sets no teller or the teller has no objective handler.
inline void FakeGamePlayHandler::ShowObjective(const std::string& text) {
    if (SceneObject* teller = stooryTeller.get())
        if (auto* objective = teller->get<FakeObjectiveHandler>()) objective->TypText(text);
}

// Counts the calls scene events make to it, by label.
class EventProbe : public Component {
public:
    std::map<std::string, int> hits;
    void Hit(std::string label) { ++hits[label]; }
    // Uses find rather than the index operator, so asking for a label that never fired answers 0
    // without adding an entry and works on a const probe.
    int count(const std::string& label) const {
        auto it = hits.find(label);
        return it == hits.end() ? 0 : it->second;
    }
};

// The names have to match those the scene files and the zones use. The field names matter as well,
// as the loader fills the references through them.
inline void registerStandIns(TypeRegistry& r) {
    r.component<FakeGamePlayHandler>("GamePlayHandler")
        .field("toolBtn", &FakeGamePlayHandler::toolBtn)
        .field("stooryTeller", &FakeGamePlayHandler::stooryTeller)
        .operation("CallLevelCompleteUnlock_RateUSPanel", &FakeGamePlayHandler::CallLevelCompleteUnlock_RateUSPanel)
        .operation("ToolBtnInteraction", &FakeGamePlayHandler::ToolBtnInteraction);
    r.component<FakeSoundManager>("SoundManager")
        .operation("PlayTaskDoneSound", &FakeSoundManager::PlayTaskDoneSound)
        .operation("PlayPickUpSound", &FakeSoundManager::PlayPickUpSound)
        .operation("PlayHitSound", &FakeSoundManager::PlayHitSound)
        .operation("PlayHitSoundsFemale", &FakeSoundManager::PlayHitSoundsFemale);
    // One name carries two operations that differ in argument count. The cast picks the
    // one-argument method, since FadedEffect is overloaded in C++ too.
    r.component<FakeFader>("AutoImageFader")
        .operation("FadedEffect", static_cast<void (FakeFader::*)(bool)>(&FakeFader::FadedEffect))
        .operation("FadedEffect", &FakeFader::FadedEffectFor);
    r.component<FakeFillBar>("FillBarHelpingScript")
        .field("fillBar", &FakeFillBar::fillBar)
        .operation("Fill", &FakeFillBar::Fill)
        .operation("ResetValues", &FakeFillBar::ResetValues);
    r.component<FakeObjectiveHandler>("ObjectiveHandler").operation("TypText", &FakeObjectiveHandler::TypText);
    r.component<EventProbe>("EventProbe").operation("Hit", &EventProbe::Hit);
}


// GoogleTest makes a new fixture object for each test, so no world, registry or store carries over
// from one test to the next.
class ZoneSceneTest : public ::testing::Test {
protected:
    // A fixed step makes results independent of the machine's speed: 60 frames are one second of
    // game time.
    static constexpr float frame = 1.f / 60.f;

    // The process id keeps test programs running side by side apart, and the counter keeps the
    // tests of one process apart: the first test of process 4711 uses "furrow-zones-4711-0".
    ZoneSceneTest()
        : dir(std::filesystem::temp_directory_path() /
              ("furrow-zones-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
        // All types are registered before a test can load a scene, because a scene file names its
        // components by their registered names.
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
        registerStandIns(registry);
        registerFarmingTypes(registry);  // the zone and vehicle-glue classes as the game registers them
        physics.install(world);
        // Built in memory from 1000 equal samples, so no sound file has to be read for the name
        // "starter".
        audio.clips().add(std::make_shared<AudioClip>("starter", 1, 100, std::vector<float>(1000, 0.1f)));
        audio.install(world);
        loader.emplace(world, FURROW_ASSETS);

        // Process ids are reused, so a folder left by an earlier run could bear the same name;
        // removing it makes the store start empty.
        std::filesystem::remove_all(dir);
        prefs.emplace(dir / "preferences.sqlite");
        GameManager::attachPreferences(&*prefs);
        GameManager::attachWorld(&world);
        GameManager::resetForTests();
    }
    ~ZoneSceneTest() override {
        // The order matters: the game state lets go of the world and store first, the scene
        // objects go while physics and audio are still installed, and the store closes before its
        // folder is deleted.
        GameManager::attachWorld(nullptr);
        GameManager::attachPreferences(nullptr);
        GameManager::resetForTests();
        loader.reset();
        world.clear();
        audio.uninstall();
        physics.uninstall();
        prefs.reset();
        std::filesystem::remove_all(dir);
    }

    // A failed ASSERT leaves only this function, but when it happens under SetUp, GoogleTest skips
    // the test body as well.
    void load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(loader->loadNow(std::string(FURROW_TEST_DATA) + "/farming/" + name, &error)) << error;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(frame);
    }
    // Adding a half rounds to the nearest frame: 0.99 s is 59.4 frames and runs 59, and a product
    // just below a whole number loses no frame.
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }

    // Throws instead of returning null, so a mistyped path ends the test with that path in the
    // message and callers need no check.
    SceneObject& at(std::string_view path) const {
        SceneObject* o = world.findByPath(path);
        if (!o) throw std::runtime_error("no object " + std::string(path) + " in the test scene");
        return *o;
    }
    template <class T>
    T& on(std::string_view path) const {
        T* c = at(path).get<T>();
        if (!c) throw std::runtime_error("the test scene's " + std::string(path) + " lacks a component");
        return *c;
    }
    // Puts an object (with its body) at a world position, as the driving would.
    void moveTo(std::string_view path, glm::vec3 position) { at(path).transform().setPosition(position); }

    // The controller is found through its static instance, so a scene that contains one has to be
    // loaded first.
    ToolsController& tc() const {
        ToolsController* t = ToolsController::instance.get();
        if (!t) throw std::runtime_error("no ToolsController in the test scene");
        return *t;
    }
    FakeSoundManager& sounds() const { return on<FakeSoundManager>("Systems"); }
    FakeFader& fader() const { return on<FakeFader>("HUD/Fader"); }
    FakeGamePlayHandler& gamePlay() const { return on<FakeGamePlayHandler>("HUD/GamePlay"); }
    bool toolButtonShown() const { return at("HUD/ToolBtn").activeSelf(); }
    // A vehicle counts as held while its body is kinematic, when forces no longer move it.
    bool held(std::string_view vehicle) const { return on<RigidBody>(vehicle).isKinematic; }

    static inline std::atomic<int> counter{0};
    std::filesystem::path dir;
    TypeRegistry registry;
    // Members are constructed in the order of declaration, so the registry has to stay above the
    // world that takes it.
    World world{registry};
    PhysicsSystem physics;
    AudioSystem audio;
    // Optional so that the constructor can make it after the types and systems are in place, and
    // the destructor can drop it before the world is cleared.
    std::optional<SceneLoader> loader;
    std::optional<Preferences> prefs;
};

}  // namespace furrow::zonetest
