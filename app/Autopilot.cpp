/*
 * Turns mode names into modes and back, words the result line of an attempt, and passes the public
 * autopilot calls on to the Impl object that does the playing.
 */
#include "app/Autopilot.h"

#include "app/autopilot/Player.h"
#include "game/state/EnumsHolder.h"

#include <fmt/format.h>

#include <cctype>

namespace furrow {

// Input and table names are both lowered before comparing, so "WHEAT" matches "Wheat". Numbers are
// compared as text: "1" matches the entry of value 1, but "01" matches nothing and gives nullopt.
std::optional<ModeType> parseModeName(std::string_view text) {
    std::string lower;
    for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const EnumeratorName& e : modeTypeNames) {
        // Entries with a negative value can be chosen neither by name nor by number.
        if (e.value < 0) continue;
        std::string name;
        for (const char* c = e.name; *c; ++c)
            name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        if (lower == name || lower == std::to_string(e.value)) return static_cast<ModeType>(e.value);
    }
    return std::nullopt;
}

std::string modeName(ModeType mode) { return enumeratorName(modeTypeNames, static_cast<std::int32_t>(mode)); }

std::string AutopilotOutcome::line() const {
    const std::string head = fmt::format("{} {}", modeName(level.mode), level.level);
    if (!completed) return head + ": failed: " + failure;
    // Time played is rounded and time left is cut down: 61.6 s shows as 62, 58.9 s left as 58, so
    // the time left is never overstated.
    return fmt::format("{}: completed in {} s, {} s left, +{} coins", head,
                       static_cast<int>(std::lround(playedSeconds)), static_cast<int>(std::floor(secondsLeft)), coins);
}

Autopilot::Autopilot(Runtime& runtime, std::string scene, Narrator narrator)
    : impl_(std::make_unique<Impl>(runtime, std::move(scene), std::move(narrator))) {}

// Defined here because unique_ptr can only delete Impl where its full definition is known.
Autopilot::~Autopilot() = default;

void Autopilot::begin(AutopilotLevel level) { impl_->begin(level, true); }
void Autopilot::adopt(AutopilotLevel level) { impl_->begin(level, false); }
void Autopilot::step() { impl_->step(); }
bool Autopilot::finished() const { return impl_->done; }
const AutopilotOutcome& Autopilot::outcome() const { return impl_->outcome; }
const std::vector<int>& Autopilot::levelsPerMode() const { return impl_->levels; }

}  // namespace furrow
