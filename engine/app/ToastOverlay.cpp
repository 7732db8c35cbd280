/*
 * Keeps a list of messages in the order shown, each with the clock time at which it ends. Reading
 * filters out expired entries without removing them; showing a new one prunes first, so expired
 * toasts don't use up places.
 */
#include "engine/app/ToastOverlay.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace furrow {

ToastOverlay::ToastOverlay(Clock realClock) : clock_(std::move(realClock)) {
    assert(clock_ && "a toast overlay needs a clock");
}

double ToastOverlay::steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ToastOverlay::show(std::string text, float seconds) {
    prune();
    // Leaves room for the new one: with four held, the first is erased and three stay.
    if (toasts_.size() >= maxToasts) toasts_.erase(toasts_.begin(), toasts_.end() - (maxToasts - 1));
    // A negative duration counts as zero, which is already expired.
    toasts_.push_back({std::move(text), clock_() + std::max(0.f, seconds)});
}

std::vector<ToastOverlay::Line> ToastOverlay::active() const {
    const double now = clock_();
    std::vector<Line> out;
    for (const Toast& t : toasts_)
        if (t.expiresAt > now) out.push_back({t.text, static_cast<float>(t.expiresAt - now)});
    return out;
}

std::vector<std::string> ToastOverlay::texts() const {
    std::vector<std::string> out;
    for (Line& line : active()) out.push_back(std::move(line.text));
    return out;
}

void ToastOverlay::prune() {
    const double now = clock_();
    std::erase_if(toasts_, [now](const Toast& t) { return t.expiresAt <= now; });
}

}  // namespace furrow
