// Screenshots as PNG files, and the picture checks the window tests rely on.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/PngFile.h"
#include "backends/sdl/Textures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace furrow::sdl;

namespace {

// Checks that a picture survives saving and loading, that rows flip, that failures come back as
// text, and that brightnessDeviation and distinctColours tell a flat picture from a varied one.
// Most tests feed on gradient, where red grows with the column and green with the row, so swapped,
// shifted or lost pixels change the bytes. It divides by w - 1 and h - 1, so both sides must be at
// least 2. The last test judges pictures from proceduralTexture instead.
Pixels gradient(int w, int h) {
    Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* px = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            px[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            px[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            px[2] = 40;
            px[3] = 255;
        }
    return p;
}

TEST(PngFile, WritesWhatReadsBackTheSame) {
    const auto dir = std::filesystem::temp_directory_path() / "furrow-png-test";
    // Leftovers of a broken-off run would hide whether savePng makes the nested folder itself.
    std::filesystem::remove_all(dir);
    const Pixels original = gradient(37, 21);
    const auto file = dir / "nested" / "shot.png";
    ASSERT_EQ(savePng(file, original), "") << "the folder is made when missing";
    std::string error;
    const auto back = loadPicture(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 21);
    EXPECT_EQ(back->rgba, original.rgba);
    std::filesystem::remove_all(dir);
}

TEST(PngFile, FlippingRowsTurnsGlRowsIntoFileRows) {
    Pixels p = gradient(4, 3);
    const std::vector<std::uint8_t> before = p.rgba;
    p.flipRows();
    // Three rows flipped put old row 2 on top: its green is 2 * 255 / 2 = 255, where row 0 had 0.
    EXPECT_EQ(p.at(1, 0)[1], before[(2 * 4 + 1) * 4 + 1]);
    p.flipRows();
    EXPECT_EQ(p.rgba, before);
}

TEST(PngFile, ErrorsNameTheFile) {
    std::string error;
    EXPECT_FALSE(loadPicture("/nonexistent/picture.png", error));
    EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos) << error;
    // No folder can be made under /proc, so the save fails whoever runs the test.
    EXPECT_NE(savePng("/proc/furrow/shot.png", gradient(2, 2)).find("/proc/furrow"), std::string::npos);
    EXPECT_NE(savePng("shot.png", Pixels{}), "");
}

TEST(PngFile, UniformPicturesHaveNoDeviation) {
    Pixels flat = gradient(16, 16);
    for (std::size_t i = 0; i < flat.rgba.size(); ++i) flat.rgba[i] = i % 4 == 3 ? 255 : 90;
    EXPECT_EQ(brightnessDeviation(flat), 0);
    EXPECT_EQ(distinctColours(flat), 1u);
    EXPECT_GT(brightnessDeviation(gradient(16, 16)), 20);
    // 255 / 15 is 17, so 16 separate reds meet 16 separate greens: 256 colours, one for each
    // pixel.
    EXPECT_EQ(distinctColours(gradient(16, 16)), 256u);
}

TEST(ProceduralTextures, NamesGetTheirOwnLookAndTileSeamlessly) {
    const Pixels soil = proceduralTexture("soil_ploughed", 64), grass = proceduralTexture("grass", 64);
    auto mean = [](const Pixels& p, int channel) {
        double sum = 0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < p.rgba.size(); i += 4) sum += p.rgba[i];
        return sum / (p.rgba.size() / 4);
    };
    EXPECT_GT(mean(soil, 0), mean(soil, 2)) << "soil is brown";
    EXPECT_GT(mean(grass, 1), mean(grass, 0)) << "grass is green";
    EXPECT_GT(brightnessDeviation(soil), 3) << "a pattern, not a flat colour";
    // The left and right columns meet like neighbours: no seam when the texture repeats.
    const Pixels grain = proceduralTexture("anything", 64);
    double seam = 0, inside = 0;
    for (int y = 0; y < 64; ++y) {
        seam += std::abs(grain.at(63, y)[0] - grain.at(0, y)[0]);
        inside += std::abs(grain.at(31, y)[0] - grain.at(32, y)[0]);
    }
    // The slack of 4 levels a row keeps the limit at 256 even if columns 31 and 32 happen to be
    // equal.
    EXPECT_LT(seam, inside * 2 + 64 * 4);
}

}  // namespace
#endif
