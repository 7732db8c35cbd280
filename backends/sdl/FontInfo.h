#pragma once
// Font's stb_truetype state and the font file's bytes, shared by Font.cpp and FontIcons.cpp only.
#include "backends/sdl/Font.h"

#include <stb_truetype.h>

#include <cstddef>
#include <span>

namespace furrow::sdl {

// A file's bytes, mapped read-only where the system can (only the pages read are in memory: the
// tables and the glyphs baked), read into memory otherwise.
class FontFileBytes {
public:
    FontFileBytes() = default;
    ~FontFileBytes();
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;

    bool open(const std::filesystem::path& file);  // false: it cannot be read
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    [[maybe_unused]] void* mapping_ = nullptr;  // the mapped file (the browser build reads a copy)
    std::vector<std::uint8_t> copy_;
};

struct Font::Info {
    FontFileBytes file;
    stbtt_fontinfo info;
};

}  // namespace furrow::sdl
