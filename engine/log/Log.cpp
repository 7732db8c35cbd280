#include "engine/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace furrow::log {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> record;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    Level consoleLevel = Level::Info;
};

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
    s.record.push_back(fmt::format("[{}] {}", levelName(level), message));
    if (!s.console) {
        s.console = std::make_shared<spdlog::logger>(
            "furrow", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        s.console->set_pattern("%^[%l]%$ %v");
        s.console->set_level(spdlog::level::debug);
    }
    if (level >= s.consoleLevel) s.console->log(toSpd(level), "{}", message);
    if (s.file) {
        s.file->log(toSpd(level), "{}", message);
        if (level >= Level::Warning) s.file->flush();
    }
}

void openFile(const std::filesystem::path& file) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string());
        s.file = std::make_shared<spdlog::logger>("furrow-file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->set_level(spdlog::level::debug);
        s.file->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        s.record.push_back(fmt::format("[warning] cannot write the log file {}: {}", file.string(), e.what()));
    }
}

void setConsoleLevel(Level level) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = level;
}

std::vector<std::string> lines() {
    std::lock_guard lock(state().mutex);
    return state().record;
}

void clear() {
    std::lock_guard lock(state().mutex);
    state().record.clear();
}

}  // namespace furrow::log
