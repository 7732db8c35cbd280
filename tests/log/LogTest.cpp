// The log stays bounded: a tail of recent lines in memory, a file rotated at a size with one old
// file, and the console when the file cannot be written.
#include "engine/log/Log.h"
#include "engine/log/LineRing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace furrow {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("furrow-log-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        log::clear();
    }
    void TearDown() override {
        log::closeFile();
        log::clear();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(LogTest, MemoryKeepsOnlyTheLatestLines) {
    for (std::size_t i = 0; i < log::keptLines + 500; ++i) log::debug("line {}", i);
    const auto lines = log::lines();
    ASSERT_EQ(lines.size(), log::keptLines);
    EXPECT_EQ(lines.front(), "[debug] line 500");
    EXPECT_EQ(lines.back(), fmt::format("[debug] line {}", log::keptLines + 499));
}

// Lines of every length, short ones and ones that fill the text buffer, pushed past many wraps:
// what is kept is always the latest lines, whole, as many as fit in both bounds.
TEST(LineRingTest, KeepsTheLatestWholeLinesWithinBothBounds) {
    constexpr std::size_t maxLines = 7, maxBytes = 5000;
    log::LineRing ring(maxLines, maxBytes);
    std::vector<std::string> written;
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const std::size_t length = i % 97 == 0 ? maxBytes + 10 : random() % (i % 5 == 0 ? 2400 : 40);
        std::string line = std::to_string(i) + std::string(length, static_cast<char>('a' + i % 26));
        ring.push(line);
        written.push_back(line.substr(0, maxBytes));
        const auto kept = ring.lines();
        ASSERT_FALSE(kept.empty());
        ASSERT_LE(kept.size(), maxLines);
        std::size_t bytes = 0;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            ASSERT_EQ(kept[k], written[written.size() - kept.size() + k]) << "after line " << i;
            bytes += kept[k].size();
        }
        ASSERT_LE(bytes, maxBytes);
        // At most one buffer's worth goes missing to the wrap: what fits in half the buffer stays.
        std::size_t recent = 0, fit = 0;
        for (auto it = written.rbegin(); it != written.rend() && fit < maxLines; ++it, ++fit)
            if ((recent += it->size()) > maxBytes / 2) break;
        ASSERT_GE(kept.size(), std::min<std::size_t>(fit, written.size())) << "after line " << i;
    }
    ring.clear();
    EXPECT_TRUE(ring.lines().empty());
    ring.push("again");
    EXPECT_EQ(ring.lines(), std::vector<std::string>{"again"});
}

TEST_F(LogTest, TheFileRotatesKeepingOneOldFileAndEndsADamagedLine) {
    const fs::path file = dir_ / "furrow.log";
    std::ofstream(file, std::ios::binary) << "2024-05-01 12:00:00.000 [info] cut sho";
    log::openFile(file, 4096);
    log::setConsoleLevel(log::Level::Error);
    log::info("after the damage");
    EXPECT_NE(readFile(file).find("cut sho\n"), std::string::npos) << readFile(file);

    for (int i = 0; i < 400; ++i) log::info("filler line {:04}", i);
    log::setConsoleLevel(log::Level::Info);
    log::closeFile();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"furrow.1.log", "furrow.log"}));
    EXPECT_LE(fs::file_size(file), 4096u);
    EXPECT_LE(fs::file_size(dir_ / "furrow.1.log"), 4096u);
    EXPECT_NE(readFile(file).find("filler line 0399"), std::string::npos);
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsReportedOnTheConsole) {
    std::ofstream(dir_ / "not-a-folder") << "x";
    const fs::path file = dir_ / "not-a-folder" / "furrow.log";
    ::testing::internal::CaptureStderr();
    log::openFile(file);
    log::warn("still heard");
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find(file.string()), std::string::npos) << console;
    EXPECT_NE(console.find("still heard"), std::string::npos) << console;
}

}  // namespace
}  // namespace furrow
