// Font: icons by name. Icon fonts name each glyph in the font's PostScript table ("post", format
// 2: a name index per glyph and a list of Pascal strings); the character map then gives the code
// point that draws the glyph. Every read is checked against the table's bounds: a damaged font
// simply has fewer names.
#include "backends/sdl/FontInfo.h"

#include <algorithm>
#include <cstring>

namespace furrow::sdl {

namespace {

std::uint32_t read32(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) << 24 | static_cast<std::uint32_t>(d[at + 1]) << 16 |
           static_cast<std::uint32_t>(d[at + 2]) << 8 | d[at + 3];
}
std::uint16_t read16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] << 8 | d[at + 1]);
}

// The byte range of the table `tag` of the font at `offset`, or {0, 0}.
std::pair<std::size_t, std::size_t> findTable(std::span<const std::uint8_t> d, std::size_t offset, const char* tag) {
    if (offset + 12 > d.size()) return {0, 0};
    const std::size_t count = read16(d, offset + 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = offset + 12 + 16 * i;
        if (entry + 16 > d.size()) break;
        if (std::memcmp(&d[entry], tag, 4) != 0) continue;
        const std::size_t start = read32(d, entry + 8), length = read32(d, entry + 12);
        if (start > d.size() || length > d.size() - start) return {0, 0};
        return {start, start + length};
    }
    return {0, 0};
}

// Glyph index -> its name, for the glyphs the post table names itself (index 258 and up; the
// lower ones are the standard Macintosh names, which icons never use).
std::vector<std::string> glyphNamesOf(std::span<const std::uint8_t> d, std::size_t fontOffset) {
    const auto [begin, end] = findTable(d, fontOffset, "post");
    std::vector<std::string> names;
    if (end < begin + 34 || read32(d, begin) != 0x00020000) return names;
    const std::size_t glyphs = read16(d, begin + 32);
    std::size_t at = begin + 34 + 2 * glyphs;
    if (at > end) return names;
    std::vector<std::string> custom;
    while (at < end) {
        const std::size_t length = d[at];
        if (at + 1 + length > end) break;
        custom.emplace_back(reinterpret_cast<const char*>(&d[at + 1]), length);
        at += 1 + length;
    }
    names.resize(glyphs);
    for (std::size_t g = 0; g < glyphs; ++g) {
        const std::size_t index = read16(d, begin + 34 + 2 * g);
        if (index >= 258 && index - 258 < custom.size()) names[g] = custom[index - 258];
    }
    return names;
}

}  // namespace

void Font::readGlyphNames() const {
    std::vector<std::pair<std::string, char32_t>> found;
    const std::span<const std::uint8_t> data = info_->file.bytes();
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    const std::vector<std::string> names = glyphNamesOf(data, static_cast<std::size_t>(std::max(offset, 0)));
    if (!names.empty()) {
        // The character map read backwards over the planes icon fonts use: the Basic Multilingual
        // Plane and the first supplementary private use plane.
        auto scan = [&](char32_t from, char32_t to) {
            for (char32_t c = from; c <= to; ++c) {
                const int g = stbtt_FindGlyphIndex(&info_->info, static_cast<int>(c));
                if (g > 0 && static_cast<std::size_t>(g) < names.size() && !names[static_cast<std::size_t>(g)].empty())
                    found.emplace_back(names[static_cast<std::size_t>(g)], c);
            }
        };
        scan(0x20, 0xFFFF);
        scan(0xF0000, 0xF2FFF);
    }
    // One code point per name: the first one the map gives.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                found.end());
    glyphNames_ = std::move(found);
}

std::optional<char32_t> Font::icon(std::string_view name, std::string& error) const {
    if (!glyphNames_) readGlyphNames();
    const auto& names = *glyphNames_;
    if (names.empty()) {
        error = "the font " + file_.string() + " names none of its glyphs, so it has no icons";
        return std::nullopt;
    }
    const auto it = std::lower_bound(names.begin(), names.end(), name,
                                     [](const auto& entry, std::string_view n) { return entry.first < n; });
    if (it == names.end() || it->first != name) {
        error = "the icon font " + file_.string() + " has no icon \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    return it->second;
}

}  // namespace furrow::sdl
