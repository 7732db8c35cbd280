// The mini-map picture's area, camera and refresh rule, without a window.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/MiniMapPicture.h"

#include <gtest/gtest.h>

using namespace furrow::sdl;

namespace {

TEST(MiniMapArea, CoversTheLevelPaddedAndSnappedButNotTheEndlessGround) {
    MapAreaBuilder b;
    EXPECT_TRUE(b.finish(10).empty()) << "nothing to show";
    b.add({600, 0, 0}, 5000);  // the ground plane
    const MapArea groundOnly = b.finish(0);
    EXPECT_GE(groundOnly.side, MapAreaBuilder::largest) << "only ground: a square of it around its middle";
    EXPECT_LE(groundOnly.side, MapAreaBuilder::largest + 2 * MapAreaBuilder::grid);
    EXPECT_NEAR(groundOnly.centre().x, 600, MapAreaBuilder::grid);
    EXPECT_NEAR(groundOnly.centre().y, 0, MapAreaBuilder::grid);

    b.add({40, 3, 25}, 10);   // a building
    b.add({-30, 0, -50}, 5);  // a field
    const MapArea a = b.finish(20);
    // x: -35..50 padded to -55..70, z: -55..35 padded to -75..55; snapped outwards to 16 m.
    EXPECT_EQ(a.min, glm::vec2(-64, -80));
    EXPECT_EQ(a.side, 144.f) << "x: -64..80, z: -80..64";
    EXPECT_EQ(a.toPicture({-64, -80}), glm::vec2(0, 0));
    EXPECT_EQ(a.toPicture({8, -8}), glm::vec2(0.5f, 0.5f));

    MapAreaBuilder wide;
    wide.add({0, 0, 0}, 100);
    wide.add({3000, 0, 0}, 100);
    const MapArea capped = wide.finish(0, 1200);
    EXPECT_EQ(capped.side, 1200.f) << "a level too wide keeps the picture's size";
    EXPECT_NEAR(capped.centre().x, 1500.f, MapAreaBuilder::grid);
}

TEST(MiniMapArea, PictureCameraLooksStraightDownWithXRightAndZUp) {
    const MapArea area{{-64, -80}, 144};
    const PictureCamera cam = pictureCamera(area, 50, -10);
    const glm::mat4 vp = cam.projection * cam.view;
    auto clip = [&](glm::vec3 p) { const glm::vec4 c = vp * glm::vec4(p, 1); return glm::vec3(c) / c.w; };
    EXPECT_NEAR(clip({-64, 0, -80}).x, -1, 1e-5f);
    EXPECT_NEAR(clip({-64, 0, -80}).y, -1, 1e-5f);
    EXPECT_NEAR(clip({80, 0, 64}).x, 1, 1e-5f);
    EXPECT_NEAR(clip({80, 0, 64}).y, 1, 1e-5f);
    EXPECT_LT(clip({0, 40, 0}).z, clip({0, 0, 0}).z) << "higher is nearer the eye";
    EXPECT_GT(clip({0, 49, 0}).z, -1);
    EXPECT_LT(clip({0, -9, 0}).z, 1);
    // The same handedness as the scene's cameras, so front faces stay clockwise.
    EXPECT_LT(glm::determinant(glm::mat3(cam.view)), 0);

    // Seen through itself, the picture's corners are the picture's corners.
    const auto c = viewCorners(vp, area);
    EXPECT_NEAR(c[0].x, 0, 1e-5f);
    EXPECT_NEAR(c[0].y, 0, 1e-5f);
    EXPECT_NEAR(c[2].x, 1, 1e-5f);
    EXPECT_NEAR(c[2].y, 1, 1e-5f);
    EXPECT_NEAR(c[3].x, 0, 1e-5f);
    EXPECT_NEAR(c[3].y, 1, 1e-5f);
}

TEST(MiniMapRefresh, DrawsANewLevelAtOnceAndChangesAtMostOnceAnInterval) {
    MiniMapRefresh r(2.0);
    const MapArea level{{0, 0}, 160}, other{{600, 0}, 160};
    EXPECT_FALSE(r.due({}, 1, 0)) << "no area, no picture";
    struct Step {
        double now;
        const MapArea* area;
        std::uint64_t signature;
        bool due;
    };
    const Step steps[] = {
        {0.0, &level, 1, true},   // the level has loaded
        {0.5, &level, 1, false},  // nothing changed
        {1.0, &level, 2, false},  // a field changed, but the last picture is recent
        {1.9, &level, 2, false},
        {2.0, &level, 2, true},   // the interval has passed
        {2.5, &level, 3, false},
        {2.6, &other, 3, true},   // another level: at once
        {9.0, &other, 3, false},
    };
    for (const Step& s : steps) {
        const bool due = r.due(*s.area, s.signature, s.now);
        EXPECT_EQ(due, s.due) << "at " << s.now;
        if (due) r.drawn(*s.area, s.signature, s.now);
    }
    EXPECT_EQ(r.redraws(), 3);

    EXPECT_TRUE(r.shouldCheck(9.0 + MiniMapRefresh::checkEvery));
    EXPECT_FALSE(r.shouldCheck(9.0 + MiniMapRefresh::checkEvery / 2)) << "the scene is not walked every frame";
    r.reset();
    EXPECT_TRUE(r.due(other, 3, 9.1)) << "after the mini-map was gone, the next one is drawn at once";
}

}  // namespace
#endif
