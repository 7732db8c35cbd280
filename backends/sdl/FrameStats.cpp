#include "backends/sdl/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

namespace furrow::sdl {

FrameStats::FrameStats(std::size_t window) : times_(window, 0.0) { assert(window > 0); }

void FrameStats::record(double seconds) {
    times_[next_] = seconds;
    next_ = (next_ + 1) % times_.size();
    filled_ = std::min(filled_ + 1, times_.size());
}

void FrameStats::clear() {
    next_ = 0;
    filled_ = 0;
}

double FrameStats::percentile(double p) const {
    if (filled_ == 0) return 0;
    std::vector<double> sorted(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(filled_));
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least p% of the frames at or below it.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(filled_));
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(index, filled_ - 1)];
}

double FrameStats::mean() const {
    if (filled_ == 0) return 0;
    return std::accumulate(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(filled_), 0.0) /
           static_cast<double>(filled_);
}

std::string FrameStats::report() const {
    if (filled_ == 0) return "frames 0: no frame was shown";
    const double median = this->median();
    return fmt::format("frames {}: median {:.2f} ms ({:.1f} fps), p90 {:.2f} ms, p99 {:.2f} ms, worst {:.2f} ms, "
                       "mean {:.2f} ms",
                       filled_, median * 1e3, median > 0 ? 1.0 / median : 0.0, percentile(90) * 1e3,
                       percentile(99) * 1e3, worst() * 1e3, mean() * 1e3);
}

}  // namespace furrow::sdl
