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

}  // namespace
}  // namespace furrow::sdl
