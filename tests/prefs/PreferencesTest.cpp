/*
 * Runs the preferences store against real files: typed values, saves that are put off, other
 * processes, and stores that are damaged, locked or impossible to create. The usual path is to
 * open a `Preferences`, change it in memory, save it, and open a second one on the same file to
 * see what truly reached the disk. The store tests each start with a new temporary directory and
 * an empty log, so checks of the log see only their own lines. The last tests cover the lock on a
 * data directory and the choice of that directory from the environment.
 */
#include "engine/log/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include "engine/base/BitCast.h"
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <variant>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so an empty result does not
// prove that the file exists.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string garbage(std::size_t size) {
    // The fixed seed gives the same bytes in every run, so a failure can be repeated. The
    // generator starts anew in each call, so a shorter result is the beginning of a longer one.
    std::mt19937 random(42);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// A single line must begin with `level` and contain every part; parts spread over several lines do
// not count.
bool logged(std::string_view level, std::initializer_list<std::string> parts) {
    auto lines = log::lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        if (!line.starts_with(level)) return false;
        return std::all_of(parts.begin(), parts.end(),
                           [&](const std::string& part) { return line.find(part) != std::string::npos; });
    });
}

// Runs `child` in a forked process and returns its wait status. The child must leave through
// _exit (or a signal) so it never runs the parent's test teardown.
template <class Child>
int inChildProcess(Child child) {
    pid_t pid = fork();
    if (pid == 0) {
        child();
        // A child that simply returns counts as a success. To report trouble it must leave earlier
        // with an exit code of its own.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // This is the raw status from `waitpid`, to be read with WIFEXITED or WIFSIGNALED before the
    // exit code or signal is taken from it.
    return status;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The process id and a random number keep test runs that go on side by side out of each
        // other's directories.
        dir_ = fs::temp_directory_path() /
               ("furrow-prefs-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
        // Neither `dir_` nor "nested" is created here, so opening the store for the first time has
        // to make the folders too.
        file_ = preferencesFile(dir_ / "nested");
        log::clear();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

using Stored = std::variant<int, float, std::string>;

// Reads `key` through all three getters: the matching one must give the value bit for bit, the
// others their fallback.
void expectStored(const Preferences& prefs, const std::string& key, const Stored& value) {
    SCOPED_TRACE("key '" + key + "'");
    // A failed ASSERT leaves only this helper. The caller goes on with its next key.
    ASSERT_TRUE(prefs.has(key));
    // None of the stored test values equals one of these fallbacks, so a returned fallback cannot
    // be mistaken for a stored value.
    const int intFallback = 12345;
    const float floatFallback = -7.5f;
    const std::string stringFallback = "fallback";
    if (const int* i = std::get_if<int>(&value)) {
        EXPECT_EQ(prefs.getInt(key, intFallback), *i);
    } else {
        EXPECT_EQ(prefs.getInt(key, intFallback), intFallback);
    }
    if (const float* f = std::get_if<float>(&value)) {
        // Compared as bits because a NaN is not equal even to itself, while -0 equals 0. With `==`
        // the first would always fail and a lost sign on the second would go unnoticed.
        EXPECT_EQ(bitCast<std::uint32_t>(prefs.getFloat(key, floatFallback)), bitCast<std::uint32_t>(*f));
    } else {
        EXPECT_EQ(prefs.getFloat(key, floatFallback), floatFallback);
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(prefs.getString(key, stringFallback), *s);
    } else {
        EXPECT_EQ(prefs.getString(key, stringFallback), stringFallback);
    }
}

TEST_F(PreferencesTest, TypedValuesRoundTripExactlyAndOtherTypesGiveTheFallback) {
    // These are values that a conversion on the way to the file could spoil: the limits of each
    // type, a NaN with extra bits set, text beyond ASCII. The string with a NUL inside needs its
    // length of 3 spelled out, as the constructor would otherwise stop after "a". An empty key is
    // as valid as any other.
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"zero", 0},
        {"minusOne", -1},
        {"intMax", std::numeric_limits<int>::max()},
        {"intMin", std::numeric_limits<int>::min()},
        {"floatZero", 0.f},
        {"floatNegativeZero", -0.f},
        {"floatFraction", -1234.5678f},
        {"floatMax", std::numeric_limits<float>::max()},
        {"floatLowest", std::numeric_limits<float>::lowest()},
        {"floatDenormal", std::numeric_limits<float>::denorm_min()},
        {"floatInfinity", -std::numeric_limits<float>::infinity()},
        {"floatNaN", bitCast<float>(std::uint32_t{0x7fc01234})},
        {"emptyString", std::string()},
        {"unicode", std::string("Traktor \xc3\xa4\xc3\xb6\xc3\xbc \xe7\x95\x91 \xf0\x9f\x9a\x9c")},
        {"embeddedNul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {"", std::string("empty key")},
        {"\xe9\x8d\xb5 key with spaces", 7},
        {"changedType", std::string("was an int first")},
    };
    {
        Preferences prefs(file_);
        ASSERT_TRUE(prefs.isPersistent());
        // The loop sets this key again as a string. The later type must replace the earlier one,
        // so `getInt` then gives its fallback and not 99.
        prefs.setInt("changedType", 99);
        for (const auto& [key, value] : cases) {
            // `&k = key` makes an ordinary reference for the inner lambda, since structured
            // bindings could not be captured directly before C++20.
            std::visit([&, &k = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The lambda is compiled once for each type in the variant. `if constexpr` drops
                // the calls that do not fit, which would not compile for a string passed to
                // `setInt`.
                if constexpr (std::is_same_v<T, int>) prefs.setInt(k, v);
                if constexpr (std::is_same_v<T, float>) prefs.setFloat(k, v);
                if constexpr (std::is_same_v<T, std::string>) prefs.setString(k, v);
            }, value);
        }
        // Checked before the save as well: values must read back from memory just as they later do
        // from the file.
        for (const auto& [key, value] : cases) expectStored(prefs, key, value);
        ASSERT_TRUE(prefs.save());
    }
    Preferences reopened(file_);
    for (const auto& [key, value] : cases) expectStored(reopened, key, value);

    EXPECT_FALSE(reopened.has("missing"));
    EXPECT_EQ(reopened.getInt("missing", -3), -3);
    EXPECT_EQ(reopened.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(reopened.getString("missing", "dflt"), "dflt");
    EXPECT_EQ(reopened.getInt("missing"), 0);
    EXPECT_EQ(reopened.getString("missing"), "");
}

TEST_F(PreferencesTest, RemovalsReachTheFileOnlyOnSave) {
    Preferences prefs(file_);
    for (const char* key : {"a", "b", "c"}) prefs.setInt(key, 1);
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.hasUnsavedChanges());

    prefs.remove("a");
    // Removing a key that was never set must do no harm, and the save below still has to succeed.
    prefs.remove("neverSet");
    EXPECT_FALSE(prefs.has("a"));
    EXPECT_EQ(prefs.getInt("a", -1), -1);
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    // A second `Preferences` reads the file, which still has "a" although `prefs` has already
    // dropped it.
    EXPECT_TRUE(Preferences(file_).has("a"));
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(Preferences(file_).has("a"));

    // Keys set after removeAll survive it; everything before is gone, in memory and on save.
    prefs.removeAll();
    prefs.setString("d", "kept");
    EXPECT_FALSE(prefs.has("b"));
    EXPECT_TRUE(prefs.has("d"));
    {
        // `removeAll` and the new "d" exist only in the memory of `prefs` so far, so the file
        // still has "b" and "c" and knows nothing of "d".
        Preferences beforeSave(file_);
        EXPECT_TRUE(beforeSave.has("b"));
        EXPECT_TRUE(beforeSave.has("c"));
        EXPECT_FALSE(beforeSave.has("d"));
    }
    ASSERT_TRUE(prefs.save());
    Preferences after(file_);
    EXPECT_FALSE(after.has("b"));
    EXPECT_FALSE(after.has("c"));
    EXPECT_EQ(after.getString("d"), "kept");

    // A removed key that is set again before the save is written, not deleted.
    after.remove("d");
    after.setFloat("d", 0.25f);
    ASSERT_TRUE(after.save());
    EXPECT_EQ(Preferences(file_).getFloat("d"), 0.25f);
}

TEST_F(PreferencesTest, SavedValuesCrossProcessesBothWays) {
    {
        Preferences prefs(file_);
        prefs.setString("fromParent", "hello child");
        ASSERT_TRUE(prefs.save());
    }  // closed before fork: an SQLite connection must not be shared with a child
    int status = inChildProcess([&] {
        Preferences prefs(file_);
        // Exit codes carry the result, because a failed GoogleTest check inside the child would
        // not reach the parent. 2 means that the parent's value was not found, 3 that the save
        // failed.
        if (prefs.getString("fromParent") != "hello child") _exit(2);
        prefs.setInt("fromChild", -42);
        prefs.setFloat("fromChildFloat", 3.75f);
        // `_exit` runs no destructors, so the values must be on disk through `save` alone.
        _exit(prefs.save() ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    Preferences prefs(file_);
    EXPECT_EQ(prefs.getInt("fromChild"), -42);
    EXPECT_EQ(prefs.getFloat("fromChildFloat"), 3.75f);
    EXPECT_EQ(prefs.getString("fromParent"), "hello child");
}

TEST_F(PreferencesTest, AKilledProcessLosesOnlyItsUnsavedWrites) {
    int status = inChildProcess([&] {
        Preferences prefs(file_);
        prefs.setInt("saved", 1);
        if (!prefs.save()) _exit(3);
        prefs.setInt("saved", 2);
        prefs.setInt("unsaved", 1);
        prefs.remove("saved");
        // SIGKILL cannot be caught, so neither destructors nor exit handlers get a chance to write
        // the three changes made after the save.
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    Preferences prefs(file_);
    // 1 is the saved value. A result of 2 or the fallback -1 would mean that the later set or the
    // removal had reached the file.
    EXPECT_EQ(prefs.getInt("saved", -1), 1);
    EXPECT_FALSE(prefs.has("unsaved"));
}

// Writes the damage described by `name` where the store lives.
void damageStore(const std::string& name, const fs::path& file) {
    fs::create_directories(file.parent_path());
    if (name == "garbage") {
        writeFile(file, garbage(5000));
    } else if (name == "foreignDatabase") {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // A sound SQLite file that has some other table, so it opens without trouble but is not a
        // preferences store.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE savegames(slot INTEGER, data BLOB)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    } else if (name == "indexOutOfStep") {
        // Found by fuzzing: every page reads, but the key index misses three rows.
        fs::copy_file(fs::path(FURROW_TEST_DATA) / "prefs" / "index-out-of-step.sqlite", file,
                      fs::copy_options::overwrite_existing);
    } else if (name == "damagedPage") {
        {
            Preferences prefs(file);
            // 500 values of 100 bytes come to at least 50,000 bytes, well above the 12,288 that
            // the check below needs.
            for (int i = 0; i < 500; ++i) prefs.setString("key" + std::to_string(i), std::string(100, 'v'));
            ASSERT_TRUE(prefs.save());
        }
        std::string bytes = readFile(file);
        ASSERT_GT(bytes.size(), 3u * 4096);
        std::string noise = garbage(4096);
        // Overwrites bytes 8192 to 12287 and keeps the file's length. The start of the file stays
        // whole, so it still looks like a database and the damage shows only when the later part
        // is read.
        bytes.replace(2 * 4096, noise.size(), noise);
        writeFile(file, bytes);
    }
}

class CorruptPreferencesTest : public PreferencesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorruptPreferencesTest, IsMovedAsideWithAWarningAndAFreshStoreWorks) {
    damageStore(GetParam(), file_);
    // Read before the store is opened, as the file set aside must match it byte for byte.
    const std::string damaged = readFile(file_);
    // Making the damage may itself open a store and log something, which must not satisfy the
    // check for the warning.
    log::clear();

    {
        Preferences prefs(file_);
        EXPECT_TRUE(prefs.isPersistent());
        const fs::path aside = prefs.movedAsideFile();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), file_.parent_path());
        EXPECT_TRUE(aside.filename().string().starts_with("preferences.sqlite.corrupt-")) << aside;
        EXPECT_EQ(readFile(aside), damaged);
        // One warning has to name both the original path and the new one, so that the user can
        // find the old data.
        EXPECT_TRUE(logged("[warning]", {file_.string(), aside.string(), "fresh"}));

        // The "damagedPage" store did contain "key1", so this shows that nothing is carried over
        // from a damaged store into the new one.
        EXPECT_FALSE(prefs.has("key1"));
        prefs.setInt("afterRecovery", 5);
        ASSERT_TRUE(prefs.save());
    }
    Preferences reopened(file_);
    // The replacement must pass as a healthy store when opened again, and not be moved aside in
    // its turn.
    EXPECT_TRUE(reopened.movedAsideFile().empty());
    EXPECT_EQ(reopened.getInt("afterRecovery"), 5);
}

INSTANTIATE_TEST_SUITE_P(Damage, CorruptPreferencesTest, ::testing::Values("garbage", "foreignDatabase", "damagedPage", "indexOutOfStep"),
                         [](const auto& info) { return info.param; });

TEST_F(PreferencesTest, AStoreThatCannotBeCreatedWorksInMemoryAndSavesFail) {
    fs::create_directories(dir_);
    // An ordinary file stands where a folder is needed. This stops even root, whom permission bits
    // would not.
    writeFile(dir_ / "notAFolder", "x");
    const fs::path file = preferencesFile(dir_ / "notAFolder" / "data");

    Preferences prefs(file);
    EXPECT_FALSE(prefs.isPersistent());
    EXPECT_TRUE(logged("[error]", {file.string(), "memory"}));
    prefs.setInt("volume", 7);
    EXPECT_EQ(prefs.getInt("volume"), 7);
    // Clears the error logged at opening, so that the next check can be met only by the one from
    // `save`.
    log::clear();
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(logged("[error]", {file.string()}));
    EXPECT_EQ(readFile(dir_ / "notAFolder"), "x");
}

TEST_F(PreferencesTest, AFailedSaveKeepsItsChangesForTheNextSave) {
    Preferences prefs(file_);
    // Makes sure the store is there before the second connection opens and locks it.
    ASSERT_TRUE(prefs.save());

    // Another writer holding the store's write lock makes the save fail after its wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs.setInt("retried", 3);
    // The set, the removal and the second set must keep their order while they wait for the next
    // save: the retry has to give 4, not 3 and not a missing key.
    prefs.removeAll();
    prefs.setInt("retried", 4);
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(logged("[error]", {file_.string(), "locked"}));
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_EQ(prefs.getInt("retried"), 4);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set again before this call, so all it can write is what the failed save kept.
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    EXPECT_EQ(Preferences(file_).getInt("retried"), 4);
}

TEST_F(PreferencesTest, AStoreAnotherProgramIsCreatingIsUsedAndNeverMovedAside) {
    // The other program has begun creating the store and commits a moment later, while this one
    // is opening it: this one must wait and then use the table, not call the new store corrupt.
    fs::create_directories(file_.parent_path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // Until the commit, other connections see a database without this table. The row's kind of 1
    // has to be what the store uses for an int, since `getInt` reads it as 70 below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                                  "kind INTEGER NOT NULL, value); INSERT INTO prefs VALUES('coins', 1, 70)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The commit needs its own thread, because the constructor below keeps this one waiting
    // meanwhile.
    std::thread commitLater([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    Preferences prefs(file_);
    // Joined before the connection is closed, so that it is not closed under a commit still
    // running.
    commitLater.join();
    sqlite3_close(other);
    EXPECT_TRUE(prefs.movedAsideFile().empty());
    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_EQ(prefs.getInt("coins"), 70);

    // Many games starting together on a store none of them has made yet.
    fs::remove_all(file_.parent_path());
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        // `inChildProcess` would wait for each child before starting the next. Forking here lets
        // all eight run at the same time and race to create the store.
        const pid_t pid = fork();
        if (pid == 0) {
            Preferences mine(file_);
            mine.setInt("child" + std::to_string(i), i);
            // The save comes last in the chain, so it is tried only if the store opened in place
            // and can be written. Any failure gives exit code 1.
            _exit(mine.movedAsideFile().empty() && mine.isPersistent() && mine.save() ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Preferences all(file_);
    // Every child's value must be there, so no save may have replaced the store another child had
    // written. The fallback of -1 keeps a missing "child0" from passing as 0.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(all.getInt("child" + std::to_string(i), -1), i);
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
}

TEST_F(PreferencesTest, AStoreWhoseTableEntryIsDamagedIsMovedAsideAsItWas) {
    // The schema's row for the table names an unknown kind of object: the store is judged before
    // anything is written to it, so the copy moved aside is the file as it was found.
    {
        Preferences prefs(file_);
        prefs.setInt("coins", 5);
        ASSERT_TRUE(prefs.save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // `writable_schema` lets an ordinary UPDATE change SQLite's own list of tables. The new type
    // differs from the right one only in the case of a letter.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA writable_schema=ON; "
                               "UPDATE sqlite_schema SET type = 'tAble' WHERE name = 'prefs'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Moves anything still in the write-ahead log into the main file, so that `before` is the
    // complete store.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string before = readFile(file_);
    {
        Preferences reopened(file_);
        ASSERT_FALSE(reopened.movedAsideFile().empty());
        EXPECT_EQ(readFile(reopened.movedAsideFile()), before);
        // The fallback shows that the new store starts empty and does not take over the old coins.
        EXPECT_EQ(reopened.getInt("coins", -1), -1);
    }
}

TEST_F(PreferencesTest, ABusyStoreIsLeftInPlace) {
    // Held exclusively by another program for longer than the open waits: the store is kept and
    // this run reads it and saves nothing.
    {
        Preferences prefs(file_);
        prefs.setInt("coins", 5);
        ASSERT_TRUE(prefs.save());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // In write-ahead mode readers may go on beside a writer, even an exclusive one. Switching to
    // the DELETE journal first makes the exclusive lock keep readers out as well.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 6",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        Preferences busy(file_);
        EXPECT_TRUE(busy.movedAsideFile().empty());
        EXPECT_FALSE(busy.isPersistent());
        EXPECT_TRUE(logged("[error]", {file_.string(), "nothing is saved"}));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The rollback undoes the 6, so 5 shows that the store was neither replaced nor changed by the
    // busy session.
    EXPECT_EQ(Preferences(file_).getInt("coins"), 5);
}

TEST_F(PreferencesTest, ADataDirectoryIsHeldByOneGameAtATime) {
    std::string error;
    std::optional<DataDirectoryLock> first = DataDirectoryLock::acquire(dir_, error);
    ASSERT_TRUE(first) << error;
    // Even the process that holds the lock is refused a second one.
    EXPECT_FALSE(DataDirectoryLock::acquire(dir_, error));
    EXPECT_NE(error.find("another game is already running"), std::string::npos) << error;
    EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
    // Held across processes too, and released when the holder ends.
    int status = inChildProcess([&] {
        std::string childError;
        // The exit code is turned round on purpose: getting the lock is the failure here, so it
        // gives 1 and a refusal gives 0.
        _exit(DataDirectoryLock::acquire(dir_, childError) ? 1 : 0);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Destroying the lock object is what releases the directory; there is no separate call.
    first.reset();
    EXPECT_TRUE(DataDirectoryLock::acquire(dir_, error)) << error;
}

// Sets or clears the data-directory variables for one test and puts them back afterwards.
class DataDirectoryTest : public ::testing::Test {
protected:
    // `saved_` holds one entry for each of these in the same order, and TearDown pairs them by
    // index.
    static constexpr const char* names[] = {"FURROW_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from one set to an empty string, so that it can be
            // unset again. The text is copied, since a later `setenv` may invalidate the pointer
            // from `getenv`.
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(names); ++i) setVariable(names[i], saved_[i]);
    }
    static void setVariable(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataDirectoryTest, OverrideThenEnvironmentThenXdgThenHome) {
    using Opt = std::optional<std::string>;
    struct Case {
        Opt override, furrow, xdg, home;
        std::string expected;
    };
    // The upper rows each drop the strongest source so that the next one shows. The override and
    // FURROW_DATA_DIR are taken as they are, while "furrow" is added below XDG_DATA_HOME. A
    // relative override is accepted, as the last row shows, where a relative XDG_DATA_HOME is
    // passed over for HOME.
    const Case cases[] = {
        {"/cli", "/env", "/xdg", "/home/u", "/cli"},
        {std::nullopt, "/env", "/xdg", "/home/u", "/env"},
        {std::nullopt, std::nullopt, "/xdg", "/home/u", "/xdg/furrow"},
        {std::nullopt, std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/furrow"},
        // Empty values count as unset; a relative XDG_DATA_HOME is invalid by the XDG rules.
        {"", "", "", "/home/u", "/home/u/.local/share/furrow"},
        {std::nullopt, std::nullopt, "relative/xdg", "/home/u", "/home/u/.local/share/furrow"},
        {"relative/cli", "/env", std::nullopt, std::nullopt, "relative/cli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("expected " + c.expected);
        // All three are set or cleared for every row, so nothing is left over from the row before
        // or from the environment of the test run.
        setVariable("FURROW_DATA_DIR", c.furrow);
        setVariable("XDG_DATA_HOME", c.xdg);
        setVariable("HOME", c.home);
        EXPECT_EQ(userDataDirectory(c.override), fs::path(c.expected));
    }
    EXPECT_EQ(preferencesFile("/data"), fs::path("/data/preferences.sqlite"));
}

}  // namespace
}  // namespace furrow
