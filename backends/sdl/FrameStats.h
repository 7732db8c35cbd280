#pragma once
// Frame times of the last frames the front end showed, for the frame-time report: median and
// percentiles over a window of recent frames (600, ten seconds at 60 Hz), with what the renderer
// drew in them. A baseline (the bare clear-and-swap of the same window, measured at start-up)
// lets the report give each figure as a multiple of it, which a busy machine disturbs far less
// than the milliseconds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace furrow::sdl {

class FrameStats {
public:
    static constexpr std::size_t defaultWindow = 600;

    explicit FrameStats(std::size_t window = defaultWindow);

    // One frame of `seconds` (the real time it took, before any clamping), with the 3D draw
    // calls and triangles the renderer counted in it and the processor time the main thread spent
    // on it (the game and the driver's share on that thread; 0: not measured).
    void record(double seconds, int drawCalls = 0, std::int64_t triangles = 0, double mainThreadSeconds = 0);
    void clear();

    std::size_t count() const { return filled_; }
    std::size_t window() const { return times_.size(); }
    // The p-th percentile (0..100) of the recorded frames, in seconds; 0 with none. Nearest rank.
    double percentile(double p) const;
    double median() const { return percentile(50); }
    double mean() const;
    double worst() const { return percentile(100); }
    // Mean draw calls and triangles per recorded frame.
    double meanDrawCalls() const;
    double meanTriangles() const;
    // The median of the main thread's processor time per frame, in seconds (0: not measured).
    double medianMainThread() const;

    // The bare clear-and-swap's frame time in seconds (0: not measured).
    void setBaseline(double seconds) { baseline_ = seconds; }
    double baseline() const { return baseline_; }
    // `seconds` as a multiple of the baseline; 0 when there is no baseline.
    double multiple(double seconds) const { return baseline_ > 0 ? seconds / baseline_ : 0; }

    // "frames 600: median 16.67 ms (60.0 fps), p90 17.10 ms, p99 18.02 ms, worst 20.11 ms, mean 16.80 ms"
    std::string report() const;
    // The frame budget against the baseline:
    // "bare clear-and-swap 2.10 ms; frames 600: median 8.40 ms (4.00x), p95 12.60 ms (6.00x);
    //  per frame 57 draw calls, 181234 triangles; main thread 3.20 ms of processor time a frame"
    // (the last part when it was measured: what the frame costs before it waits for the
    // rasteriser's threads and the swap)
    std::string budgetReport() const;

private:
    struct Frame {
        double seconds = 0;
        int drawCalls = 0;
        std::int64_t triangles = 0;
        double mainThread = 0;
    };
    std::vector<Frame> times_;  // a ring
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    double baseline_ = 0;
};

// The median of a few frame times in seconds (0 for none); for the baseline.
double medianOf(std::vector<double> seconds);

}  // namespace furrow::sdl
