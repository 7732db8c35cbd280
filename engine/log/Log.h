#pragma once
// The engine log: levelled lines to stderr, to a file in the data directory, and to an in-memory
// tail of recent lines that tests and the script console read back. Nothing grows without bound:
// the tail keeps the last `keptLines` lines (fewer when they are long) and the file is rotated at
// a size, one old file kept.
#include <fmt/format.h>

#include <iterator>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace furrow::log {

enum class Level { Debug, Info, Warning, Error };

// Writes one line. Prefer the formatting helpers below.
void write(Level level, std::string_view message);

// The helpers format into a buffer on the stack: a line costs no allocation of its own.
template <class... Args>
void writeFormatted(Level level, fmt::format_string<Args...> format, Args&&... args) {
    fmt::basic_memory_buffer<char, 512> text;
    fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
    write(level, std::string_view(text.data(), text.size()));
}
template <class... Args>
void debug(fmt::format_string<Args...> format, Args&&... args) {
    log::writeFormatted(Level::Debug, format, std::forward<Args>(args)...);
}
template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    log::writeFormatted(Level::Info, format, std::forward<Args>(args)...);
}
template <class... Args>
void warn(fmt::format_string<Args...> format, Args&&... args) {
    log::writeFormatted(Level::Warning, format, std::forward<Args>(args)...);
}
template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    log::writeFormatted(Level::Error, format, std::forward<Args>(args)...);
}

constexpr std::size_t keptLines = 2000;
constexpr std::uintmax_t defaultFileLimit = 4u << 20;

// Also writes every line to `file` (appending). Lines written before stay where they were. When
// the file would pass `maxBytes` it becomes the one old file (furrow.log -> furrow.1.log) and a
// new one starts. A file that cannot be opened is reported on the console and left out.
void openFile(const std::filesystem::path& file, std::uintmax_t maxBytes = defaultFileLimit);
void closeFile();
// Lines below this level are not written to stderr (they still reach the file and the record).
void setConsoleLevel(Level level);

// The last `keptLines` lines written since start (or since clear), formatted "[level] message",
// in order.
std::vector<std::string> lines();
void clear();

std::string_view levelName(Level level);

}  // namespace furrow::log
