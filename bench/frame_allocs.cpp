// Allocations per frame in steady driving: the autopilot plays Wheat level 4, and after a warm-up
// every operator new of the next frames is counted (this program replaces the global operator
// new). Headless, and in a window when there is a display to open one on.
//
// Allocations the graphics driver makes for itself (a software OpenGL compiles its shaders with
// LLVM while drawing) are counted apart: "allocs/frame" counts every one, "ours/frame" leaves
// out those made inside the driver's libraries (called from them, or with one of them further
// up the call stack).
//
// FURROW_ALLOC_TRACE=N prints the call stacks of the first N allocations of ours counted (raw
// addresses; `addr2line -Cfpe build/bench_frame_allocs` turns them into functions and lines).
// FURROW_ALLOC_FRAMES=W,C warms up W frames and counts the next C, headless and in the window.
// FURROW_ALLOC_LEVEL=MODE,N plays level N of MODE (Wheat, Corn, SunFlower) instead of Wheat 4.
#include "app/Autopilot.h"
#include "app/Runtime.h"
#include "app/WindowRun.h"
#include "game/level/LevelFlowTypes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> counted{0};
std::atomic<std::uint64_t> countedDriver{0};
std::atomic<int> traceLeft{0};

// Whether the code at `caller` belongs to the OpenGL driver (Mesa, its LLVM) rather than to us,
// the standard library or the other libraries we call.
bool inDriver(const void* caller) {
    Dl_info info{};
    if (!caller || !dladdr(caller, &info) || !info.dli_fname) return false;
    for (const char* part : {"libLLVM", "/dri/", "gallium", "libGLX", "libEGL", "libglapi"})
        if (std::strstr(info.dli_fname, part)) return true;
    return false;
}

thread_local bool tracing = false;  // inside backtrace(), which may allocate itself

// Whether the driver asked for the allocation: the caller is in it, or (the driver calling the
// standard library, which allocates for it) a function further up the stack is.
bool forDriver(const void* caller) {
    if (inDriver(caller)) return true;
    void* frames[32];
    tracing = true;
    const int n = backtrace(frames, 32);
    tracing = false;
    for (int i = 0; i < n; ++i)
        if (inDriver(frames[i])) return true;
    return false;
}

void noteAllocation(const void* caller) {
    if (tracing || !counting.load(std::memory_order_relaxed)) return;
    counted.fetch_add(1, std::memory_order_relaxed);
    if (forDriver(caller)) {
        countedDriver.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (traceLeft.load(std::memory_order_relaxed) > 0 && traceLeft.fetch_sub(1) > 0) {
        tracing = true;
        void* frames[24];
        const int n = backtrace(frames, 24);
        static const char line[] = "---- allocation\n";
        (void)!write(2, line, sizeof line - 1);
        backtrace_symbols_fd(frames, n, 2);
        tracing = false;
    }
}

// `caller`: where operator new was called from.
void* allocate(std::size_t size, const void* caller) {
    noteAllocation(caller);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align, const void* caller) {
    noteAllocation(caller);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return allocate(size, __builtin_return_address(0)); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return allocate(size, __builtin_return_address(0)); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align, __builtin_return_address(0)); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align, __builtin_return_address(0)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace furrow;

namespace {

// The level loaded, the engine started, driving under way; then the counted frames. A window's
// frames are longer (software drawing), so it counts fewer, after the same warm-up and at the
// same step of game (and real) time a frame as the headless run.
struct Span {
    int warmUp, counted;
};
constexpr Span headlessSpan{1200, 2400};
constexpr Span windowSpan{1200, 600};

Span spanOr(Span fallback) {
    const char* text = std::getenv("FURROW_ALLOC_FRAMES");
    Span span{};
    if (!text || std::sscanf(text, "%d,%d", &span.warmUp, &span.counted) != 2 || span.warmUp < 0 ||
        span.counted <= 0)
        return fallback;
    return span;
}

RuntimeSettings settingsIn(const std::filesystem::path& data) {
    RuntimeSettings settings;
    settings.dataDirectory = data;
    settings.assetsDirectory = FURROW_ASSETS;
    settings.writeLogFile = false;
    return settings;
}

AutopilotPlan levelPlayed() {
    AutopilotPlan plan;
    plan.modes = {ModeType::Wheat};
    plan.level = 4;
    if (const char* text = std::getenv("FURROW_ALLOC_LEVEL")) {
        const std::string_view chosen(text);
        const std::size_t comma = chosen.find(',');
        const auto mode = parseModeName(chosen.substr(0, comma));
        const int level = comma == std::string_view::npos ? 0 : std::atoi(text + comma + 1);
        if (!mode || level < 1) {
            std::fprintf(stderr, "FURROW_ALLOC_LEVEL=%s: expected MODE,LEVEL (Wheat,4); playing Wheat 4\n", text);
            return plan;
        }
        plan.modes = {*mode};
        plan.level = level;
    }
    return plan;
}

std::filesystem::path freshDataDirectory(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Counts from the start of frame `warmUp` to the start of frame `warmUp + counted`.
struct FrameCounter {
    Span span;
    int frame = 0;
    bool done = false;
    std::uint64_t allocations = 0, driver = 0;
    void beforeFrame() {
        if (frame == span.warmUp) {
            counted = 0;
            countedDriver = 0;
            if (const char* trace = std::getenv("FURROW_ALLOC_TRACE")) traceLeft = std::atoi(trace);
            counting = true;
        } else if (frame == span.warmUp + span.counted) {
            counting = false;
            allocations = counted;
            driver = countedDriver;
            done = true;
        }
        ++frame;
    }
};

void report(benchmark::State& state, const FrameCounter& c) {
    const AutopilotPlan played = levelPlayed();
    state.SetLabel(modeName(played.modes.front()) + " " + std::to_string(played.level.value_or(1)));
    state.counters["frames"] = c.span.counted;
    state.counters["ours"] = static_cast<double>(c.allocations - c.driver);
    state.counters["allocations"] = static_cast<double>(c.allocations);
    state.counters["allocs/frame"] = static_cast<double>(c.allocations) / c.span.counted;
    state.counters["ours/frame"] = static_cast<double>(c.allocations - c.driver) / c.span.counted;
}

void headlessDriving(benchmark::State& state) {
    FrameCounter counter{spanOr(headlessSpan)};
    for (auto _ : state) {
        Runtime runtime(settingsIn(freshDataDirectory("furrow-bench-allocs")));
        runtime.world().setFramesDrawn(false);  // as the headless runner: nothing draws
        AutopilotSession session(runtime, levelPlayed(), stderr);
        while (!counter.done) {
            counter.beforeFrame();
            if (counter.done) break;
            if (!session.beforeFrame()) break;
            runtime.runFrame();
        }
    }
    counting = false;
    if (!counter.done) state.SkipWithError("the level ended before the counted frames");
    report(state, counter);
}
BENCHMARK(headlessDriving)->Iterations(1)->Unit(benchmark::kMillisecond);

void windowDriving(benchmark::State& state) {
    if (!windowAvailable()) {
        state.SkipWithError("no display to open a window on");
        return;
    }
    FrameCounter counter{spanOr(windowSpan)};
    for (auto _ : state) {
        RuntimeSettings settings = settingsIn(freshDataDirectory("furrow-bench-allocs-window"));
        prepareWindowedRuntime(settings);
        Runtime runtime(std::move(settings));
        AutopilotSession session(runtime, levelPlayed(), stderr);
        WindowRunOptions options;
        options.pace = false;
        // The headless runner's step, not the real time between frames: the same game frames as
        // headless, whatever the machine's speed (the level's events, and the ads' start-up in
        // real seconds, fall where they fall headless).
        options.step = Runtime::headlessFrameSeconds;
        options.beforeFrame = [&] {
            counter.beforeFrame();
            return !counter.done && session.beforeFrame();
        };
        runInWindow(runtime, options);
    }
    counting = false;
    if (!counter.done) state.SkipWithError("the window closed before the counted frames");
    report(state, counter);
}
BENCHMARK(windowDriving)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
