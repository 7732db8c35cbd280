// The log stays bounded: a tail of recent lines in memory, a file rotated at a size with one old
// file, and the console when the file cannot be written.
#include "engine/log/Log.h"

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
