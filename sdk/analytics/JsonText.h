#pragma once
// Just enough JSON writing for one-line event records, without a JSON library in this layer.
#include <chrono>
#include <string>
#include <string_view>

namespace furrow::sdk {

// `text` as a JSON string literal, quotes included. Quotes, backslashes and control characters
// are escaped; valid UTF-8 passes through as is; bytes that are not valid UTF-8 become U+FFFD,
// so every line stays parseable whatever the game passes in.
std::string jsonString(std::string_view text);

// ISO-8601 in UTC with milliseconds: 2024-05-01T12:00:00.123Z.
std::string isoUtcTimestamp(std::chrono::system_clock::time_point time);

}  // namespace furrow::sdk
