// The order a view draws in, without a window: culling by bounding sphere, opaque drawables by
// batch and near to far, transparent ones back to front.
#include "backends/sdl/DrawOrder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace furrow::sdl {
namespace {

struct Item {
    int mesh, texture;
    bool transparent, cutout;
    glm::vec3 centre;
    float radius;
    float distance = 0;
};

TEST(DrawOrderTest, CullsOutsideTheFrustumAndOrdersOpaqueByBatchThenTransparentBackToFront) {
    // Looking down -Z from the origin, 60 degrees, out to 100 m.
    const glm::mat4 viewProjection = glm::perspective(glm::radians(60.f), 1.f, 0.1f, 100.f);
    std::vector<Item> items{
        {2, 0, false, false, {0, 0, -10}, 1},   // 0
        {1, 0, false, false, {0, 0, -30}, 1},   // 1
        {1, 0, false, false, {0, 0, -5}, 1},    // 2
        {1, 0, false, false, {0, 0, 20}, 1},    // 3 behind the eye: culled
        {1, 0, false, false, {80, 0, -10}, 1},  // 4 far to the side: culled
        {3, 0, true, false, {0, 0, -8}, 1},     // 5
        {3, 0, true, false, {0, 0, -40}, 1},    // 6
        {1, 0, false, false, {0, 0, 2}, 2.5f},  // 7 behind, but its sphere reaches into view
        {3, 0, true, false, {1, 0, -20}, 1},    // 8 and 9 equally far: they keep their order
        {3, 0, true, false, {-1, 0, -20}, 1},   // 9
    };
    std::vector<std::uint32_t> order;
    int culled = 0;
    const std::size_t opaque = cullAndOrder(items, frustumPlanes(viewProjection), glm::vec3(0), order, culled);
    EXPECT_EQ(culled, 2);
    EXPECT_EQ(opaque, 4u);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{7, 2, 1, 0, 6, 8, 9, 5}));
}

// A caster outside the view still casts when its shadow falls into it; one whose shadow falls
// elsewhere is left out of the shadow map.
TEST(DrawOrderTest, ACasterCountsWhenItsShadowCanFallIntoTheView) {
    // From 5 m up, looking down -Z and a little down, 60 degrees, out to 100 m.
    const glm::vec3 eye(0, 5, 0);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(0, 0, -20), glm::vec3(0, 1, 0));
    const auto planes = frustumPlanes(glm::perspective(glm::radians(60.f), 1.f, 0.1f, 100.f) * view);
    const glm::vec3 towardsView = glm::normalize(glm::vec3(0, -1, -1));  // shadows fall towards -Z
    struct Case {
        glm::vec3 centre;
        glm::vec3 sun;
        bool casts;
        const char* what;
    };
    for (const Case& c : {
             Case{{0, 1, -15}, towardsView, true, "in view"},
             Case{{0, 8, 2}, towardsView, true, "tall behind the eye, its shadow reaching ahead"},
             Case{{0, 1, 6}, towardsView, false, "low behind the eye, its shadow short of the view"},
             Case{{0, 8, 2}, glm::normalize(glm::vec3(0, -1, 1)), false, "behind the eye, its shadow falling further back"},
             Case{{-40, 1, -15}, glm::normalize(glm::vec3(-1, -1, 0)), false, "off to the side, shadow away"},
             Case{{-40, 20, -15}, glm::normalize(glm::vec3(1, -0.5f, 0)), true, "off to the side, a long shadow into view"},
             Case{{0, 1, 6}, glm::normalize(glm::vec3(0, -0.01f, 1)), true, "a sun at the horizon keeps everything"},
         })
        EXPECT_EQ(shadowReachesView(planes, c.centre, 1, c.sun, 0), c.casts) << c.what;
}

}  // namespace
}  // namespace furrow::sdl
