#include "app/Runtime.h"

#include "app/TypeRegistration.h"
#include "backends/sdl/DesktopLinkOpener.h"
#include "engine/app/Application.h"
#include "engine/app/DesktopPlatformBridge.h"
#include "engine/app/ScreenOverlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/EventSystem.h"
#include "game/farming/LevelSetUpPlan.h"
#include "game/services/ToastHelper.h"
#include "game/state/GameManager.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"

#include <stdexcept>
#include <cstdlib>
#include <system_error>

namespace furrow {

namespace {

bool openLogFile(const RuntimeSettings& settings) {
    if (!settings.writeLogFile) return false;
    std::error_code ec;
    std::filesystem::create_directories(settings.dataDirectory, ec);
    if (ec) {
        log::warn("cannot create the data directory {}: {}", settings.dataDirectory.string(), ec.message());
        return false;
    }
    log::openFile(settings.dataDirectory / "furrow.log");
    return true;
}

bool registerTypes(TypeRegistry& registry) {
    registerAllTypes(registry);
    return true;
}

}  // namespace

std::filesystem::path resolveAssetsDirectory(const std::optional<std::string>& commandLineOverride) {
    if (commandLineOverride && !commandLineOverride->empty()) return *commandLineOverride;
    if (const char* env = std::getenv("FURROW_ASSETS"); env && *env) return env;
#ifdef FURROW_DEFAULT_ASSETS
    std::error_code ec;
    if (std::filesystem::is_directory(FURROW_DEFAULT_ASSETS, ec)) return FURROW_DEFAULT_ASSETS;
#endif
    return "assets";
}

Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)),
      logReady_(openLogFile(settings_)),
      typesReady_(registerTypes(registry_)),
      world_(registry_),
      preferences_(preferencesFile(settings_.dataDirectory)),
      scenes_(std::make_unique<SceneLoader>(world_, settings_.assetsDirectory)) {
    installSystems();
    installScriptHooks();
    // The gameplay scene holds every mode, level and vehicle; what the level set-up would destroy
    // at once is not built at all.
    scenes_->setLeaveOut(levelSetUpLeavesOut);
}

Runtime::~Runtime() {
    // Components are destroyed while the systems and services they talk to still exist.
    world_.clear();
    GameManager::attachWorld(nullptr);
    if (ToastHelper::attached() == world_.service<PlatformBridge>()) ToastHelper::attach(nullptr);
    GameManager::attachPreferences(nullptr);
    if (audio_) audio_->uninstall();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) world_.removeSystem(**it);
    while (!services_.empty()) services_.pop_back();
}

// Engine systems and services, in the order they are built; later ones may use earlier ones.
// The scene loader provides itself as world.service<SceneLoader>().
void Runtime::installSystems() {
    world_.provide<Preferences>(&preferences_);
    // Input comes first in the frame, so every later system sees this frame's keys and pointers.
    addService<Input>(world_);
    addService<EventSystem>(world_);
    auto physics = std::make_shared<PhysicsSystem>();
    physics->install(world_);  // hooks itself into the frame and becomes the world's service
    services_.push_back(physics);
    auto& materials = addService<MaterialLibrary>();
    const std::filesystem::path materialFile = settings_.assetsDirectory / "materials.json";
    if (std::filesystem::exists(materialFile)) materials.loadFile(materialFile);
    addService<ModelLibrary>(settings_.assetsDirectory / "models");

    audio_ = std::make_unique<AudioSystem>(settings_.audioBackend ? settings_.audioBackend() : nullptr);
    audio_->clips().loadFolder(settings_.assetsDirectory / "sounds");
    audio_->install(world_);

    // Headless runs only note the links they would open; a windowed game opens them.
    LinkOpener& opener = settings_.openLinks ? static_cast<LinkOpener&>(addService<DesktopLinkOpener>())
                                             : static_cast<LinkOpener&>(addService<RecordingLinkOpener>());
    addService<Application>(opener);
    auto bridge = std::make_shared<DesktopPlatformBridge>([this] { return world_.time().realTime(); });
    world_.provide<PlatformBridge>(bridge.get());
    services_.push_back(bridge);
    auto& analytics = addService<sdk::Analytics>(settings_.dataDirectory);
    analytics.initialize();
    if (settings_.network) world_.service<Application>()->setReachabilityOverride(*settings_.network);
    addService<ScreenOverlay>();
    addService<sdk::ads::AdNetworks>(world_, settings_.ads);
    ToastHelper::attach(bridge.get());

    GameManager::attachPreferences(&preferences_);
    GameManager::attachWorld(&world_);
}


// Connects the script console's input, UI, driving, audio and game-state hooks to the modules
// that serve them (see ScriptHooks).
void Runtime::installScriptHooks() {
    scriptHooks_.keyDown = [this](std::string_view key) {
        if (!world_.service<Input>()->pressKeyForOneFrame(key)) throw std::runtime_error(Input::unknownKeyMessage(key));
    };
    scriptHooks_.click = [this](Component& widget) { world_.service<EventSystem>()->click(widget); };
    scriptHooks_.drive = [this](const DriveCommand& command) {
        // The input stays held until a later command changes it.
        if (command.throttle) heldDrive_.throttle = *command.throttle;
        if (command.brake) heldDrive_.brake = *command.brake;
        if (command.steer) heldDrive_.steer = *command.steer;
        sdk::VehicleManager* manager = sdk::VehicleManager::instance();
        sdk::VehicleController* vehicle = manager ? manager->vehicle() : nullptr;
        if (!vehicle) throw std::runtime_error("input.drive: there is no player vehicle in the loaded scenes");
        vehicle->setHeldInput(*heldDrive_.throttle, *heldDrive_.brake, *heldDrive_.steer);
    };
    scriptHooks_.audioVolume = [this] { return audio_->globalVolume(); };
    scriptHooks_.setAudioVolume = [this](float volume) { audio_->setGlobalVolume(volume); };
    scriptHooks_.setGameStateAccessor([this]() -> std::pair<void*, const ClassInfo*> {
        return {&GameManager::Instance(), registry_.find("GameManager")};
    });
}

void Runtime::runFrame() { world_.runFrame(headlessFrameSeconds); }

bool Runtime::quit() {
    quitRequested_ = true;
    return preferences_.save();
}

}  // namespace furrow
