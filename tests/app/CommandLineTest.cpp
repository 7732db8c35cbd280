// The `furrow` executable: options, exit codes, script runs and what a normal quit leaves behind.
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the shell could not be started or did not end normally, so a
// comparison with 0, 1 or 2 then fails.
struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the executable with `arguments` (shell words) and no display; `environment` holds more
// words for env (NAME=VALUE, -u NAME).
ProcessResult runFurrow(const std::string& arguments, const std::string& environment = {}) {
    // The words in environment follow the two -u options, so env still reads them as its own
    // options and assignments before the program name. The arguments are pasted in unquoted, which
    // is why callers quote their paths. A pipe opened for reading carries only stdout, hence the
    // 2>&1.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " '" FURROW_EXE "' " + arguments + " 2>&1";
    ProcessResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // The output is read to its end before pclose; a child with much to print could otherwise
    // block on a full pipe.
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the child and returns a wait status, not an exit code, and WEXITSTATUS has
    // a meaning only after WIFEXITED.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Each test gets its own tree in the temporary folder. The data folder is not made here, so a run
// starts without one.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        // Seeded once per process and then drawn from for each fixture; the 64-bit number keeps
        // test processes that run side by side out of each other's folders.
        static std::mt19937_64 random{std::random_device{}()};
        root = fs::temp_directory_path() / ("furrow-cli-" + std::to_string(random()));
        fs::create_directories(root / "assets" / "scenes");
        std::ofstream(root / "assets" / "scenes" / "build.json") << R"({"scenes": []})";
        fs::create_directories(root / "empty");
        // Opening a FIFO to read waits for a writer, and none comes here. A program that opened it
        // before checking the kind of file would hang.
        mkfifo((root / "fifo.lua").c_str(), 0600);
    }
    ~CommandLineTest() override {
        // With an error code remove_all reports failure without throwing, which matters because an
        // exception leaving a destructor ends the process.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Common options: a fresh data directory and an assets folder with an empty build list.
    std::string base() const {
        // The space at the end matters, because callers append their own options directly.
        return "--headless --data-dir '" + (root / "data").string() + "' --assets '" + (root / "assets").string() + "' ";
    }
    fs::path script(const std::string& name, const std::string& code) const {
        const fs::path file = root / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a child process reads it.
        std::ofstream(file) << code;
        return file;
    }

    fs::path root;
};

TEST_F(CommandLineTest, HelpListsTheOptions) {
    // Run without base(), so help has to be answered with no folders named.
    const ProcessResult run = runFurrow("--help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* option : {"--headless", "--frames", "--script", "--data-dir", "--assets", "--scene",
                               "--log-level", "--autopilot", "--mode", "--level", "--all", "--from-menu", "--screenshot"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, BadCommandLinesExitWithCodeTwoAndAMessage) {
    struct Case {
        std::string arguments;
        std::string expected;
    };
    // Each expected text is the part of the message that names the offending option, value or
    // file.
    const Case cases[] = {
        {"--tractor", "--tractor"},
        {"--frames -3", "-3"},
        {"--frames abc", "abc"},
        {"--frames", "--frames"},
        {"--log-level loud", "loud"},
        {"--step 0.5", "0.5"},
        {"--render-scale 0.1", "0.1"},
        {"--level two", "two"},
        {"--script '" + (root / "none.lua").string() + "'", "none.lua"},
        {"--autopilot --mode Barley", "Barley"},
        {"--scene nowhere", "nowhere"},
        {"--script '" + (root / "fifo.lua").string() + "'", "not a regular file"},
        {"--script '" + root.string() + "'", "not a regular file"},
        // Folders given without the base options.
        {"!--headless --data-dir ''", "--data-dir"},
        {"!--headless --assets ''", "--assets"},
        {"!--headless --data-dir '" + (root / "data").string() + "' --assets '" + (root / "empty").string() + "'",
         "holds no scenes"},
    };
    for (const Case& c : cases) {
        // A leading exclamation mark belongs to this table and is cut off before the run. Such a
        // case stands alone, because base() would already have supplied the folders that it leaves
        // empty or replaces.
        const bool own = c.arguments.starts_with('!');
        const ProcessResult run = runFurrow(own ? c.arguments.substr(1) : base() + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(CommandLineTest, FramesRunsThatManyFramesAndExits) {
    EXPECT_EQ(runFurrow(base() + "--frames 5").exitCode, 0);
    // Zero frames is a valid count. Only the exit code is compared, so this shows that the options
    // are accepted together.
    EXPECT_EQ(runFurrow(base() + "--frames 0 --mode Career --level 3 --all --screenshot shot.png").exitCode, 0);
}

TEST_F(CommandLineTest, RunsStartAtTheFirstSceneOfTheBuildListUnlessASceneIsNamed) {
    // The fixture's own build list is empty, so these runs use the real assets folder to have a
    // first scene.
    const std::string shipped = "--headless --data-dir '" + (root / "data").string() + "' --assets '" FURROW_ASSETS "' ";
    // Lua's print puts tabs between its values, which gives the tabs in the expected line. True
    // and then false tells the first scene from the menu.
    const fs::path where = script("where.lua", "print('in', find('ConsentScript') ~= nil, find('GameMainMenu') ~= nil)\n");
    struct Case {
        std::string arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"--frames 3", "scene \"first\" loaded"},
        {"--frames 3 --scene menu", "scene \"menu\" loaded"},
        {"--script '" + where.string() + "'", "in\ttrue\tfalse"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = runFurrow(shipped + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(CommandLineTest, ScriptsExitZeroWhenTheyEndAndOneWithTheirErrorLine) {
    // The frame count starts at 0 and no frame runs before the script, so frames(2) leaves it at
    // 2.
    const ProcessResult ok = runFurrow(base() + "--script '" + script("ok.lua", "frames(2)\nprint('done', time.frame)\n").string() + "'");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("done\t2"), std::string::npos) << ok.output;

    // After one frame time.frame is 1, so the check on the script's second line fails and builds
    // the text "frame is 1".
    const fs::path failing = script("failing.lua", "frames(1)\ncheck(time.frame == 5, 'frame is ' .. time.frame)\n");
    const ProcessResult bad = runFurrow(base() + "--script '" + failing.string() + "'");
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find(failing.string() + ":2: frame is 1"), std::string::npos) << bad.output;
}

TEST_F(CommandLineTest, ANormalQuitSavesThePreferencesAndWritesTheLog) {
    const fs::path set = script("set.lua", "prefs.set_int('harvests', 12)\n");  // no save of its own
    EXPECT_EQ(runFurrow(base() + "--script '" + set.string() + "'").exitCode, 0);
    // The child has ended by now, so this second store can only get the value from the file.
    Preferences stored(preferencesFile(root / "data"));
    EXPECT_EQ(stored.getInt("harvests"), 12);
    EXPECT_TRUE(fs::exists(root / "data" / "furrow.log"));
}

TEST_F(CommandLineTest, ASecondGameOnTheSameDataDirectorySaysSoAndExits) {
    std::string error;
    // The lock lives in this process until the test returns, so the child starts while the
    // directory is taken.
    const std::optional<DataDirectoryLock> held = DataDirectoryLock::acquire(root / "data", error);
    ASSERT_TRUE(held) << error;
    const ProcessResult second = runFurrow(base() + "--frames 1");
    // The command line itself is valid, so the code is 1 and not the 2 of a bad option.
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("another game is already running on the data directory " + (root / "data").string()),
              std::string::npos)
        << second.output;
    // The refused run must also skip the saving that a normal quit does, or it could overwrite the
    // first game's preferences.
    EXPECT_FALSE(fs::exists(preferencesFile(root / "data")));
}

TEST_F(CommandLineTest, TheDemonstrationLeavesThePlayersSaveAlone) {
    // The player's default data directory, through HOME and XDG_DATA_HOME.
    const fs::path home = root / "home";
    fs::create_directories(home);
    // With no arguments at all the program plays the demonstration. FURROW_DATA_DIR is removed so
    // that a value in the tester's own shell cannot reach the run.
    const ProcessResult demo =
        runFurrow("", "-u FURROW_DATA_DIR HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "xdg").string() + "'");
    EXPECT_EQ(demo.exitCode, 0) << demo.output;
    EXPECT_NE(demo.output.find("temporary folder"), std::string::npos) << demo.output;
    EXPECT_FALSE(fs::exists(home / "xdg" / "furrow")) << "the demonstration wrote into the player's data";
    // Without XDG_DATA_HOME, user data goes below .local in the home folder, so that place is
    // checked as well.
    EXPECT_FALSE(fs::exists(home / ".local"));
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// --network pretends a network state; the ad code reads it through the engine's service.
TEST_F(CommandLineTest, NetworkAndAdOptionsReachTheRun) {
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // plain braces after it convert to that type.
    for (auto [option, expected] : {std::pair{"none", "NotReachable"}, {"carrier", "ViaCarrierData"}, {"local", "ViaLocalAreaNetwork"}}) {
        const ProcessResult run = runFurrow(base() + "--network " + option + " --ad-fill 0.5 --ad-seed 3 --frames 1");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("network reachability overridden: ") + expected), std::string::npos) << run.output;
    }
    // Values outside the accepted set end like other bad command lines: wifi is none of the three
    // words above, and a fill of 2 is refused where 0.5 passed.
    EXPECT_EQ(runFurrow(base() + "--network wifi --frames 1").exitCode, 2);
    EXPECT_EQ(runFurrow(base() + "--ad-fill 2 --frames 1").exitCode, 2);
}

}  // namespace
}  // namespace furrow
