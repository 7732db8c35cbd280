/*
 * Keeps the figures of the latest frames in a fixed ring and reduces them to means, medians,
 * percentiles and two report strings. Recording overwrites the oldest frame once the ring is full.
 * The statistics read the filled slots in storage order, since none of them depends on which frame
 * came first, and no result is cached between calls.
 */
#include "backends/sdl/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace furrow::sdl {

// record takes a remainder by the ring's size, so the window must not be zero.
FrameStats::FrameStats(std::size_t window) : times_(window) { assert(window > 0); }

void FrameStats::record(double seconds, int drawCalls, std::int64_t triangles, double mainThreadSeconds) {
    times_[next_] = {seconds, drawCalls, triangles, mainThreadSeconds};
    next_ = (next_ + 1) % times_.size();
    // Until the ring is full, the written slots are exactly 0 to filled_ - 1, which the loops
    // below rely on.
    filled_ = std::min(filled_ + 1, times_.size());
}

// Old slots keep their values but are no longer read; the baseline is kept.
void FrameStats::clear() {
    next_ = 0;
    filled_ = 0;
}

double FrameStats::percentile(double p) const {
    if (filled_ == 0) return 0;
    std::vector<double> sorted(filled_);
    for (std::size_t i = 0; i < filled_; ++i) sorted[i] = times_[i].seconds;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least p% of the frames at or below it.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(filled_));
    // Ranks count from 1: of 10 frames, p95 gives ceil(9.5) = 10, so index 9, and p50 gives index
    // 4. p0 gives rank 0, which must not go below index 0.
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(index, filled_ - 1)];
}

double FrameStats::mean() const {
    if (filled_ == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < filled_; ++i) sum += times_[i].seconds;
    return sum / static_cast<double>(filled_);
}

double FrameStats::meanDrawCalls() const {
    if (filled_ == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < filled_; ++i) sum += times_[i].drawCalls;
    return sum / static_cast<double>(filled_);
}

double FrameStats::meanTriangles() const {
    if (filled_ == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < filled_; ++i) sum += static_cast<double>(times_[i].triangles);
    return sum / static_cast<double>(filled_);
}

// Frames without a measurement hold 0 and are left out, so they cannot pull the median down.
double FrameStats::medianMainThread() const {
    std::vector<double> times;
    times.reserve(filled_);
    for (std::size_t i = 0; i < filled_; ++i)
        if (times_[i].mainThread > 0) times.push_back(times_[i].mainThread);
    return medianOf(std::move(times));
}

std::string FrameStats::report() const {
    if (filled_ == 0) return "frames 0: no frame was shown";
    const double median = this->median();
    return fmt::format("frames {}: median {:.2f} ms ({:.1f} fps), p90 {:.2f} ms, p99 {:.2f} ms, worst {:.2f} ms, "
                       "mean {:.2f} ms",
                       filled_, median * 1e3, median > 0 ? 1.0 / median : 0.0, percentile(90) * 1e3,
                       percentile(99) * 1e3, worst() * 1e3, mean() * 1e3);
}

std::string FrameStats::budgetReport() const {
    const std::string bare =
        baseline_ > 0 ? fmt::format("bare clear-and-swap {:.2f} ms", baseline_ * 1e3) : "bare clear-and-swap not measured";
    if (filled_ == 0) return bare + "; frames 0: no frame was shown";
    auto times = [&](double seconds) {
        return baseline_ > 0 ? fmt::format("{:.2f} ms ({:.2f}x)", seconds * 1e3, multiple(seconds))
                             : fmt::format("{:.2f} ms", seconds * 1e3);
    };
    std::string report = fmt::format("{}; frames {}: median {}, p95 {}; per frame {:.0f} draw calls, {:.0f} triangles",
                                     bare, filled_, times(median()), times(percentile(95)), meanDrawCalls(),
                                     meanTriangles());
    if (const double main = medianMainThread(); main > 0)
        report += fmt::format("; main thread {:.2f} ms of processor time a frame", main * 1e3);
    return report;
}

// Works on its own copy, which nth_element reorders. For {4, 1, 3, 2} it puts 3 at index 2 with
// nothing larger before it; the largest of those before is 2, so the result is 2.5.
double medianOf(std::vector<double> seconds) {
    if (seconds.empty()) return 0;
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    if (seconds.size() % 2 == 1) return *middle;
    const double upper = *middle;
    return (*std::max_element(seconds.begin(), middle) + upper) / 2;
}

}  // namespace furrow::sdl
