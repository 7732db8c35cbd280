/*
 * Turns progression events into JSON lines and appends them to a file that is rotated by size.
 * record() formats an event with the clock's time at that moment, then queues it in memory or,
 * once initialize() has run, hands it to write(). write() keeps fileBytes_ in step with the file,
 * so it can rotate before a line would pass the limit. A failed open or write sets writeFailed_,
 * after which later events are discarded without further log lines.
 */
#include "sdk/analytics/Analytics.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/analytics/JsonText.h"

#include <cassert>
#include <system_error>

namespace furrow::sdk {

Analytics::Analytics(std::filesystem::path dataDirectory, Clock clock, std::uintmax_t maxFileBytes)
    : file_(fileIn(dataDirectory)), clock_(std::move(clock)), maxFileBytes_(maxFileBytes) {
    assert(clock_ && "analytics needs a clock");
}

Analytics::~Analytics() {
    if (!queued_.empty())
        log::warn("analytics: {} events dropped: initialize() was never called", queued_.size());
}

std::filesystem::path Analytics::fileIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "analytics.jsonl";
}

std::filesystem::path Analytics::oldFileIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "analytics.1.jsonl";
}

// Opens the file for appending, ending a last line a crash left unfinished so the next event
// starts a line of its own.
bool Analytics::open() {
    std::error_code error;
    fileBytes_ = 0;
    // file_size returns the largest possible value on error, so the result is used only without
    // one; a missing file counts as 0 bytes.
    if (const auto size = std::filesystem::file_size(file_, error); !error) fileBytes_ = size;
    bool damaged = false;
    if (fileBytes_ > 0) {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(-1, std::ios::end);
        damaged = in && in.get() != '\n';
    }
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_) return false;
    // Without this newline the next event would be glued to the torn line, and neither could be
    // parsed.
    if (damaged) {
        out_ << '\n';
        ++fileBytes_;
    }
    return true;
}

void Analytics::rotate() {
    out_.close();
    std::error_code error;
    // The stream is closed before the rename so that open() creates a new file under the old name.
    // If the rename fails, open() appends to the same file and reads its size again.
    std::filesystem::rename(file_, oldFileIn(file_.parent_path()), error);
    if (error) log::warn("analytics: cannot rotate {}: {}; it goes on growing", file_.string(), error.message());
    if (!open()) {
        log::error("analytics: cannot open {} for writing; further events will not be recorded", file_.string());
        writeFailed_ = true;
    }
}

void Analytics::initialize() {
    if (initialized_) return;
    // Set before the file is opened, so a failed open is not tried again by a later call.
    initialized_ = true;
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (!open()) {
        log::error("analytics: cannot open {} for writing; events will not be recorded "
                   "(check that the data directory is writable)", file_.string());
        writeFailed_ = true;
    }
    std::vector<std::string> queued;
    queued.swap(queued_);
    for (const std::string& line : queued) write(line);
}

void Analytics::progressionStart(const std::string& name) { record("progression_start", name); }
void Analytics::progressionComplete(const std::string& name) { record("progression_complete", name); }
void Analytics::progressionFail(const std::string& name) { record("progression_fail", name); }

void Analytics::record(std::string_view event, const std::string& name) {
    std::string line = "{\"time\":" + jsonString(isoUtcTimestamp(clock_())) + ",\"event\":" + jsonString(event) +
                       ",\"name\":" + jsonString(name) + "}";
    if (initialized_) {
        write(line);
        return;
    }
    // The queue keeps the earliest events; it is the later ones that are refused.
    if (queued_.size() >= maxQueued) {
        if (!dropWarned_)
            log::warn("analytics: more than {} events before initialize(); further ones are dropped", maxQueued);
        dropWarned_ = true;
        return;
    }
    queued_.push_back(std::move(line));
}

void Analytics::write(const std::string& line) {
    if (writeFailed_) return;
    // The extra 1 is the newline: with a limit of 100, 80 bytes in the file and a 20-byte line,
    // 101 is too many and the file rotates first. An empty file is not rotated, so a line longer
    // than the limit is still written whole.
    if (fileBytes_ > 0 && fileBytes_ + line.size() + 1 > maxFileBytes_) rotate();
    // rotate() may just have failed to reopen the file.
    if (writeFailed_) return;
    // One flushed line per event: a crash loses at most the event being written.
    out_ << line << '\n';
    fileBytes_ += line.size() + 1;
    out_.flush();
    // Checked after the flush, since buffered output may fail only then.
    if (!out_) {
        log::error("analytics: writing {} failed; further events will not be recorded", file_.string());
        writeFailed_ = true;
    }
}

void Analytics::reflect(TypeRegistry& r) {
    r.object<Analytics>("Analytics")
        .property("initialized", &Analytics::isInitialized)
        .operation("initialize", &Analytics::initialize)
        .operation("progressionStart", &Analytics::progressionStart)
        .operation("progressionComplete", &Analytics::progressionComplete)
        .operation("progressionFail", &Analytics::progressionFail);
}

}  // namespace furrow::sdk
