#pragma once
// Our stand-in for the analytics package: each event becomes one JSON line in
// <data directory>/analytics.jsonl, for example
//   {"time":"2024-05-01T12:00:00.123Z","event":"progression_start","name":"Level 3"}
// Events sent before initialize() are kept (with the time they happened, up to maxQueued) and
// written by initialize(), so nothing the game reports early is lost; past the limit they are
// dropped with one warning. A file that cannot be written is logged and the game goes on. The
// file is rotated at maxFileBytes: it becomes analytics.1.jsonl (replacing an older one) and a new
// file starts. A last line left unfinished by a crash is ended before the next event.
// The executable makes one and provides it to the world (world.provide<sdk::Analytics>(&a)).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {

class Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::size_t maxQueued = 256;
    static constexpr std::uintmax_t defaultMaxFileBytes = 4u << 20;

    explicit Analytics(std::filesystem::path dataDirectory, Clock clock = &std::chrono::system_clock::now,
                       std::uintmax_t maxFileBytes = defaultMaxFileBytes);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    static std::filesystem::path fileIn(const std::filesystem::path& dataDirectory);
    static std::filesystem::path oldFileIn(const std::filesystem::path& dataDirectory);
    const std::filesystem::path& file() const { return file_; }

    // Opens the file (creating the data directory when needed) and writes the queued events.
    // Calling it again does nothing.
    void initialize();
    bool isInitialized() const { return initialized_; }
    std::size_t queuedCount() const { return queued_.size(); }

    void progressionStart(const std::string& name);
    void progressionComplete(const std::string& name);
    void progressionFail(const std::string& name);

    static void reflect(TypeRegistry& registry);

private:
    void record(std::string_view event, const std::string& name);
    void write(const std::string& line);
    bool open();
    void rotate();

    std::filesystem::path file_;
    Clock clock_;
    std::uintmax_t maxFileBytes_;
    std::uintmax_t fileBytes_ = 0;
    bool initialized_ = false;
    bool dropWarned_ = false;
    bool writeFailed_ = false;
    std::vector<std::string> queued_;
    std::ofstream out_;
};

}  // namespace furrow::sdk
