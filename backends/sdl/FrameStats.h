#pragma once
// Frame times of the last frames the front end showed, for the frame-time report: median and
// percentiles over a window of recent frames (600, ten seconds at 60 Hz).
#include <cstddef>
#include <string>
#include <vector>

namespace furrow::sdl {

class FrameStats {
public:
    static constexpr std::size_t defaultWindow = 600;

    explicit FrameStats(std::size_t window = defaultWindow);

    // One frame of `seconds` (the real time it took, before any clamping).
    void record(double seconds);
    void clear();

    std::size_t count() const { return filled_; }
    std::size_t window() const { return times_.size(); }
    // The p-th percentile (0..100) of the recorded frames, in seconds; 0 with none. Nearest rank.
    double percentile(double p) const;
    double median() const { return percentile(50); }
    double mean() const;
    double worst() const { return percentile(100); }

    // "frames 600: median 16.67 ms (60.0 fps), p90 17.10 ms, p99 18.02 ms, worst 20.11 ms, mean 16.80 ms"
    std::string report() const;

private:
    std::vector<double> times_;  // a ring
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace furrow::sdl
