/*
 * Sends each log line to three places under one mutex: the in-memory record, stderr and, while one
 * is open, a file. The public functions that touch the shared state take the lock first;
 * writeLocked does the writing and expects the lock to be held. The console level filters stderr
 * alone, so the record and the file get lines of every level.
 */
#include "engine/log/Log.h"

#include "engine/log/LineRing.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>

namespace furrow::log {
namespace {

struct State {
    std::mutex mutex;
    // About a hundred and twenty bytes a line on average before fewer lines are kept.
    LineRing record{keptLines, keptLines * 128};
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    Level consoleLevel = Level::Info;
};

// Built on first use, so a line logged while other globals are still being constructed finds it
// ready.
State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum toSpd(Level level) {
    switch (level) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warning: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Under the state's lock.
void writeLocked(State& s, Level level, std::string_view message) {
    fmt::basic_memory_buffer<char, 512> line;
    fmt::format_to(std::back_inserter(line), "[{}] {}", levelName(level), message);
    s.record.push({line.data(), line.size()});
    if (!s.console) {
        s.console = std::make_shared<spdlog::logger>(
            "furrow", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        s.console->set_pattern("%^[%l]%$ %v");
        // Lets every level through, so consoleLevel alone decides what is shown.
        s.console->set_level(spdlog::level::debug);
    }
    // The message goes in as an argument, so braces in it are not read as a format.
    if (level >= s.consoleLevel) s.console->log(toSpd(level), "{}", message);
    if (s.file) {
        s.file->log(toSpd(level), "{}", message);
        if (level >= Level::Warning) s.file->flush();
    }
}

// A run that died mid-line leaves a last line without its end; the next run starts a new one.
void endDamagedLine(const std::filesystem::path& file) {
    // Opened at the end, so tellg gives the size; a missing or empty file needs no line end.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return;
    in.seekg(-1, std::ios::end);
    if (in.get() == '\n') return;
    in.close();
    std::ofstream(file, std::ios::binary | std::ios::app) << '\n';
}

}  // namespace

std::string_view levelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "info";
}

void write(Level level, std::string_view message) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    writeLocked(s, level, message);
}

void openFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Nothing else holds the logger, so this closes the old file before its last byte is checked
    // and the path is opened again; a failure below then leaves no file.
    s.file.reset();
    try {
        endDamagedLine(file);
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            file.string(), static_cast<std::size_t>(std::max<std::uintmax_t>(maxBytes, 1)), 1);
        s.file = std::make_shared<spdlog::logger>("furrow-file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->set_level(spdlog::level::debug);
        // Debug lines may wait in the buffer; from info up each line is flushed at once.
        s.file->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        s.file.reset();
        // Not write(): the mutex is already held here and is not recursive.
        writeLocked(s, Level::Warning,
                    fmt::format("cannot write the log file {}: {}; the log goes to the console only", file.string(),
                                e.what()));
    }
}

void closeFile() {
    std::lock_guard lock(state().mutex);
    state().file.reset();
}

void setConsoleLevel(Level level) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = level;
}

std::vector<std::string> lines() {
    std::lock_guard lock(state().mutex);
    return state().record.lines();
}

void clear() {
    std::lock_guard lock(state().mutex);
    state().record.clear();
}

}  // namespace furrow::log
