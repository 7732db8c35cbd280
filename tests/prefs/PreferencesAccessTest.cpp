// A store that cannot be opened or written right now is not a corrupt store: it is left exactly as
// it is, its saved values are read when it can be read, and the session saves nothing.
#include "engine/log/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace furrow {
namespace {

namespace fs = std::filesystem;

std::string readAccessFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a session saw of a store it opened.
struct Seen {
    int levels = -1;
    bool persistent = true;
    bool saved = true;
    bool movedAside = true;
    long errorsAboutTheStore = -1;
};

// Opens `file` in a child process as an ordinary user: root, which the tests may run as, reads and
// writes whatever the permission bits say. The child reports through a pipe.
Seen openAsUser(const fs::path& file) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        log::clear();
        Seen seen;
        {
            Preferences prefs(file);
            seen.levels = prefs.getInt("levelsUnlocked", 0);
            seen.persistent = prefs.isPersistent();
            prefs.setInt("levelsUnlocked", 1);
            seen.saved = prefs.save() || prefs.save();
            seen.movedAside = !prefs.movedAsideFile().empty();
        }
        const auto lines = log::lines();
        seen.errorsAboutTheStore = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(file.string()) != std::string::npos;
        });
        const bool written = write(fds[1], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
        _exit(written ? 0 : 4);
    }
    close(fds[1]);
    Seen seen;
    const bool got = read(fds[0], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return seen;
}

void chownTree(const fs::path& root, uid_t user) {
    ASSERT_EQ(chown(root.c_str(), user, user), 0);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        ASSERT_EQ(chown(entry.path().c_str(), user, user), 0);
}

struct AccessCase {
    const char* name;
    fs::perms fileMode;
    fs::perms folderMode;
    int expectedLevels;  // what the session can read of the saved progress
};

void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.name; }

class PreferencesAccessTest : public ::testing::TestWithParam<AccessCase> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("furrow-prefs-access-" + std::to_string(std::random_device{}()));
        file_ = preferencesFile(dir_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_ / "data", fs::perms::owner_all, ec);
        fs::permissions(file_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    fs::path file_;
};

TEST_P(PreferencesAccessTest, IsLeftAloneReadWhereItCanBeAndSavesNothing) {
    {
        Preferences prefs(file_);
        prefs.setInt("levelsUnlocked", 41);
        ASSERT_TRUE(prefs.save());
    }
    if (geteuid() == 0) chownTree(dir_, 65534);
    const std::string stored = readAccessFile(file_);
    fs::permissions(file_, GetParam().fileMode);
    fs::permissions(dir_ / "data", GetParam().folderMode);

    const Seen seen = openAsUser(file_);
    EXPECT_EQ(seen.levels, GetParam().expectedLevels);
    EXPECT_FALSE(seen.persistent);
    EXPECT_FALSE(seen.saved);
    EXPECT_FALSE(seen.movedAside);
    EXPECT_EQ(seen.errorsAboutTheStore, 1) << "said once, at open";

    fs::permissions(dir_ / "data", fs::perms::owner_all);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::directory_iterator(dir_ / "data"))
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
    EXPECT_TRUE(readAccessFile(file_) == stored) << "the store is untouched";
    EXPECT_EQ(Preferences(file_).getInt("levelsUnlocked"), 41);
}

using fs::perms;
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesAccessTest,
    ::testing::Values(AccessCase{"unreadableFile", perms::none, perms::owner_all, 0},
                      AccessCase{"readOnlyFile", perms::owner_read, perms::owner_all, 41},
                      AccessCase{"readOnlyFolder", perms::owner_read | perms::owner_write,
                                 perms::owner_read | perms::owner_exec, 41}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow
