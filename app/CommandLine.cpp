#include "app/CommandLine.h"

#include "app/scenetool/SceneTool.h"

#include "app/WindowRun.h"

#include "app/Autopilot.h"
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
#include <stdexcept>
#include <random>

namespace furrow {

namespace {

// Without a --frames or --script limit, the headless runner stops after this many frames.
constexpr std::int64_t demonstrationFrames = 600;

log::Level toLevel(const std::string& name) {
    if (name == "debug") return log::Level::Debug;
    if (name == "warning") return log::Level::Warning;
    if (name == "error") return log::Level::Error;
    return log::Level::Info;
}

// The first scene: the one asked for, else build-list entry 0 when there is a build list, for
// every way of running (scripts too: they start where a player starts unless they load another).
bool startFirstScene(Runtime& runtime, const CommandLineOptions& options) {
    std::string error;
    if (options.scene) {
        if (runtime.scenes().loadNow(*options.scene, &error)) return true;
        std::fprintf(stderr, "furrow: cannot start in scene \"%s\": %s\n", options.scene->c_str(), error.c_str());
        return false;
    }
    if (runtime.scenes().buildList().count() == 0) return true;
    if (runtime.scenes().loadNow("0", &error)) return true;
    std::fprintf(stderr, "furrow: cannot start in the first scene of the build list: %s\n", error.c_str());
    return false;
}

int runScript(Runtime& runtime, const CommandLineOptions& options) {
    const std::string& file = *options.script;
    ScriptLimits limits;
    limits.instructions = static_cast<std::uint64_t>(options.scriptLimit) * 1'000'000;
    limits.memoryBytes = static_cast<std::size_t>(options.scriptMemory) << 20;
    ScriptConsole console(runtime, limits);
    std::string error;
    if (console.runFile(file, &error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
}

int runFrames(Runtime& runtime, std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !runtime.quitRequested(); ++i) runtime.runFrame();
    return 0;
}

}  // namespace

std::optional<AutopilotPlan> autopilotPlan(const CommandLineOptions& options) {
    AutopilotPlan plan;
    if (options.scene) plan.scene = *options.scene;
    if (options.mode) {
        const std::optional<ModeType> mode = parseModeName(*options.mode);
        if (!mode) {
            std::fprintf(stderr, "furrow: --mode: there is no mode \"%s\"; choose Wheat, Corn or SunFlower\n",
                         options.mode->c_str());
            return std::nullopt;
        }
        plan.modes = {*mode};
    } else if (options.all) {
        plan.modes = {ModeType::Wheat, ModeType::Corn, ModeType::SunFlower};
    } else {
        plan.modes = {ModeType::Wheat};
    }
    if (options.level && *options.level < 1) {
        std::fprintf(stderr, "furrow: --level: levels count from 1, got %d\n", *options.level);
        return std::nullopt;
    }
    // --all plays every level of the chosen modes unless one level is named.
    if (options.level || !options.all) plan.level = options.level.value_or(1);
    plan.figures = options.all;
    plan.fromMenu = options.fromMenu;
    return plan;
}

namespace {

// The demonstration of a plain headless run: from the first scene the autopilot walks through the
// menus into level 1 of every mode, plays it and goes home, and tells the story as it goes.
int runDemonstration(Runtime& runtime, bool temporaryData) {
    AutopilotPlan plan;
    plan.modes = {ModeType::Wheat, ModeType::Corn, ModeType::SunFlower};
    plan.level = 1;
    plan.narrate = true;
    plan.fromMenu = true;
    std::printf("Furrow, headless: no window here, so the autopilot plays as a player would: from the first\n"
                "scene through the menus (consent, mode, level, tractor) into level 1 of each mode, and home.\n"
                "It taps the menus' buttons and drives with the player's controls only: throttle, brake,\n"
                "steering, the engine button and the tool button. (furrow --help lists the other ways to run.)\n");
    if (temporaryData)
        std::printf("Its coins and unlocks go to a temporary folder, not to your save (--data-dir DIR keeps them).\n");
    std::printf("\n");
    std::fflush(stdout);
    return runAutopilot(runtime, plan);
}

// A folder of its own under the system's temporary directory, removed again at the end.
class TemporaryDataDirectory {
public:
    TemporaryDataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "furrow-demo-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary data directory for the demonstration");
        path_ = pattern;
    }
    ~TemporaryDataDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
    TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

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

// In a window at real speed: the autopilot as a demonstration, or the game from its first scene.
// Nothing when no window could be opened (the caller then runs headless).
std::optional<int> runWindowed(Runtime& runtime, const CommandLineOptions& options,
                               const std::optional<AutopilotPlan>& autopilot) {
    WindowRunOptions window;
    window.frames = options.frames;
    if (options.screenshot) window.screenshot = *options.screenshot;
    window.frameReport = options.frameReport;
    window.pace = !options.noPace;
    window.step = options.step;
    window.renderScale = static_cast<float>(options.renderScale);
    std::unique_ptr<AutopilotSession> session;
    if (autopilot) {
        session = std::make_unique<AutopilotSession>(runtime, *autopilot);
        window.beforeFrame = [&session] { return session->beforeFrame(); };
    } else if (!startFirstScene(runtime, options)) {
        return 2;
    }
    std::optional<int> code = runInWindow(runtime, window);
    if (code && session && *code == 0) return session->exitCode();
    return code;
}

// A named file that is a FIFO or a device would hang the run or never end; only files will do.
const CLI::Validator regularFile(
    [](std::string& text) -> std::string {
        std::error_code ec;
        const auto status = std::filesystem::status(text, ec);
        if (!std::filesystem::exists(status)) return "no such file: \"" + text + "\"";
        if (!std::filesystem::is_regular_file(status)) return "\"" + text + "\" is not a regular file";
        return {};
    },
    "FILE");

// Without a build list the game has nothing to start in; say so rather than run an empty world.
bool holdsScenes(const std::filesystem::path& assets) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(assets / "scenes" / "build.json", ec)) return true;
    std::fprintf(stderr,
                 "furrow: the assets folder \"%s\" holds no scenes (scenes/build.json is missing); pass --assets "
                 "with the game's assets folder, or set FURROW_ASSETS\n",
                 assets.string().c_str());
    return false;
}

}  // namespace

void applyAdOptions(const CommandLineOptions& o, RuntimeSettings& settings) {
    if (o.network == "none") settings.network = Reachability::NotReachable;
    else if (o.network == "carrier") settings.network = Reachability::ViaCarrierData;
    else if (o.network == "local") settings.network = Reachability::ViaLocalAreaNetwork;
    if (o.adFill) settings.ads.primary.fillRate = settings.ads.vantor.fillRate = *o.adFill;
    if (o.adSeed) settings.ads.seed = *o.adSeed;
}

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
    // An empty folder name would quietly mean the default one.
    const CLI::Validator notEmpty(
        [](std::string& text) -> std::string { return text.empty() ? "expected a folder, got an empty name" : ""; }, "");
    CLI::App app{"Furrow: a tractor-farming game.", "furrow"};
    app.set_version_flag("--version", versionText());
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--frames", o.frames, "Run N frames, then exit")->type_name("N")->check(frameCount);
    app.add_option("--script", o.script, "Run a Lua script against the engine, then exit")->check(regularFile);
    app.add_option("--script-limit", o.scriptLimit,
                   "Stop a script after N million Lua instructions, each frame counting 0.01 (0: no limit)")
        ->type_name("N")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{1'000'000'000}));
    app.add_option("--script-memory", o.scriptMemory, "Stop a script that holds more than N MB (0: no limit)")
        ->type_name("MB")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{1'000'000}));
    app.add_option("--data-dir", o.dataDir, "Where preferences and the log live (overrides FURROW_DATA_DIR)")
        ->check(notEmpty);
    app.add_option("--assets", o.assets, "The assets folder (overrides FURROW_ASSETS)")
        ->check(notEmpty)
        ->check(CLI::ExistingDirectory);
    app.add_option("--scene", o.scene, "The scene to start in: name, build index or .json file");
    app.add_option("--log-level", o.logLevel, "Lowest level of log lines shown on the console")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    app.add_flag("--autopilot", o.autopilot, "Let the autopilot play");
    app.add_option("--mode", o.mode, "Game mode for the autopilot");
    app.add_option("--level", o.level, "Level for the autopilot");
    app.add_flag("--all", o.all, "Autopilot: play every level of every mode");
    app.add_flag("--from-menu", o.fromMenu,
                 "Autopilot: start at the first scene and reach each level through the menus' buttons");
    app.add_option("--screenshot", o.screenshot, "Save a screenshot of the last frame to FILE.png (in a window)");
    app.add_flag("--frame-report", o.frameReport, "In a window: print frame-time figures at the end");
    app.add_flag("--no-pace", o.noPace, "In a window: no vsync and no waiting between frames (to measure them)");
    app.add_option("--step", o.step,
                   "In a window: advance the game exactly SECONDS each frame, so frame N is the same moment on "
                   "any machine (for screenshots)")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.001, 0.1));
    app.add_option("--render-scale", o.renderScale,
                   "In a window: draw the 3D view at SCALE times the window's resolution and stretch it (the HUD "
                   "stays sharp); below 1 for slow graphics")
        ->type_name("SCALE")
        ->check(CLI::Range(0.25, 1.0));
    app.add_option("--network", o.network, "Pretend a network state instead of the machine's")
        ->check(CLI::IsMember({"none", "carrier", "local"}));
    app.add_option("--ad-fill", o.adFill, "Share of ad loads that get an ad (0 to 1)")->check(CLI::Range(0.0, 1.0));
    app.add_option("--ad-seed", o.adSeed, "Seed of the ad networks' draws (the same seed, the same ads)");
    app.add_option("--seed", o.seed, "Seed of the random source: one seed plays the same game everywhere")
        ->type_name("N");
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
    std::optional<AutopilotPlan> autopilot;
    if (options.autopilot) {
        autopilot = autopilotPlan(options);
        if (!autopilot) return 2;
    }
    // Scripts always run headless; everything else plays in a window when there is a display.
    const bool windowed = !options.headless && !options.script && windowAvailable();
    if (options.screenshot && !windowed) log::warn("--screenshot: headless runs draw nothing; no screenshot is written");

    // The autopilot and the demonstration load the gameplay scene themselves, as the menus would.
    const bool demonstration = !autopilot && !options.script && !options.frames && !options.scene;
    try {
        RuntimeSettings settings;
        // A plain run without a display is a demonstration: it must not play into the player's
        // save, so it keeps its progress in a folder of its own unless one is chosen.
        std::optional<TemporaryDataDirectory> demoData;
        const char* dataDirVariable = std::getenv("FURROW_DATA_DIR");
        const bool dataDirectoryChosen =
            (options.dataDir && !options.dataDir->empty()) || (dataDirVariable && *dataDirVariable);
        if (demonstration && !windowed && !dataDirectoryChosen) {
            demoData.emplace();
            settings.dataDirectory = demoData->path();
        } else {
            settings.dataDirectory = userDataDirectory(options.dataDir);
        }
        std::string lockError;
        const std::optional<DataDirectoryLock> lock = DataDirectoryLock::acquire(settings.dataDirectory, lockError);
        if (!lock) {
            std::fprintf(stderr, "furrow: %s\n", lockError.c_str());
            return 1;
        }
        settings.assetsDirectory = resolveAssetsDirectory(options.assets);
        if (!holdsScenes(settings.assetsDirectory)) return 2;
        if (windowed) prepareWindowedRuntime(settings);
        applyAdOptions(options, settings);
        // A player closes full-screen ads with their close button; nobody does for the autopilot.
        if (windowed && !autopilot) settings.ads.closeByThemselves = false;
        Runtime runtime(std::move(settings));
        const bool playerGame = windowed && !autopilot;
        runtime.world().random().reseed(options.seed ? *options.seed
                                        : playerGame ? std::random_device{}()
                                                     : Random::defaultSeed);
        if (windowed) {
            if (auto code = runWindowed(runtime, options, autopilot)) {
                runtime.quit();
                return *code;
            }
        }
        runtime.world().setFramesDrawn(false);  // from here on headless: nothing draws the frames
        if (!autopilot && !demonstration && !startFirstScene(runtime, options)) return 2;

        int code = 0;
        if (autopilot) code = runAutopilot(runtime, *autopilot);
        else if (options.script) code = runScript(runtime, options);
        else if (options.frames) code = runFrames(runtime, *options.frames);
        else if (options.scene) code = runUntilQuit(runtime);
        else code = runDemonstration(runtime, demoData.has_value());
        runtime.quit();
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furrow: %s\n", e.what());
        return 1;
    }
}

int furrowMain(int argc, const char* const* argv) {
    // `furrow scene ...` edits scene files and starts no game.
    if (argc > 1 && std::string_view(argv[1]) == "scene") return scenetool::runSceneTool(argc - 1, argv + 1);
    CommandLineOptions options;
    if (auto code = parseCommandLine(argc, argv, options)) return *code;
    return runFurrow(options);
}

}  // namespace furrow
