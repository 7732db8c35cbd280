#pragma once
// The running program without its front end: the type registry, the world, the player's
// preferences, the scene loader, the log file and the engine systems, built in that order (the
// log file first of all, so that what the others report reaches it) and torn down in reverse.
// The headless runner, the script console and the tests drive it one frame at a time.
#include "app/ScriptHooks.h"
#include "engine/app/Reachability.h"
#include "sdk/ads/AdSettings.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace furrow {

class AudioBackend;
class AudioSystem;
class SceneLoader;

struct RuntimeSettings {
    std::filesystem::path dataDirectory;    // preferences and log file
    std::filesystem::path assetsDirectory;  // scenes, prefabs, sounds
    bool writeLogFile = true;
    bool openLinks = false;  // open links in the desktop's browser (else only note them)
    // The sound output; silent mixing with correct timing when not given.
    std::function<std::unique_ptr<AudioBackend>()> audioBackend;
    // The ad networks' stand-ins: fill rate, latency, seed, full-screen ads closing by themselves.
    sdk::ads::AdSettings ads;
    // Pretend a network state instead of the machine's (the command line's --network).
    std::optional<Reachability> network;
};

// `--assets DIR` when given, else $FURROW_ASSETS, else the assets folder of the source tree this
// program was built from (when it exists), else ./assets.
std::filesystem::path resolveAssetsDirectory(const std::optional<std::string>& commandLineOverride);

class Runtime {
public:
    // A headless frame: the runner has no display to pace it, so every frame is this long.
    static constexpr float headlessFrameSeconds = 1.f / 60.f;

    explicit Runtime(RuntimeSettings settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const RuntimeSettings& settings() const { return settings_; }
    TypeRegistry& registry() { return registry_; }
    World& world() { return world_; }
    Preferences& preferences() { return preferences_; }
    SceneLoader& scenes() { return *scenes_; }
    ScriptHooks& scriptHooks() { return scriptHooks_; }

    // One headless frame of headlessFrameSeconds of real time.
    void runFrame();

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A normal quit: saves the preferences. False when they could not be saved (the reason is logged).
    bool quit();

    // An engine service owned by the runtime and reachable as world.service<T>(); a WorldSystem
    // is also hooked into the frame. Services are destroyed in reverse order of creation.
    template <class T, class... Args>
    T& addService(Args&&... args) {
        auto service = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *service;
        if constexpr (std::is_base_of_v<WorldSystem, T>) {
            world_.addSystem(ref);
            systems_.push_back(&ref);
        }
        world_.provide<T>(&ref);
        services_.push_back(std::move(service));
        return ref;
    }

private:
    void installSystems();
    void installScriptHooks();

    RuntimeSettings settings_;
    bool logReady_;
    TypeRegistry registry_;
    bool typesReady_;  // every type is registered before the world exists
    World world_;
    Preferences preferences_;
    std::unique_ptr<SceneLoader> scenes_;
    std::vector<std::shared_ptr<void>> services_;
    std::vector<WorldSystem*> systems_;
    std::unique_ptr<AudioSystem> audio_;
    ScriptHooks scriptHooks_;
    struct HeldDrive {
        std::optional<float> throttle = 0.f, brake = 0.f, steer = 0.f;
    } heldDrive_;
    bool quitRequested_ = false;
};

}  // namespace furrow
