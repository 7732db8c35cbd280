#pragma once
// Text from a TrueType font (DejaVu Sans by default): glyph atlases baked for one pixel size at a
// time, and the layout of a text inside a rectangle (alignment, word wrap, line breaks) in screen
// pixels, ready to draw as textured quads. Nothing here touches OpenGL, so layout is testable
// without a window.
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow::sdl {

// The font file shipped with the system's DejaVu fonts ($FURROW_FONT overrides it).
std::filesystem::path defaultFontFile();
// The icon font: Material Design Icons as Debian's fonts-materialdesignicons-webfont installs it
// ($FURROW_ICON_FONT overrides it).
std::filesystem::path iconFontFile();

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

struct GlyphQuad {
    glm::vec2 min{0}, max{0};      // screen pixels, y down
    glm::vec2 uvMin{0}, uvMax{0};  // in the face's atlas
};

// One font at one pixel size: its atlas (one byte of coverage a pixel) and metrics.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }    // above the baseline, positive
    float descent() const { return descent_; }  // below the baseline, positive
    float lineHeight() const { return lineHeight_; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    // The atlas's pixels, atlasWidth() x atlasHeight(); empty after releaseAtlas().
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // Drops the pixels once they are uploaded: layout and quads need only the metrics.
    void releaseAtlas() { std::vector<std::uint8_t>().swap(atlas_); }

    // Horizontal advance of `c` followed by `next` (0: none), kerning included.
    float advance(char32_t c, char32_t next) const;
    // The quad of `c` with its pen at (x, baseline); false for glyphs with nothing to draw (space).
    bool quad(char32_t c, float x, float baseline, GlyphQuad& out) const;

private:
    friend class Font;
    struct Baked;
    FontFace() = default;
    int slot(char32_t c) const;  // -1: not in this face

    int pixelSize_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0, scale_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<std::uint8_t> atlas_;
    std::unique_ptr<Baked> baked_;
    const class Font* font_ = nullptr;
};

class Font {
public:
    // Reads a .ttf file; nullptr with `error` set when it cannot. The file is mapped, not copied,
    // and a file that is loaded already gives the same font (until the last user lets it go).
    static std::shared_ptr<Font> load(const std::filesystem::path& file, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // Bakes the glyphs the game shows (Latin-1 and common punctuation) at `pixelSize` (4..256).
    std::unique_ptr<FontFace> bake(int pixelSize) const;
    // Bakes only `codepoints` (icons, say); anything else lays out as nothing.
    std::unique_ptr<FontFace> bake(int pixelSize, std::vector<char32_t> codepoints) const;

    // The code point of the glyph the font calls `name` (icon fonts name their glyphs: "pause",
    // "arrow-left-bold"); nullopt with `error` set when the font has no such glyph. FontIcons.cpp.
    std::optional<char32_t> icon(std::string_view name, std::string& error) const;

private:
    friend class FontFace;
    struct Info;
    Font() = default;
    void readGlyphNames() const;

    std::filesystem::path file_;
    std::unique_ptr<Info> info_;  // the file's bytes and stb_truetype's view of them
    mutable std::optional<std::vector<std::pair<std::string, char32_t>>> glyphNames_;  // sorted by name
};

struct TextLine {
    std::size_t firstGlyph = 0;  // into TextLayout::glyphs
    float left = 0;              // pixels
    float width = 0;
    float baseline = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<TextLine> lines;
    glm::vec2 size{0};  // of the text block
    // Where typing goes on: after the last character, as a line from top to bottom.
    glm::vec2 caretTop{0};
    float caretHeight = 0;
};

// Lays `text` out inside `box` (screen pixels). With `wrap`, lines break between words where the
// box is too narrow (a word wider than the box breaks between letters); '\n' always breaks. Text
// that does not fit runs out of the box rather than being cut, as the UI expects.
TextLayout layoutText(const FontFace& face, std::string_view text, const UiRect& box, TextAlignment alignment,
                      bool wrap);
// The same into `out`, reusing its storage (a layout kept from frame to frame).
void layoutText(const FontFace& face, std::string_view text, const UiRect& box, TextAlignment alignment, bool wrap,
                TextLayout& out);

}  // namespace furrow::sdl
