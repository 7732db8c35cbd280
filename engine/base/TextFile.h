#pragma once
// Reads a data file whole, within limits: only regular files (a FIFO would hang the reader and a
// device such as /dev/zero never ends) and no more than `maxBytes`.
#include <cstdint>
#include <filesystem>
#include <string>

namespace furrow {

// Scene, prefab, build-list and material files are a few hundred kilobytes; this leaves room.
constexpr std::uintmax_t maxDataFileBytes = 64u << 20;

// Fills `text` and returns true, or returns false with the reason in `error` (no file name in it).
bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& error,
                  std::uintmax_t maxBytes = maxDataFileBytes);

}  // namespace furrow
