#pragma once
// The engine log: levelled lines to stderr, to a file in the data directory, and to an in-memory
// record that tests and the script console read back.
#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace furrow::log {

enum class Level { Debug, Info, Warning, Error };

// Writes one line. Prefer the formatting helpers below.
void write(Level level, std::string_view message);

template <class... Args>
void debug(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void warn(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Also writes every line to `file` (appending). Lines written before stay where they were.
void openFile(const std::filesystem::path& file);
// Lines below this level are not written to stderr (they still reach the file and the record).
void setConsoleLevel(Level level);

// Every line written since start (or since clear), formatted "[level] message", in order.
std::vector<std::string> lines();
void clear();

std::string_view levelName(Level level);

}  // namespace furrow::log
