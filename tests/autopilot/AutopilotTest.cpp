// The autopilot plays levels through the player's controls only: a small scene of its own in
// process (field work, parking, a way round a field, a clock too short), and the shipped gameplay
// scene end to end through the executable.
#include "app/Autopilot.h"
#include "app/Runtime.h"
#include "engine/app/LinkOpener.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/AutoScallingCrop.h"
#include "game/level/LevelFlowTypes.h"
#include "game/state/GameManager.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace furrow {
namespace {

namespace fs = std::filesystem;

const fs::path levelScene = fs::path(FURROW_TEST_DATA) / "../autopilot/data/autopilot_level.json";

// The random suffix keeps test processes that run side by side out of each other's directories.
// The caller removes the directory.
fs::path freshDirectory(const std::string& stem) {
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path dir = fs::temp_directory_path() / (stem + "-" + std::to_string(random()));
    fs::create_directories(dir);
    return dir;
}

class AutopilotTest : public ::testing::Test {
protected:
    // The runtime takes its data directory under root, which keeps preferences stored by one test
    // from reaching the next.
    AutopilotTest() : root(freshDirectory("furrow-autopilot")), runtime(settings(root)) {
        // The level flow may not be among the executable's types yet.
        if (!runtime.registry().find("GamePlayHandler")) registerLevelFlowTypes(runtime.registry());
    }
    ~AutopilotTest() override {
        // The error_code overload reports a failed removal without throwing, and an exception must
        // not leave a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Static because the constructor calls it while the members are still being initialised.
    static RuntimeSettings settings(const fs::path& root) {
        RuntimeSettings s;
        s.dataDirectory = root / "data";
        s.assetsDirectory = FURROW_ASSETS;
        s.writeLogFile = false;
        return s;
    }

    // Plays one level to its end and keeps the story told.
    AutopilotOutcome play(const std::string& scene, AutopilotLevel level) {
        // The pilot's lines are appended to story, which play() never clears. A test that plays
        // several levels has to empty it in between.
        Autopilot pilot(runtime, scene, [this](std::string_view line) { story.append(line).append("\n"); });
        pilot.begin(level);
        // 36000 frames, ten minutes at 60 a second, is the limit that keeps a stuck pilot from
        // hanging the test.
        for (int frame = 0; frame < 60 * 60 * 10 && !pilot.finished(); ++frame) {
            pilot.step();
            // Once step() has finished the level no further frame runs, so the world is left as it
            // was at the end for the checks that follow.
            if (!pilot.finished()) runtime.runFrame();
        }
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(pilot.finished());
        return pilot.outcome();
    }

    // A copy of the test level with one piece of text replaced.
    std::string variant(const std::string& from, const std::string& to) const {
        std::ifstream in(levelScene);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Only the first occurrence is replaced. When the text is missing, the test is marked as
        // failed and the unchanged copy is still written. The file name is fixed, so a second call
        // in one test overwrites the first variant.
        if (at != std::string::npos) s.replace(at, from.size(), to);
        const fs::path file = root / "variant.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out.
        std::ofstream(file) << s;
        return file.string();
    }

    // Must stay declared before runtime: members are initialised in the order of declaration, and
    // the runtime's settings are built from this path.
    fs::path root;
    Runtime runtime;
    std::string story;
};

TEST_F(AutopilotTest, PlaysEachKindOfLevelToTheEndAndIsPaid) {
    struct Case {
        ModeType mode;
        std::vector<std::string> told;  // in this order
    };
    const Case cases[] = {
        // Plough the field, then park beside the start.
        {ModeType::Wheat,
         {"Wheat level 1: 2 tasks", "engine started", "task 1/2 Plowing: \"Plough the field\"", "tool down",
          "progress 75%", "task done in", "task 2/2 Parking", "every task is done", "level complete"}},
        // Sow eight patches; the lanes must find every one.
        {ModeType::Corn,
         {"task 1/2 Seeding: \"Sow the field\" (8 steps)", "tool down", "task 2/2 Parking", "level complete"}},
        // Park behind the field first: the way there goes round it, so the tool stays up until
        // the ploughing begins.
        {ModeType::SunFlower, {"task 1/2 Parking", "task 2/2 Plowing", "tool down", "level complete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeName(c.mode));
        story.clear();
        // Coins carry over from one case to the next, so only the difference made by this level is
        // compared.
        const int coinsBefore = GameManager::Instance().GetCoins();
        const AutopilotOutcome o = play(levelScene.string(), {c.mode, 1});
        ASSERT_TRUE(o.completed) << o.line() << "\n" << story;
        EXPECT_GT(o.coins, 0);
        EXPECT_EQ(GameManager::Instance().GetCoins(), coinsBefore + o.coins);
        EXPECT_GT(o.secondsLeft, 0);
        // The level's clock is 120 s, so the time played and the time left must add up to it, give
        // or take a second.
        EXPECT_NEAR(o.playedSeconds + o.secondsLeft, 120, 1.0);
        std::size_t at = 0;
        for (const std::string& line : c.told) {
            // Each search starts where the last match began, so the pieces must come in order but
            // two of them may stand in the same line.
            const std::size_t found = story.find(line, at);
            ASSERT_NE(found, std::string::npos) << "not told (in order): " << line << "\n" << story;
            at = found;
        }
        // The ways to the parking spots go round the field (crossing it would lower the tool
        // and hold the vehicle for the objective again).
        const std::size_t parking = story.find("Parking");
        // Cuts out the drive to the parking spot, from the word "Parking" to the next "task". If
        // no "task" follows, this is npos and substr() runs to the end of the story.
        const std::size_t parked = story.find("task", story.find("Parking") + 1);
        EXPECT_EQ(story.substr(parking, parked - parking).find("tool down"), std::string::npos) << story;
        EXPECT_TRUE(std::regex_match(
            o.line(), std::regex(modeName(c.mode) + " 1: completed in [0-9]+ s, [0-9]+ s left, \\+[0-9]+ coins")))
            << o.line();
    }
}

TEST_F(AutopilotTest, OnTheRateUsPanelItDeclinesAndOpensNoStorePage) {
    // Level 2 of the game offers the rate-us panel; "rate" would open the store in a browser.
    const AutopilotOutcome o = play("gameplay", {ModeType::Wheat, 2});
    ASSERT_TRUE(o.completed) << o.line() << "\n" << story;
    EXPECT_NE(story.find("the rate-us panel: not now"), std::string::npos) << story;
    // The runtime's link opener records links instead of opening them, so an empty list proves
    // that no store page was asked for.
    const auto* links = runtime.world().service<RecordingLinkOpener>();
    ASSERT_NE(links, nullptr);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(links->opened.empty()) << links->opened.front();
}

TEST_F(AutopilotTest, UnloadingAtTheWarehouseEmptiesTheTrolley) {
    const AutopilotOutcome o = play("gameplay", {ModeType::SunFlower, 7});
    ASSERT_TRUE(o.completed) << o.line() << "\n" << story;
    std::vector<AutoScallingCrop*> heaps = runtime.world().findAll<AutoScallingCrop>(true);
    // Keeps only the heaps with reverse set, which here means the one that shrinks as the trolley
    // is emptied.
    heaps.erase(std::remove_if(heaps.begin(), heaps.end(), [](AutoScallingCrop* h) { return !h->reverse; }),
                heaps.end());
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(heaps.size(), 1u) << "the trolley's heap, unloaded";
    EXPECT_TRUE(heaps[0]->isCompleted) << "heap left at " << heaps[0]->scale.y;
}

TEST_F(AutopilotTest, AClockTooShortFailsTheLevelAndSaysWhere) {
    // Six seconds instead of 120 run out during the first task, so the failure must name task 1 of
    // 2.
    const std::string scene = variant("\"totallTime\": 120", "\"totallTime\": 6");
    const AutopilotOutcome o = play(scene, {ModeType::Wheat, 1});
    EXPECT_FALSE(o.completed);
    // rfind() with position 0 tests for a prefix. The rest of the line is left open because it
    // depends on how far the pilot got.
    EXPECT_EQ(o.line().rfind("Wheat 1: failed: the clock ran out in task 1 of 2 (Plowing, ", 0), 0u) << o.line();
}

TEST_F(AutopilotTest, ALevelTheSceneDoesNotHaveFailsAtOnce) {
    AutopilotOutcome o = play(levelScene.string(), {ModeType::Corn, 2});
    EXPECT_EQ(o.line(), "Corn 2: failed: the gameplay scene has no such level (Corn has levels 1 to 1)");
    // A scene that cannot be loaded must come back as a failed outcome and not as an exception out
    // of play().
    o = play((root / "missing.json").string(), {ModeType::Wheat, 1});
    EXPECT_EQ(o.line().rfind("Wheat 1: failed: cannot load the gameplay scene: ", 0), 0u) << o.line();
}

TEST_F(AutopilotTest, ARunOfEveryLevelPrintsALineEachAndTheSpeed) {
    AutopilotPlan plan;
    plan.scene = levelScene.string();
    plan.modes = {ModeType::Wheat, ModeType::Corn, ModeType::SunFlower};
    // Asks for the speed line that the last check looks for.
    plan.figures = true;
    const fs::path file = root / "out.txt";
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    const int code = runAutopilot(runtime, plan, out);
    // Closed before the file is read back, since output still in the buffer would be missing from
    // the text.
    std::fclose(out);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(code, 0) << text.str();
    for (const char* mode : {"Wheat", "Corn", "SunFlower"})
        EXPECT_NE(text.str().find(std::string(mode) + " 1: completed in "), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("speed (game seconds per wall second):"), std::string::npos) << text.str();
}

// ---- the shipped game, through the executable ----

struct ProcessResult {
    // Stays -1 when the process could not be started, and is set to -1 again when it did not exit
    // normally.
    int exitCode = -1;
    std::string output;
};

ProcessResult runFurrow(const std::string& arguments) {
    // Without the display variables the executable cannot fall back on a window. The command goes
    // through a shell, so callers must quote their paths, and only standard output is collected.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" FURROW_EXE "' " + arguments + " 2>/dev/null";
    ProcessResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose() waits for the process and returns a wait status, which has to be decoded before it
    // can be compared with an exit code.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(AutopilotGame, CompletesEveryLevelOfEveryMode) {
    if (!fs::exists(fs::path(FURROW_ASSETS) / "scenes" / "gameplay.json")) GTEST_SKIP() << "no gameplay scene yet";
    const fs::path data = freshDirectory("furrow-autopilot-all");
    const ProcessResult run = runFurrow("--headless --autopilot --all --data-dir '" + data.string() + "'");
    std::error_code ec;
    fs::remove_all(data, ec);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // One line per level, levels 1, 2, ... of each mode in turn, every one completed.
    const std::regex result(
        "^(Wheat|Corn|SunFlower) ([0-9]+): (completed in [0-9]+ s, [0-9]+ s left, \\+[0-9]+ coins|failed: .*)$");
    // Counts from 0 for each mode, so the first line must be level 1. Wheat 1 followed by Wheat 3
    // would compare 3 with 2 and fail.
    std::map<std::string, int> levels;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // Other output is passed over. Failed levels do match the pattern, so they still count in
        // the order and are reported by the check below.
        if (!std::regex_match(line, m, result)) continue;
        EXPECT_EQ(std::stoi(m[2]), ++levels[m[1]]) << line;
        EXPECT_EQ(m[3].str().rfind("completed", 0), 0u) << line;
    }
    // Without this, a run that printed no results at all would pass the loop above.
    for (const char* mode : {"Wheat", "Corn", "SunFlower"}) EXPECT_GE(levels[mode], 1) << mode << "\n" << run.output;
    EXPECT_NE(run.output.find("speed (game seconds per wall second):"), std::string::npos) << run.output;
}

TEST(AutopilotGame, FromTheMenuReachesLevelOneOfEachModeThroughItsButtonsAndGoesHome) {
    const fs::path data = freshDirectory("furrow-autopilot-menu");
    // Both runs share this directory, so the second process can read what the first one stored.
    const std::string dataDir = " --data-dir '" + data.string() + "'";
    const ProcessResult run = runFurrow("--headless --autopilot --from-menu --all --level 1" + dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* mode : {"Wheat", "Corn", "SunFlower"})
        EXPECT_NE(run.output.find(std::string(mode) + " 1: completed in "), std::string::npos) << run.output;
    // What the menus stored on the way: the consent, the confirmed name, each mode's next level.
    const fs::path check = data / "check.lua";
    std::ofstream(check) << "for _, k in ipairs({'IsFirstTime', 'AvatarCalled', 'LevelUnlockWheat', 'LevelUnlockCorn',"
                            " 'LevelUnlockSunFlower'}) do print(k, prefs.get_int(k)) end\n";
    // The script's print() puts a tab between key and value, hence the "\t" in the expected lines.
    // Each mode's unlock value is 2 because its level 1 was completed.
    const ProcessResult stored = runFurrow("--headless --script '" + check.string() + "'" + dataDir);
    std::error_code ec;
    // Removed only now, because the second run needs both the script and the stored preferences.
    fs::remove_all(data, ec);
    for (const char* line : {"IsFirstTime\t1", "AvatarCalled\t1", "LevelUnlockWheat\t2", "LevelUnlockCorn\t2",
                             "LevelUnlockSunFlower\t2"})
        EXPECT_NE(stored.output.find(line), std::string::npos) << line << "\n" << stored.output;
}

TEST(AutopilotGame, ABadModeIsRefusedWithCodeTwo) {
    const ProcessResult run = runFurrow("--headless --autopilot --mode Barley");
    // 2 differs from the 0 of a completed run and from the -1 that runFurrow() gives for a process
    // that did not start or exit normally.
    EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
}  // namespace furrow
