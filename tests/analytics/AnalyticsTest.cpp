// Analytics events as JSON lines: written, parseable, escaped, queued before initialize.
#include "engine/log/Log.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace furrow::sdk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using json = nlohmann::json;

// 2024-05-01T12:00:00.123Z
const system_clock::time_point fixedTime = system_clock::time_point(seconds(1714564800)) + milliseconds(123);

// Returns the lines without their line ends. A missing file gives an empty list, and a last line
// without a line end still counts.
std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's directory;
    // removing it first clears what an earlier run left.
    AnalyticsTest() : dir(fs::temp_directory_path() / ("furrow-analytics-" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        // The log outlives a single test, and tests below count or search its lines.
        log::clear();
    }
    ~AnalyticsTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AnalyticsTest, EventsBecomeOneJsonLineEachQueuedUntilInitialize) {
    Analytics analytics(dir / "data", [] { return fixedTime; });
    analytics.progressionStart("Level 1");
    EXPECT_FALSE(fs::exists(analytics.file())) << "nothing is written before initialize";
    EXPECT_EQ(analytics.queuedCount(), 1u);

    analytics.initialize();
    analytics.progressionComplete("Level 1");
    analytics.progressionFail("Level 2");
    // Writing the queue a second time would show as more than three lines below.
    analytics.initialize();  // again: nothing happens

    EXPECT_EQ(analytics.file(), dir / "data" / "analytics.jsonl");
    const auto lines = readLines(analytics.file());
    ASSERT_EQ(lines.size(), 3u);
    // The whole text is compared once, which fixes key order and spacing too; the other lines are
    // only parsed.
    EXPECT_EQ(lines[0], R"({"time":"2024-05-01T12:00:00.123Z","event":"progression_start","name":"Level 1"})");
    EXPECT_EQ(json::parse(lines[1])["event"], "progression_complete");
    EXPECT_EQ(json::parse(lines[2])["event"], "progression_fail");
    EXPECT_EQ(json::parse(lines[2])["name"], "Level 2");
}

TEST_F(AnalyticsTest, LaterSessionsAppend) {
    // Each pass destroys its Analytics at the end, so the second one opens a file that already
    // holds a line.
    for (const char* level : {"A", "B"}) {
        Analytics analytics(dir);
        analytics.initialize();
        analytics.progressionStart(level);
    }
    const auto lines = readLines(Analytics::fileIn(dir));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["name"], "A");
    EXPECT_EQ(json::parse(lines[1])["name"], "B");
    // The real clock gives an ISO-8601 UTC time with milliseconds.
    const std::string time = json::parse(lines[1])["time"];
    // Ten characters of date, the T, twelve of time with milliseconds and the Z make 24, which
    // puts the T at index 10.
    EXPECT_EQ(time.size(), 24u) << time;
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_EQ(time[10], 'T');
}

TEST_F(AnalyticsTest, NamesAreEscapedSoEveryLineParsesBack) {
    // `readsBack` is what a parser must return: valid text unchanged, and U+FFFD for each byte
    // that is not part of valid UTF-8, so a sequence cut after two bytes gives two. The explicit
    // length 9 keeps the zero byte inside the string, and the split literals stop the b from being
    // read as another hex digit.
    const struct {
        const char* label;
        std::string name;
        std::string readsBack;
    } cases[] = {
        {"quotes and backslash", R"(say "hi" \ bye)", R"(say "hi" \ bye)"},
        {"newline, tab, CR", "a\nb\tc\rd", "a\nb\tc\rd"},
        {"other control bytes", std::string("x\x01y\x1f\x7fz\0w", 9), std::string("x\x01y\x1f\x7fz\0w", 9)},
        {"UTF-8", "Weizen \xe2\x80\x93 \xf0\x9f\x9a\x9c \xc3\xa9", "Weizen \xe2\x80\x93 \xf0\x9f\x9a\x9c \xc3\xa9"},
        {"invalid bytes", "a\xff" "b\xfe", "a\xef\xbf\xbd" "b\xef\xbf\xbd"},
        {"overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"cut sequence", "x\xe2\x82", "x\xef\xbf\xbd\xef\xbf\xbd"},
        {"UTF-16 surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"empty", "", ""},
    };
    Analytics analytics(dir, [] { return fixedTime; });
    analytics.initialize();
    for (const auto& c : cases) analytics.progressionStart(c.name);

    const auto lines = readLines(analytics.file());
    // This has to end the test on a mismatch, because the loop uses the line number as an index
    // into `cases`.
    ASSERT_EQ(lines.size(), std::size(cases)) << "a name never breaks a line";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        json event;
        ASSERT_NO_THROW(event = json::parse(lines[i])) << lines[i];
        EXPECT_EQ(event["name"], cases[i].readsBack);
    }
    // JSON itself demands escapes only below 0x20; the writer escapes 0x7f as well.
    EXPECT_EQ(jsonString("\x01\x7f"), R"("\u0001\u007f")");
}

TEST_F(AnalyticsTest, EarlyEventsPastTheLimitAreDroppedWithOneWarning) {
    Analytics analytics(dir);
    // Ten events more than the queue holds.
    for (std::size_t i = 0; i < Analytics::maxQueued + 10; ++i) analytics.progressionStart("L" + std::to_string(i));
    analytics.initialize();
    const auto lines = readLines(analytics.file());
    ASSERT_EQ(lines.size(), Analytics::maxQueued);
    // The queue keeps the earliest events: names count from L0, so the last one kept is
    // `maxQueued` - 1.
    EXPECT_EQ(json::parse(lines.back())["name"], "L" + std::to_string(Analytics::maxQueued - 1));
    const auto logLines = log::lines();
    // Ten events were dropped, yet the warning appears once.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("further ones are dropped") != std::string::npos; }),
              1);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsLoggedAndTheGameGoesOn) {
    fs::create_directories(dir);
    // A plain file stands where the directory should be, so the events file cannot be created
    // below it. The temporary stream closes at the end of the statement.
    std::ofstream(dir / "not-a-directory") << "x";
    Analytics analytics(dir / "not-a-directory");
    analytics.initialize();
    analytics.progressionStart("Level 1");
    const auto lines = log::lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("[error]") && l.find("analytics: cannot open") != std::string::npos;
    }));
}

TEST_F(AnalyticsTest, ADamagedLastLineIsEndedAndTheFileRotatesKeepingOneOldFile) {
    fs::create_directories(dir);
    std::ofstream(Analytics::fileIn(dir), std::ios::binary) << R"({"time":"2024-05-01T1)";  // cut by a crash
    // The 1 is for the line end. All names here have three characters, so every event takes the
    // same number of bytes and the limit below equals ten lines.
    const std::size_t lineBytes =
        std::string_view(R"({"time":"2024-05-01T12:00:00.123Z","event":"progression_start","name":"L00"})").size() + 1;
    {
        Analytics analytics(dir, [] { return fixedTime; }, 10 * lineBytes);
        analytics.initialize();
        analytics.progressionStart("L00");
        const auto lines = readLines(analytics.file());
        // The first line is the cut text, now ended; without that the new event would be glued to
        // it and neither would parse.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(json::parse(lines[1])["name"], "L00") << "the new event starts a line of its own";

        // With L00 this makes 25 events. Two files of ten lines cannot hold them, so the file
        // rotates more than once and an old file has to be replaced.
        for (int i = 1; i < 25; ++i) analytics.progressionStart(fmt::format("L{:02}", i));
    }
    std::vector<std::string> names;
    // The old file is read first, which puts the names in the order they were written.
    for (const fs::path& file : {Analytics::oldFileIn(dir), Analytics::fileIn(dir)}) {
        EXPECT_LE(fs::file_size(file), 10 * lineBytes) << file;
        // The prefix leaves out the cut line, whose text ends at T1.
        for (const std::string& line : readLines(file))
            if (line.starts_with("{\"time\":\"2024-05-01T12")) names.push_back(json::parse(line)["name"]);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "one old file only";
    // Calling back() on an empty vector is undefined, so the test stops here in that case.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "L24");
    // The two-digit numbers make text order equal to number order, L09 before L10, so a repeated
    // or misplaced event fails here.
    for (std::size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]) << "no event lost in a rotation";
    EXPECT_GE(names.size(), 10u);
}

TEST(AnalyticsTime, IsoTimestampsAreUtcWithMilliseconds) {
    EXPECT_EQ(isoUtcTimestamp(fixedTime), "2024-05-01T12:00:00.123Z");
    EXPECT_EQ(isoUtcTimestamp(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
    // A time before 1970 has to round down to the previous second: -1 ms is second -1 plus 999 ms,
    // while cutting towards zero would leave negative milliseconds.
    EXPECT_EQ(isoUtcTimestamp(system_clock::time_point(milliseconds(-1))), "1969-12-31T23:59:59.999Z");
}

}  // namespace
}  // namespace furrow::sdk
