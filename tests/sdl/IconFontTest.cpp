// Icons by name from the icon font (no window needed): names map to the glyphs the font's own
// glyph names give, an unknown name is a clear error, and a face baked for a few icons draws them.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/Font.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

using namespace furrow::sdl;

namespace {

class IconFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::load(iconFontFile(), error);
        if (!font) GTEST_SKIP() << error << " (install fonts-materialdesignicons-webfont)";
    }
    std::shared_ptr<Font> font;
};

TEST_F(IconFontTest, KnownNamesMapToTheirGlyphs) {
    // The code points the package's own stylesheet gives these names.
    const std::pair<const char*, char32_t> known[] = {
        {"pause", 0xF3E4}, {"arrow-left-bold", 0xF04E}, {"arrow-right-bold", 0xF055}, {"rocket", 0xF463},
        {"speedometer", 0xF4C5}, {"key-variant", 0xF30B}, {"camera-switch", 0xF108}, {"access-point", 0xF002}};
    for (const auto& [name, code] : known) {
        std::string error;
        const auto c = font->icon(name, error);
        ASSERT_TRUE(c) << name << ": " << error;
        EXPECT_EQ(static_cast<std::uint32_t>(*c), static_cast<std::uint32_t>(code)) << name;
    }
}

TEST_F(IconFontTest, AnUnknownNameIsAClearError) {
    for (const char* name : {"no-such-icon", "", "PAUSE", "paus"}) {
        std::string error;
        EXPECT_FALSE(font->icon(name, error)) << name;
        EXPECT_NE(error.find("has no icon \"" + std::string(name) + "\""), std::string::npos) << error;
    }
}

TEST_F(IconFontTest, AFaceOfAFewIconsDrawsThemAndNothingElse) {
    std::string error;
    const char32_t pause = *font->icon("pause", error), rocket = *font->icon("rocket", error);
    const auto face = font->bake(64, {rocket, pause, rocket});
    GlyphQuad q;
    ASSERT_TRUE(face->quad(pause, 0, 0, q));
    EXPECT_GT(q.max.x - q.min.x, 20) << "about the size asked for";
    EXPECT_TRUE(face->quad(rocket, 0, 0, q));
    EXPECT_FALSE(face->quad(U'A', 0, 0, q)) << "only the icons asked for are in the face";
    EXPECT_EQ(face->advance(U'A', 0), 0);
    const auto& atlas = face->atlas();
    EXPECT_TRUE(std::any_of(atlas.begin(), atlas.end(), [](std::uint8_t v) { return v > 200; }));
}

// A misspelt icon name would only show its words: every name the scenes and prefabs use is one
// the font has.
TEST_F(IconFontTest, EveryIconTheScenesNameIsInTheFont) {
    std::set<std::string> names;
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (auto it = j.find("icon"); it != j.end() && it->is_string() && !it->get<std::string>().empty())
                names.insert(it->get<std::string>());
            for (const auto& [key, value] : j.items()) collect(value);
        } else if (j.is_array()) {
            for (const auto& value : j) collect(value);
        }
    };
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FURROW_ASSETS) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            collect(nlohmann::json::parse(in, nullptr, true, true));  // scene files carry comments
        }
    EXPECT_GE(names.size(), 20u) << "the HUD and the menus name their icons";
    for (const auto& name : names) {
        std::string error;
        EXPECT_TRUE(font->icon(name, error)) << error;
    }
}

TEST(IconFontNames, AFontThatNamesNoIconsSaysSo) {
    std::string error;
    const auto text = Font::load(defaultFontFile(), error);
    if (!text) GTEST_SKIP() << error;
    EXPECT_FALSE(text->icon("pause", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

#endif
