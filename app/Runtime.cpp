#include "app/Runtime.h"

#include "app/TypeRegistration.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/scene/SceneLoader.h"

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
}

Runtime::~Runtime() {
    // Components are destroyed while the systems and services they talk to still exist.
    world_.clear();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) world_.removeSystem(**it);
    while (!services_.empty()) services_.pop_back();
}

// Engine systems and services, in the order they are built; later ones may use earlier ones.
// The scene loader provides itself as world.service<SceneLoader>().
void Runtime::installSystems() {
    world_.provide<Preferences>(&preferences_);
    // Systems hooked into the frame, e.g. addService<PhysicsWorld>(world_);
    // input, physics, UI event system, audio, application services
}

// Connects the script console's input, UI, driving, audio and game-state hooks to the modules
// that serve them (see ScriptHooks).
void Runtime::installScriptHooks() {}

void Runtime::runFrame() { world_.runFrame(headlessFrameSeconds); }

bool Runtime::quit() {
    quitRequested_ = true;
    return preferences_.save();
}

}  // namespace furrow
