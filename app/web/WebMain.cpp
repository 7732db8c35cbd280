// The game in a web page. The page passes the command line (from its address's query) as the
// arguments; the data directory is /data, a file system kept in the browser's IndexedDB and
// loaded by the page before main. A run with a window plays on the browser's animation frames;
// --headless and --script runs go on as on the desktop, to their end, inside main.
#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/Runtime.h"
#include "app/ScriptConsole.h"
#include "app/WindowRun.h"
#include "backends/sdl/DesktopFrontEnd.h"
#include "backends/web/WebPage.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Widget.h"
#include "sdk/vehicle/DrivingInput.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace furrow {
namespace {

const std::filesystem::path dataDirectory = "/data";

// Everything the page's game keeps between animation frames.
struct WebGame {
    CommandLineOptions options;
    std::optional<DataDirectoryLock> lock;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<sdl::DesktopFrontEnd> front;
    std::unique_ptr<AutopilotSession> autopilot;
    std::unique_ptr<ScriptConsole> console;
    sdk::DrivingInput driving;
    web::DataSync sync{dataDirectory};
    std::int64_t frames = 0;
    std::optional<int> exitCode;
    std::string evalResult;
};

WebGame* game = nullptr;

void finish(int code) {
    WebGame& g = *game;
    g.exitCode = code;
    emscripten_cancel_main_loop();
    if (g.options.frameReport && g.front) std::printf("%s\n", g.front->frameReport().c_str());
    g.runtime->world().removeSystem(g.driving);
    if (!g.runtime->quit()) log::warn("the preferences could not be saved at the end");
    g.sync.requestSync();
    std::printf("furrow: finished with code %d after %lld frames\n", code, static_cast<long long>(g.frames));
    std::fflush(stdout);
}

void frame() {
    WebGame& g = *game;
    const bool going = g.front->step([&g](float seconds) {
        if (g.autopilot && !g.autopilot->beforeFrame()) {
            g.runtime->requestQuit();
            return;
        }
        g.runtime->world().runFrame(seconds);
    });
    ++g.frames;
    g.sync.frameEnded();
    if (g.autopilot && g.autopilot->done()) return finish(g.autopilot->exitCode());
    if (!going || g.runtime->quitRequested()) return finish(0);
    if (g.options.frames && g.frames >= *g.options.frames) return finish(0);
}

int start(int argc, char** argv) {
    game = new WebGame;
    WebGame& g = *game;
    if (auto code = parseCommandLine(argc, argv, g.options)) return *code;
    CommandLineOptions& o = g.options;
    if (o.headless || o.script) {
        if (!o.dataDir) o.dataDir = dataDirectory.string();
        const int code = runFurrow(o);
        g.sync.requestSync();
        g.exitCode = code;
        return code;
    }
    log::setConsoleLevel(o.logLevel == "debug" ? log::Level::Debug : log::Level::Info);
    std::optional<AutopilotPlan> plan;
    if (o.autopilot && !(plan = autopilotPlan(o))) return 2;

    RuntimeSettings settings;
    settings.dataDirectory = o.dataDir ? std::filesystem::path(*o.dataDir) : dataDirectory;
    std::string lockError;
    g.lock = DataDirectoryLock::acquire(settings.dataDirectory, lockError);
    if (!g.lock) {
        std::fprintf(stderr, "furrow: %s\n", lockError.c_str());
        return 1;
    }
    settings.assetsDirectory = resolveAssetsDirectory(o.assets);
    prepareWindowedRuntime(settings);
    applyAdOptions(o, settings);
    if (!plan) settings.ads.closeByThemselves = false;
    g.runtime = std::make_unique<Runtime>(std::move(settings));
    Runtime& runtime = *g.runtime;
    runtime.world().random().reseed(o.seed ? *o.seed : plan ? Random::defaultSeed : std::random_device{}());

    sdl::FrontEndSettings front;
    // The canvas starts at the page's size; SDL follows the page as it changes.
    front.window.width = web::pageWidth();
    front.window.height = web::pageHeight();
    front.pictureFolders = {runtime.settings().assetsDirectory / "pictures"};
    front.screenshotFolder = runtime.settings().dataDirectory;
    std::string error;
    g.front = sdl::DesktopFrontEnd::create(runtime.world(), front, error);
    if (!g.front) {
        std::fprintf(stderr, "furrow: cannot draw on the page: %s\n", error.c_str());
        return 1;
    }
    runtime.world().addSystem(g.driving);
    web::followDeviceTilt(runtime.world());
    if (plan) {
        g.autopilot = std::make_unique<AutopilotSession>(runtime, *plan);
    } else {
        std::string why;
        const std::string first = o.scene ? *o.scene : "0";
        if (!runtime.scenes().loadNow(first, &why)) {
            std::fprintf(stderr, "furrow: cannot start in scene \"%s\": %s\n", first.c_str(), why.c_str());
            return 2;
        }
    }
    // The browser calls frame() before each repaint; main returns and the page lives on.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

}  // namespace
}  // namespace furrow

extern "C" {

// A line of JSON for the page and its tests: frames run, the exit code once finished, whether
// every save has reached IndexedDB.
EMSCRIPTEN_KEEPALIVE const char* furrow_web_status() {
    static std::string text;
    using furrow::game;
    if (!game) return "{}";
    text = "{\"frames\":" + std::to_string(game->frames) +
           ",\"finished\":" + (game->exitCode ? "true" : "false") +
           ",\"exitCode\":" + (game->exitCode ? std::to_string(*game->exitCode) : "null") +
           ",\"saved\":" + (game->sync.durable() ? "true" : "false") +
           ",\"syncs\":" + std::to_string(game->sync.completedSyncs()) + "}";
    return text.c_str();
}

// Runs Lua in the script console between two frames (what it prints goes to the page's output);
// returns an empty string, or the error.
EMSCRIPTEN_KEEPALIVE const char* furrow_web_eval(const char* code) {
    using furrow::game;
    if (!game || !game->runtime) return "no game is running";
    if (!game->console) game->console = std::make_unique<furrow::ScriptConsole>(*game->runtime);
    game->evalResult.clear();
    game->console->runString(code ? code : "", "page", &game->evalResult);
    std::fflush(stdout);
    return game->evalResult.c_str();
}

// Where the widget of the object at `path` is on the canvas, in drawing-buffer pixels, as
// "x y width height"; empty when there is no such widget.
EMSCRIPTEN_KEEPALIVE const char* furrow_web_screen_rect(const char* path) {
    static std::string text;
    text.clear();
    using furrow::game;
    if (!game || !game->runtime || !path) return "";
    furrow::SceneObject* object = game->runtime->world().findByPath(path);
    if (!object) return "";
    const auto* widget = object->get<furrow::Widget>();
    if (!widget) return "";
    const furrow::UiRect r = widget->screenRect();
    text = std::to_string(r.min.x) + " " + std::to_string(r.min.y) + " " + std::to_string(r.size.x) + " " +
           std::to_string(r.size.y);
    return text.c_str();
}

// Called by the page when it is hidden or left (a phone may end a hidden tab): saves start now.
EMSCRIPTEN_KEEPALIVE void furrow_web_sync_now() {
    if (furrow::game) furrow::game->sync.requestSync();
}

// Called by the page when a sync of /data to IndexedDB has completed (ok = 1) or failed.
EMSCRIPTEN_KEEPALIVE void furrow_web_sync_done(int ok) {
    if (furrow::game) furrow::game->sync.syncEnded(ok != 0);
}

}  // extern "C"

int main(int argc, char** argv) {
    const int code = furrow::start(argc, argv);
    // A run that ended in main (help, a bad option, no canvas) is finished for the page too.
    if (code != 0 || !furrow::game->front) furrow::game->exitCode = code;
    return code;
}
