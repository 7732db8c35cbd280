/*
 * Turns a TrueType file into glyph quads in three stages: Font::load opens and checks the bytes,
 * Font::bake packs glyph bitmaps into one atlas for a pixel size, and layoutText places them in a
 * rectangle. The packed glyph table ties the stages together: bake fills it in the order slot()
 * computes, and advance() and quad() look glyphs up through slot(). A face points back at its font
 * for kerning, so the font has to outlive its faces. Loaded fonts are shared through a
 * mutex-guarded table, while layout keeps its working buffers per thread.
 */
#include "backends/sdl/FontInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#define FURROW_MAP_FONTS 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace furrow::sdl {

namespace {

// Beyond ASCII and Latin-1: the punctuation, symbols and arrows texts tend to use.
constexpr int extraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                   0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x2715};
// The standard set's slots run ASCII 0..94, Latin-1 95..190, then the extras 191..206, 207 in all.
// bake() and slot() both build on this order, so they must change together.
constexpr int asciiCount = 126 - 32 + 1;
constexpr int latinCount = 255 - 160 + 1;
constexpr int extraCount = static_cast<int>(std::size(extraCodepoints));
constexpr int glyphCount = asciiCount + latinCount + extraCount;

}  // namespace

std::filesystem::path defaultFontFile() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("FURROW_FONT"); env && *env) return env;
#ifdef FURROW_DEFAULT_FONT
    return FURROW_DEFAULT_FONT;
#else
    return "DejaVuSans.ttf";
#endif
}

std::filesystem::path iconFontFile() {
    if (const char* env = std::getenv("FURROW_ICON_FONT"); env && *env) return env;
#ifdef FURROW_ICON_FONT
    return FURROW_ICON_FONT;
#else
    return "materialdesignicons-webfont.ttf";
#endif
}

namespace {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. E2 82
// AC, for example, starts as 2, becomes 0x82 and ends as 0x20AC.
void decodeUtf8Into(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A stray continuation byte, or a sequence the text ends in the middle of, costs one
        // U+FFFD and one byte.
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Step over the lead byte alone: the byte that broke the sequence may itself start a
            // valid character.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    decodeUtf8Into(s, out);
    return out;
}

// ---------------------------------------------------------------- font and faces

struct FontFace::Baked {
    // Indexed by slot(): the standard order, or the order of `only` when that is not empty.
    std::vector<stbtt_packedchar> chars;
    std::vector<char32_t> only;  // sorted; empty: the standard set
};

// Defined here, where Info and Baked are complete types, because the unique_ptr members need that
// to delete them.
Font::~Font() = default;
FontFace::~FontFace() = default;

FontFileBytes::~FontFileBytes() {
#ifdef FURROW_MAP_FONTS
    if (mapping_) munmap(mapping_, size_);
#endif
}

bool FontFileBytes::open(const std::filesystem::path& file) {
#ifdef FURROW_MAP_FONTS
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        size_ = static_cast<std::size_t>(st.st_size);
        // The mapping stays valid after the descriptor is closed. If it fails, mapping_ stays null
        // and the stream copy further down takes over, setting size_ anew.
        void* m = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) mapping_ = m;
    }
    ::close(fd);
    if (mapping_) {
        data_ = static_cast<const std::uint8_t*>(mapping_);
        return true;
    }
#endif
    // No mapping (the browser's file system, an empty file): a copy.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // An empty file still opens successfully, with zero bytes; Font::load turns it down by its
    // size.
    copy_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    data_ = copy_.data();
    size_ = copy_.size();
    return true;
}

std::shared_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
    // The fonts in use by file, so that a second name for the same file shares its font.
    static std::mutex mutex;
    // Weak pointers, so the table itself keeps no font alive.
    static std::map<std::filesystem::path, std::weak_ptr<Font>> loaded;
    std::error_code ec;
    // Resolves links and dots, so different spellings of one path meet in the same entry. If that
    // fails, the path as given is the key.
    std::filesystem::path key = std::filesystem::weakly_canonical(file, ec);
    if (ec) key = file;
    // Held until the font is loaded, so two threads asking for the same file cannot both load it.
    const std::lock_guard lock(mutex);
    std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = loaded.find(key); it != loaded.end())
        if (std::shared_ptr<Font> font = it->second.lock()) return font;

    std::shared_ptr<Font> font(new Font);
    font->file_ = file;
    font->info_ = std::make_unique<Info>();
    if (!font->info_->file.open(file)) {
        error = "cannot open the font " + file.string() + ": install fonts-dejavu-core or set FURROW_FONT to a .ttf file";
        return nullptr;
    }
    const std::span<const std::uint8_t> data = font->info_->file.bytes();
    // stb_truetype takes no length and reads the header unchecked, so data shorter than the
    // 12-byte header must not reach it.
    const int offset = data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    // stbtt_InitFont keeps the data pointer rather than copying, which is why Info holds the bytes
    // next to the stbtt view.
    if (offset < 0 || !stbtt_InitFont(&font->info_->info, data.data(), offset)) {
        error = "the font " + file.string() + " is not a TrueType font";
        return nullptr;
    }
    // Recorded only after success, so a failed file is tried again on the next call.
    loaded[key] = font;
    return font;
}

std::unique_ptr<FontFace> Font::bake(int pixelSize) const { return bake(pixelSize, {}); }

std::unique_ptr<FontFace> Font::bake(int pixelSize, std::vector<char32_t> only) const {
    // Sorted for the binary search in slot(), and without duplicates so that each code point has
    // exactly one slot.
    std::sort(only.begin(), only.end());
    only.erase(std::unique(only.begin(), only.end()), only.end());
    pixelSize = std::clamp(pixelSize, 4, 256);
    std::unique_ptr<FontFace> face(new FontFace);
    face->font_ = this;
    face->pixelSize_ = pixelSize;
    face->baked_ = std::make_unique<FontFace::Baked>();
    face->baked_->only = only;
    face->baked_->chars.resize(only.empty() ? glyphCount : only.size());
    // Scales by the em square, as STBTT_POINT_SIZE does for the packed glyphs below, so metrics
    // and kerning match the bitmaps.
    face->scale_ = stbtt_ScaleForMappingEmToPixels(&info_->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->info, &ascent, &descent, &gap);
    face->ascent_ = static_cast<float>(ascent) * face->scale_;
    // stb_truetype gives the descent as a negative number; the face stores it as a positive
    // distance.
    face->descent_ = static_cast<float>(-descent) * face->scale_;
    face->lineHeight_ = static_cast<float>(ascent - descent + gap) * face->scale_;

    // Small sizes get double horizontal resolution, which keeps glyphs placed between whole pixels
    // smoother.
    const unsigned oversample = pixelSize < 24 ? 2 : 1;
    auto* chars = face->baked_->chars.data();
    std::vector<int> extras(std::begin(extraCodepoints), std::end(extraCodepoints));
    if (!only.empty()) extras.assign(only.begin(), only.end());
    // The smallest atlas every glyph fits in: power-of-two sides, as wide as high or twice as
    // wide (before the horizontal oversampling), by growing area.
    for (int h = 64; h <= 4096; h *= 2)
        for (int across : {1, 2}) {
            // At 16 pixels the attempts go 128x64, 256x64, 256x128, 512x128 and so on, each with
            // twice the area of the last.
            const int w = h * across * static_cast<int>(oversample), area = w * h;
            if (w > 8192) continue;
            // Also wipes whatever a smaller, failed attempt drew.
            face->atlas_.assign(static_cast<std::size_t>(area), 0);
            stbtt_pack_context pack;
            if (!stbtt_PackBegin(&pack, face->atlas_.data(), w, h, 0, 1, nullptr)) break;
            stbtt_PackSetOversampling(&pack, oversample, 1);
            stbtt_pack_range ranges[3] = {};
            int rangeCount = 3;
            ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
            ranges[0].first_unicode_codepoint_in_range = 32;
            ranges[0].num_chars = asciiCount;
            ranges[0].chardata_for_range = chars;
            ranges[1].font_size = ranges[0].font_size;
            ranges[1].first_unicode_codepoint_in_range = 160;
            ranges[1].num_chars = latinCount;
            ranges[1].chardata_for_range = chars + asciiCount;
            ranges[2].font_size = ranges[0].font_size;
            ranges[2].array_of_unicode_codepoints = extras.data();
            ranges[2].num_chars = extraCount;
            ranges[2].chardata_for_range = chars + asciiCount + latinCount;
            // A custom set replaces the three ranges with one, in the sorted order of `only`, so
            // table entry i belongs to only[i].
            if (!only.empty()) {
                ranges[0].first_unicode_codepoint_in_range = 0;
                ranges[0].array_of_unicode_codepoints = extras.data();
                ranges[0].num_chars = static_cast<int>(extras.size());
                ranges[0].chardata_for_range = chars;
                rangeCount = 1;
            }
            // Zero when even one glyph found no room; the next larger atlas then starts over.
            const int ok = stbtt_PackFontRanges(&pack, info_->file.bytes().data(), 0, ranges, rangeCount);
            stbtt_PackEnd(&pack);
            if (ok) {
                face->atlasWidth_ = w;
                face->atlasHeight_ = h;
                return face;
            }
        }
    face->atlas_.assign(1, 0);  // nothing fitted: a face that draws nothing but still lays out
    face->atlasWidth_ = face->atlasHeight_ = 1;
    // Failed attempts may have left rectangles of a discarded atlas in the table. Zeroed entries
    // have no area, so quad() returns false for them, and their advance is 0.
    std::fill(face->baked_->chars.begin(), face->baked_->chars.end(), stbtt_packedchar{});
    return face;
}

// Maps a code point to its table index. In the standard set U+00E9 (233) gives 95 + 233 - 160 =
// 168, and U+2014, the second extra, gives 95 + 96 + 1 = 192. Only a custom set can answer -1.
int FontFace::slot(char32_t c) const {
    if (const auto& only = baked_->only; !only.empty()) {
        const auto it = std::lower_bound(only.begin(), only.end(), c);
        return it != only.end() && *it == c ? static_cast<int>(it - only.begin()) : -1;
    }
    if (c >= 32 && c <= 126) return static_cast<int>(c) - 32;
    if (c >= 160 && c <= 255) return asciiCount + static_cast<int>(c) - 160;
    for (int i = 0; i < extraCount; ++i)
        if (static_cast<char32_t>(extraCodepoints[i]) == c) return asciiCount + latinCount + i;
    return '?' - 32;  // what the font cannot show reads as a question mark
}

float FontFace::advance(char32_t c, char32_t next) const {
    const int i = slot(c);
    if (i < 0) return 0;
    // xadvance is already in pixels, while the kerning comes in font units and needs scale_.
    float a = baked_->chars[static_cast<std::size_t>(i)].xadvance;
    if (next)
        a += static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info_->info, static_cast<int>(c),
                                                              static_cast<int>(next))) * scale_;
    return a;
}

bool FontFace::quad(char32_t c, float x, float baseline, GlyphQuad& out) const {
    const int i = slot(c);
    if (i < 0) return false;
    const stbtt_packedchar& pc = baked_->chars[static_cast<std::size_t>(i)];
    if (pc.x1 <= pc.x0 || pc.y1 <= pc.y0) return false;
    stbtt_aligned_quad q;
    float px = x, py = baseline;
    // This moves px and py along by the plain advance. They are dropped because the caller moves
    // the pen with advance(), which includes kerning.
    stbtt_GetPackedQuad(baked_->chars.data(), atlasWidth_, atlasHeight_, i, &px, &py, &q, 0);
    out.min = {q.x0, q.y0};
    out.max = {q.x1, q.y1};
    out.uvMin = {q.s0, q.t0};
    out.uvMax = {q.s1, q.t1};
    return true;
}

// ---------------------------------------------------------------- layout

TextLayout layoutText(const FontFace& face, std::string_view text, const UiRect& box, TextAlignment alignment,
                      bool wrap) {
    TextLayout out;
    layoutText(face, text, box, alignment, wrap, out);
    return out;
}

void layoutText(const FontFace& face, std::string_view text, const UiRect& box, TextAlignment alignment, bool wrap,
                TextLayout& out) {
    // Working buffers kept between calls (per thread), so laying out allocates only to grow them.
    thread_local std::u32string cp;
    decodeUtf8Into(text, cp);
    const float maxWidth = std::max(box.size.x, 0.f);
    // The last character before `end` gets no successor, so nothing is kerned across a line break.
    auto adv = [&](std::size_t i, std::size_t end) { return face.advance(cp[i], i + 1 < end ? cp[i + 1] : 0); };

    // Lines as ranges of code points.
    struct Range {
        std::size_t begin, end;
    };
    thread_local std::vector<Range> ranges;
    ranges.clear();
    std::size_t p0 = 0;
    // One round per '\n'-separated paragraph. Each adds at least one range, so empty text gives
    // one empty line and "a\n" gives two, leaving the caret a line to stand on.
    while (true) {
        std::size_t p1 = cp.find(U'\n', p0);
        if (p1 == std::u32string::npos) p1 = cp.size();
        std::size_t start = p0;
        while (true) {
            if (!wrap) {
                ranges.push_back({start, p1});
                break;
            }
            float w = 0;
            // With letters and spaces 10 wide and a box of 35, "ab cd" overflows at 'c' (40). The
            // last space is at 2, so the lines become [0,2) and [3,5).
            std::size_t lastSpace = std::u32string::npos, i = start;
            for (; i < p1; ++i) {
                const float a = adv(i, p1);
                // Spaces never push a line over; a line takes at least one letter.
                if (cp[i] != U' ' && w + a > maxWidth && i > start) break;
                if (cp[i] == U' ') lastSpace = i;
                w += a;
            }
            if (i == p1) {
                ranges.push_back({start, p1});
                break;
            }
            // A space at the very start is no place to break, as it would leave an empty line.
            if (lastSpace != std::u32string::npos && lastSpace > start) {
                ranges.push_back({start, lastSpace});
                start = lastSpace + 1;
            } else {
                // The loop above passes at least one character before it breaks, so i > start and
                // each round makes progress.
                ranges.push_back({start, i});
                start = i;
            }
            while (start < p1 && cp[start] == U' ') ++start;
            // Only spaces were left, and they do not earn a line of their own.
            if (start >= p1) break;
        }
        if (p1 >= cp.size()) break;
        p0 = p1 + 1;
    }

    out.glyphs.clear();
    out.lines.clear();
    const auto n = static_cast<float>(ranges.size());
    // Baselines lie lineHeight apart, with one ascent above the first and one descent below the
    // last. Three lines with height 18, ascent 12 and descent 4 take 2 * 18 + 16 = 52.
    const float blockHeight = (n - 1) * face.lineHeight() + face.ascent() + face.descent();
    float top = box.min.y;
    switch (alignment) {
        case TextAlignment::Left: case TextAlignment::Centre: case TextAlignment::Right:
            // A block taller than the box makes this offset negative, so it sticks out equally
            // above and below.
            top = box.min.y + (box.size.y - blockHeight) * 0.5f;
            break;
        case TextAlignment::BottomLeft: case TextAlignment::Bottom: case TextAlignment::BottomRight:
            top = box.max().y - blockHeight;
            break;
        default: break;
    }
    // Relies on TextAlignment listing its values in rows of three, each as left, centre, right.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right

    float widest = 0;
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        const Range r = ranges[li];
        // Trailing spaces do not count towards the width, so they cannot shift centred or
        // right-aligned text.
        std::size_t visibleEnd = r.end;
        while (visibleEnd > r.begin && cp[visibleEnd - 1] == U' ') --visibleEnd;
        float width = 0;
        for (std::size_t i = r.begin; i < visibleEnd; ++i) width += adv(i, visibleEnd);
        float left = box.min.x;
        if (column == 1) left = box.min.x + (box.size.x - width) * 0.5f;
        else if (column == 2) left = box.max().x - width;
        // Line starts and baselines sit on whole pixels, which keeps text from blurring or
        // shimmering as its box moves.
        left = std::round(left);
        const float baseline = std::round(top + face.ascent() + static_cast<float>(li) * face.lineHeight());

        // Taken before the line's quads are added. Characters without a quad are skipped, so this
        // index counts glyphs, not characters.
        TextLine line{out.glyphs.size(), left, width, baseline};
        float x = left;
        // Runs to r.end rather than visibleEnd, so the pen also passes trailing spaces and the
        // caret moves when one is typed.
        for (std::size_t i = r.begin; i < r.end; ++i) {
            GlyphQuad q;
            if (face.quad(cp[i], x, baseline, q)) out.glyphs.push_back(q);
            x += adv(i, r.end);
        }
        out.lines.push_back(line);
        widest = std::max(widest, width);
        // x is now the pen position after the last line's final character.
        if (li + 1 == ranges.size()) {
            out.caretTop = {x, baseline - face.ascent()};
            out.caretHeight = face.ascent() + face.descent();
        }
    }
    out.size = {widest, blockHeight};
}

}  // namespace furrow::sdl
