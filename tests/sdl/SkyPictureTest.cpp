// Where the sky picture redraws the sun sharp: the square round the sun's place on the screen.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/SkyPicture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

using namespace furrow::sdl;

namespace {

TEST(SkyPicture, IsAQuarterOfTheViewEachWayRoundedUp) {
    EXPECT_EQ(SkyPicture::sizeFor({1280, 720}), glm::ivec2(320, 180));
    EXPECT_EQ(SkyPicture::sizeFor({1281, 3}), glm::ivec2(321, 1));
    EXPECT_EQ(SkyPicture::sizeFor({0, 0}), glm::ivec2(1, 1));
}

TEST(SkyPicture, SunSquareFollowsTheSunAndIsClippedToTheView) {
    const glm::ivec4 viewport(100, 50, 1280, 720);
    const glm::mat4 projection = glm::perspective(glm::radians(60.f), 1280.f / 720.f, 0.3f, 1000.f);
    const glm::mat4 view = glm::lookAt(glm::vec3(5, 2, 7), glm::vec3(5, 2, 6), glm::vec3(0, 1, 0));  // looks along -z
    const glm::mat4 vp = projection * view;
    const float radius = 0.03f;
    // Half a side: the tangent over the tangent of half the vertical field, times half the height.
    const float half = std::tan(radius) / std::tan(glm::radians(30.f)) * 360.f + 4;

    const auto ahead = SkyPicture::squareAround(vp, projection, {0, 0, -1}, radius, 4, viewport);
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->x + ahead->z / 2.f, 100 + 640, 1.f) << "centred on the view's middle";
    EXPECT_NEAR(ahead->y + ahead->w / 2.f, 50 + 360, 1.f);
    EXPECT_NEAR(ahead->z, 2 * half, 2.f);
    EXPECT_EQ(ahead->z, ahead->w);

    EXPECT_FALSE(SkyPicture::squareAround(vp, projection, {0, 0, 1}, radius, 4, viewport)) << "behind the eye";
    EXPECT_FALSE(SkyPicture::squareAround(vp, projection, {1, 0, -0.2f}, radius, 4, viewport)) << "off to the side";

    // Up at the top edge of the view: the square keeps the part inside.
    const auto edge = SkyPicture::squareAround(vp, projection, {0, std::tan(glm::radians(30.f)), -1}, radius, 4, viewport);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->y + edge->w, 50 + 720);
    EXPECT_NEAR(edge->w, half, 2.f);
}

}  // namespace
#endif
