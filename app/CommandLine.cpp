#include "app/CommandLine.h"

#include "app/Runtime.h"
#include "app/ScriptConsole.h"
#include "app/Version.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/scene/SceneLoader.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace furrow {

namespace {

// Without a --frames or --script limit, the headless runner stops after this many frames.
constexpr std::int64_t demonstrationFrames = 600;

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

log::Level toLevel(const std::string& name) {
    if (name == "debug") return log::Level::Debug;
    if (name == "warning") return log::Level::Warning;
    if (name == "error") return log::Level::Error;
    return log::Level::Info;
}

// The first scene: the one asked for, else build-list entry 0 when there is a build list. A
// script starts in an empty world unless a scene is asked for, so it sees only what it loads.
bool startFirstScene(Runtime& runtime, const CommandLineOptions& options) {
    std::string error;
    if (options.scene) {
        if (runtime.scenes().loadNow(*options.scene, &error)) return true;
        std::fprintf(stderr, "furrow: cannot start in scene \"%s\": %s\n", options.scene->c_str(), error.c_str());
        return false;
    }
    if (options.script || runtime.scenes().buildList().count() == 0) return true;
    if (runtime.scenes().loadNow("0", &error)) return true;
    std::fprintf(stderr, "furrow: cannot start in the first scene of the build list: %s\n", error.c_str());
    return false;
}

int runScript(Runtime& runtime, const std::string& file) {
    ScriptConsole console(runtime);
    std::string error;
    if (console.runFile(file, &error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
}

int runFrames(Runtime& runtime, std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !runtime.quitRequested(); ++i) runtime.runFrame();
    return 0;
}

// Until quit is asked for; for now the runner has nothing to play, so it stops on its own.
int runUntilQuit(Runtime& runtime) {
    std::int64_t frames = 0;
    while (!runtime.quitRequested() && frames < demonstrationFrames) {
        runtime.runFrame();
        ++frames;
    }
    if (runtime.quitRequested())
        log::info("headless run: quit requested after {} frames", frames);
    else
        log::info("headless run: stopped after {} frames ({:.1f} s of game time); pass --frames N to choose how many",
                  frames, runtime.world().time().gameTime());
    return 0;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, const char* const* argv, CommandLineOptions& o) {
    const CLI::Validator frameCount(
        [](std::string& text) -> std::string {
            std::int64_t n = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, n);
            if (error != std::errc() || stop != end || n < 0)
                return "expected a whole number of frames, 0 or more, got \"" + text + "\"";
            return {};
        },
        "");
    CLI::App app{"Furrow: a tractor-farming game.", "furrow"};
    app.set_version_flag("--version", versionText());
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--frames", o.frames, "Run N frames, then exit")->type_name("N")->check(frameCount);
    app.add_option("--script", o.script, "Run a Lua script against the engine, then exit")->check(CLI::ExistingFile);
    app.add_option("--data-dir", o.dataDir, "Where preferences and the log live (overrides FURROW_DATA_DIR)");
    app.add_option("--assets", o.assets, "The assets folder (overrides FURROW_ASSETS)")->check(CLI::ExistingDirectory);
    app.add_option("--scene", o.scene, "The scene to start in: name, build index or .json file");
    app.add_option("--log-level", o.logLevel, "Lowest level of log lines shown on the console")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    app.add_flag("--autopilot", o.autopilot, "Let the autopilot play");
    app.add_option("--mode", o.mode, "Game mode for the autopilot");
    app.add_option("--level", o.level, "Level for the autopilot");
    app.add_flag("--all", o.all, "Autopilot: play every level of every mode");
    app.add_option("--screenshot", o.screenshot, "Save a screenshot to FILE.png");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints help to stdout, errors to stderr
        return code == 0 ? 0 : 2;
    }
    return std::nullopt;
}

int runFurrow(const CommandLineOptions& options) {
    log::setConsoleLevel(toLevel(options.logLevel));
    if (options.autopilot) {
        std::fprintf(stderr, "autopilot: not available yet\n");
        return 2;
    }
    // There is no window front end yet: every run is headless.
    if (!options.headless && hasDisplay()) log::info("no window front end yet; running headless");
    if (options.screenshot) log::warn("--screenshot: not available yet (headless runs draw nothing)");

    try {
        RuntimeSettings settings;
        settings.dataDirectory = userDataDirectory(options.dataDir);
        settings.assetsDirectory = resolveAssetsDirectory(options.assets);
        Runtime runtime(std::move(settings));
        if (!startFirstScene(runtime, options)) return 2;

        int code = 0;
        if (options.script) code = runScript(runtime, *options.script);
        else if (options.frames) code = runFrames(runtime, *options.frames);
        else code = runUntilQuit(runtime);
        runtime.quit();
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furrow: %s\n", e.what());
        return 1;
    }
}

int furrowMain(int argc, const char* const* argv) {
    CommandLineOptions options;
    if (auto code = parseCommandLine(argc, argv, options)) return *code;
    return runFurrow(options);
}

}  // namespace furrow
