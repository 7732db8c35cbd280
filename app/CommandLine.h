#pragma once
// The `furrow` command line and what each way of running does.
#include <cstdint>
#include <optional>
#include <string>

namespace furrow {

struct AutopilotPlan;
struct RuntimeSettings;

struct CommandLineOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;  // run this many frames, then exit
    std::optional<std::string> script;   // a Lua script to run against the engine
    std::int64_t scriptLimit = 10'000;   // millions of Lua instructions a script may run; 0: no limit
    std::int64_t scriptMemory = 1024;    // MB a script may hold; 0: no limit
    std::optional<std::string> dataDir;
    std::optional<std::string> assets;
    std::optional<std::string> scene;    // name, build index or .json path of the first scene
    std::string logLevel = "info";
    bool autopilot = false;
    std::optional<std::string> mode;
    std::optional<int> level;
    bool all = false;
    bool fromMenu = false;  // the autopilot reaches its levels through the menus
    std::optional<std::string> screenshot;
    std::optional<std::string> network;  // none, carrier, local: pretend a network state
    std::optional<float> adFill;         // the ad networks' fill rate, 0..1
    std::optional<std::uint32_t> adSeed;  // the ad networks' draws
    bool frameReport = false;  // windowed runs: print frame-time figures at the end
    bool noPace = false;       // windowed runs: frames as fast as they come (no vsync, no sleep)
    std::optional<double> step;  // windowed runs: game seconds per frame, whatever the clock says
    double renderScale = 1;      // windowed runs: the 3D view's resolution as a share of the window's
    // The seed of the game's random source. Without one, a player's game in a window is seeded
    // afresh each run and every other run uses a fixed seed, so it repeats exactly.
    std::optional<std::uint64_t> seed;
};

// Parses the arguments into `options`. Returns nothing when the program should go on, otherwise
// the exit code: 0 after --help or --version, 2 for a bad command line (the message is printed).
std::optional<int> parseCommandLine(int argc, const char* const* argv, CommandLineOptions& options);

// What the autopilot is to play, from --mode, --level and --all; nothing (with the message
// printed) for a bad choice.
std::optional<AutopilotPlan> autopilotPlan(const CommandLineOptions& options);
// The network state and the ad networks' draws asked for on the command line.
void applyAdOptions(const CommandLineOptions& options, RuntimeSettings& settings);

// Runs the program as the options say and returns its exit code: 0 when it ends normally, 1 when
// a script fails or the program cannot start, 2 for a request it cannot serve.
int runFurrow(const CommandLineOptions& options);

// parseCommandLine, then runFurrow.
int furrowMain(int argc, const char* const* argv);

}  // namespace furrow
