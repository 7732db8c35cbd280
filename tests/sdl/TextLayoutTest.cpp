// Text layout of the desktop front end: alignment, wrapping, line breaks and the caret, measured
// with the real default font (no window needed).
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace furrow;
using namespace furrow::sdl;

namespace {

// Lays out short strings with a real font and checks the geometry that comes back: lines, glyph
// quads and the caret. Before each fixture test, SetUp loads the default font and bakes one face
// at size 32; the test passes that face, a string and a box to layoutText, then compares the
// result with the box, the face's metrics or a second layout. Where the font can't be loaded, the
// fixture tests skip. The plain TEST cases, on UTF-8 decoding and on files that can't be loaded,
// need no fixture and run anyway.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::load(defaultFontFile(), error);
        // The skip also returns from SetUp, so a null font is never baked and the test body
        // doesn't run with a null face.
        if (!font) GTEST_SKIP() << error;
        face = font->bake(32);
    }
    // Starts from a huge value so that the first glyph replaces it. A layout without glyphs gives
    // 1e9 back, so use it on text that has ink.
    static glm::vec2 inkMin(const TextLayout& l) {
        glm::vec2 m(1e9f);
        for (const auto& g : l.glyphs) m = glm::min(m, g.min);
        return m;
    }
    static glm::vec2 inkMax(const TextLayout& l) {
        glm::vec2 m(-1e9f);
        for (const auto& g : l.glyphs) m = glm::max(m, g.max);
        return m;
    }
    std::shared_ptr<Font> font;
    std::unique_ptr<FontFace> face;
    // A corner and a size, not two corners: x runs from 100 to 500, y from 50 to 250, and the
    // centre is (300, 150).
    const UiRect box{{100, 50}, {400, 200}};
};

TEST_F(TextLayoutTest, BakesAnAtlasWithTheGlyphs) {
    EXPECT_GT(face->ascent(), 20);
    EXPECT_GT(face->lineHeight(), face->ascent());
    const auto& atlas = face->atlas();
    // The atlas holds one byte per pixel. A value over 200 shows that nearly solid ink was drawn,
    // not just an empty sheet allocated.
    EXPECT_TRUE(std::any_of(atlas.begin(), atlas.end(), [](std::uint8_t v) { return v > 200; }));
    GlyphQuad q;
    EXPECT_TRUE(face->quad(U'W', 0, 0, q));
    EXPECT_FALSE(face->quad(U' ', 0, 0, q)) << "a space has nothing to draw";
    EXPECT_GT(face->advance(U'W', 0), face->advance(U'i', 0));
}

// An alignment and the cell of a 3 by 3 grid in which its text should land.
struct AlignCase {
    TextAlignment alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignmentTest, PlacesTheBlockInTheBox) {
    // The word is far narrower than the 400 wide box, so it stays on one line even with wrapping
    // on. The assert below guards the reads of lines[0].
    const TextLayout l = layoutText(*face, "Harvest", box, GetParam().alignment, true);
    ASSERT_EQ(l.lines.size(), 1u);
    const float left = l.lines[0].left, right = left + l.lines[0].width;
    // y grows downwards, so the top is the baseline minus the ascent and the bottom is the
    // baseline plus a positive descent.
    const float top = l.lines[0].baseline - face->ascent(), bottom = l.lines[0].baseline + face->descent();
    // Column and row are checked apart. For Right (column 2, row 1) the right edge must be near
    // 500 and the vertical middle near 150.
    switch (GetParam().column) {
        case 0: EXPECT_NEAR(left, box.min.x, 1); break;
        case 1: EXPECT_NEAR((left + right) / 2, box.centre().x, 1); break;
        case 2: EXPECT_NEAR(right, box.max().x, 1); break;
    }
    switch (GetParam().row) {
        case 0: EXPECT_NEAR(top, box.min.y, 1); break;
        case 1: EXPECT_NEAR((top + bottom) / 2, box.centre().y, 1); break;
        case 2: EXPECT_NEAR(bottom, box.max().y, 1); break;
    }
    // Ink may stick out a little beyond the width the line is measured by, hence the slack of 3 on
    // both sides.
    EXPECT_GE(inkMin(l).x, left - 3);
    EXPECT_LE(inkMax(l).x, right + 3);
}

INSTANTIATE_TEST_SUITE_P(Table, TextAlignmentTest,
                         ::testing::Values(AlignCase{TextAlignment::TopLeft, 0, 0}, AlignCase{TextAlignment::Top, 1, 0},
                                           AlignCase{TextAlignment::TopRight, 2, 0}, AlignCase{TextAlignment::Left, 0, 1},
                                           AlignCase{TextAlignment::Centre, 1, 1}, AlignCase{TextAlignment::Right, 2, 1},
                                           AlignCase{TextAlignment::BottomLeft, 0, 2},
                                           AlignCase{TextAlignment::Bottom, 1, 2},
                                           AlignCase{TextAlignment::BottomRight, 2, 2}));

TEST_F(TextLayoutTest, WrapsBetweenWordsInsideTheBox) {
    const std::string text = "the wheat field is ready for the combine harvester";
    const TextLayout wrapped = layoutText(*face, text, box, TextAlignment::TopLeft, true);
    EXPECT_GE(wrapped.lines.size(), 3u);
    for (const auto& line : wrapped.lines) EXPECT_LE(line.width, box.size.x + 0.5f);
    EXPECT_LE(inkMax(wrapped).x, box.max().x + 2);
    // Starts at the second line, as each baseline is measured against the one before it.
    for (std::size_t i = 1; i < wrapped.lines.size(); ++i)
        EXPECT_NEAR(wrapped.lines[i].baseline - wrapped.lines[i - 1].baseline, face->lineHeight(), 1);

    const TextLayout oneLine = layoutText(*face, text, box, TextAlignment::TopLeft, false);
    EXPECT_EQ(oneLine.lines.size(), 1u);
    EXPECT_GT(oneLine.lines[0].width, box.size.x) << "without wrap the line runs out of the box";
    // The counts can match although the breaks fall at spaces, because a space makes no glyph.
    EXPECT_EQ(wrapped.glyphs.size(), oneLine.glyphs.size()) << "no letter lost in wrapping";
}

TEST_F(TextLayoutTest, BreaksAWordTooLongForTheBoxAndHonoursNewlines) {
    // The word has no space to break at, so only breaks between its letters can keep the lines
    // within 60.
    const UiRect narrow{{0, 0}, {60, 400}};
    const TextLayout l = layoutText(*face, "Supercalifragilistic", narrow, TextAlignment::TopLeft, true);
    EXPECT_GT(l.lines.size(), 2u);
    for (const auto& line : l.lines) EXPECT_LE(line.width, 60.5f);

    const TextLayout lines = layoutText(*face, "Level 1\nDone\n", box, TextAlignment::TopLeft, false);
    // Wrapping is off, so only the newlines split the text: "Level 1", "Done" and an empty line.
    EXPECT_EQ(lines.lines.size(), 3u) << "a trailing newline starts an empty last line";
}

TEST_F(TextLayoutTest, CaretFollowsTheLastCharacterTypedSpacesIncluded) {
    // Empty text still needs a caret, at the left edge of the box (x 100) and as tall as a line of
    // text would want it.
    const TextLayout empty = layoutText(*face, "", box, TextAlignment::Left, true);
    EXPECT_NEAR(empty.caretTop.x, box.min.x, 1);
    EXPECT_GT(empty.caretHeight, 20);
    const TextLayout name = layoutText(*face, "Farmer", box, TextAlignment::Left, true);
    const TextLayout spaced = layoutText(*face, "Farmer ", box, TextAlignment::Left, true);
    EXPECT_NEAR(name.caretTop.x, name.lines[0].left + name.lines[0].width, 0.5f);
    // The trailing space adds no glyph, but its advance must still move the caret.
    EXPECT_GT(spaced.caretTop.x, name.caretTop.x);
    // Seven letters, then the euro sign and 5, the dash and the tick make 11; the three spaces add
    // nothing.
    EXPECT_EQ(layoutText(*face, "Ünïcödé €5 – ✓", box, TextAlignment::Left, true).glyphs.size(), 11u)
        << "Latin-1, the euro sign, dashes and the tick have glyphs; spaces have none";
}

TEST_F(TextLayoutTest, ALayoutLaidOutAgainInPlaceMatchesAFreshOne) {
    // A kept layout is laid out again with another text: nothing of the longer text stays behind.
    TextLayout kept;
    // This overload writes into the caller's layout. The first text fills it with at least two
    // lines and many glyphs, which the short second text must replace.
    layoutText(*face, "the wheat field is ready\nfor the combine harvester", box, TextAlignment::TopLeft, true, kept);
    layoutText(*face, "02:27", box, TextAlignment::Right, false, kept);
    const TextLayout fresh = layoutText(*face, "02:27", box, TextAlignment::Right, false);
    // Equal counts are asserted first because the loop below indexes both layouts with the same i.
    ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size());
    ASSERT_EQ(kept.lines.size(), 1u);
    // No tolerance here: the same input through the same arithmetic must give the same floats.
    EXPECT_EQ(kept.lines[0].left, fresh.lines[0].left);
    EXPECT_EQ(kept.size, fresh.size);
    EXPECT_EQ(kept.caretTop, fresh.caretTop);
    for (std::size_t i = 0; i < kept.glyphs.size(); ++i) EXPECT_EQ(kept.glyphs[i].min, fresh.glyphs[i].min);
}

TEST(Utf8, BrokenSequencesReadAsReplacementCharacters) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9z"), U"a\u00E9z");
    // Three bytes that make a single character, the euro sign.
    EXPECT_EQ(decodeUtf8("\xE2\x82\xAC"), U"\u20AC");
    // C3 announces a two-byte sequence, but the string ends before the second byte.
    EXPECT_EQ(decodeUtf8("a\xC3"), U"a\uFFFD") << "cut short at the end";
    // FF can't occur in UTF-8. It costs one replacement character, and decoding goes on at the
    // next byte, so "ok" survives.
    EXPECT_EQ(decodeUtf8("\xFFok"), U"\uFFFDok");
}

TEST(FontFile, AMissingFontSaysHowToGetOne) {
    std::string error;
    EXPECT_EQ(Font::load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

TEST(FontFile, AFileThatIsNoFontIsRefusedWhateverItsSize) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("furrow_font_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Sizes 0, 3 and 4096: nothing at all, less than the four-byte tag a TrueType file starts
    // with, and plenty of bytes with the wrong content.
    for (const std::string& bytes : {std::string(), std::string("ttf"), std::string(4096, 'x')}) {
        const auto file = dir / ("bad" + std::to_string(bytes.size()) + ".ttf");
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before Font::load reads them.
        std::ofstream(file, std::ios::binary) << bytes;
        std::string error;
        EXPECT_EQ(Font::load(file, error), nullptr) << bytes.size() << " bytes";
        EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(TextLayoutTest, TheSameFileLoadedAgainIsTheSameFont) {
    std::string error;
    const std::filesystem::path file = defaultFontFile();
    // Compares pointers: the load must return the very object that SetUp got and the fixture still
    // holds.
    EXPECT_EQ(Font::load(file, error), font);
    EXPECT_EQ(Font::load(file.parent_path() / "." / file.filename(), error), font) << "another spelling of the path";
}

TEST_F(TextLayoutTest, AFaceLaysOutTheSameOnceItsAtlasIsReleased) {
    const TextLayout before = layoutText(*face, "Harvest 12", box, TextAlignment::Centre, true);
    // Only the pixels go. The glyph sizes and texture coordinates must stay in the face, since the
    // second layout is compared with the first on both.
    face->releaseAtlas();
    EXPECT_TRUE(face->atlas().empty());
    const TextLayout after = layoutText(*face, "Harvest 12", box, TextAlignment::Centre, true);
    ASSERT_EQ(after.glyphs.size(), before.glyphs.size());
    for (std::size_t i = 0; i < after.glyphs.size(); ++i) {
        EXPECT_EQ(after.glyphs[i].min, before.glyphs[i].min);
        EXPECT_EQ(after.glyphs[i].uvMax, before.glyphs[i].uvMax);
    }
}

}  // namespace
#endif
