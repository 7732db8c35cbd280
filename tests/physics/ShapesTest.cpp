// Oriented volumes: the overlap tests themselves, and colliders under rotated and scaled objects.
#include "PhysicsTestKit.h"

#include "engine/physics/Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace furrow;
using namespace furrow::testing;

namespace {

// The matrices apply to a point from right to left: scale, turn, move. The scale thus acts along
// the box's own axes, so a scale of (4, 1, 1) with a yaw of 90 degrees gives a box that is long
// along z.
glm::mat4 pose(glm::vec3 at, float yawDegrees = 0, glm::vec3 scale = glm::vec3(1)) {
    glm::mat4 m = glm::translate(glm::mat4(1), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

struct ShapeCase {
    const char* name;
    WorldShape a, b;
    bool overlaps;
};

// `size` is measured before the scale: a size of 1 with a scale of 4 along x spans -2 to 2.
WorldShape boxAt(glm::vec3 at, glm::vec3 size, float yaw = 0, glm::vec3 scale = glm::vec3(1)) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.box = makeBox(pose(at, yaw, scale), glm::vec3(0), size);
    return s;
}
WorldShape ballAt(glm::vec3 at, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.sphere = {at, radius};
    return s;
}

TEST(ShapesTest, OverlapTestsUseTheTrueVolumes) {
    // The near misses worked out: two 1 m boxes turned 45 degrees reach 0.707 each, 1.414
    // together, short of 1.45. The ball at (0.9, 0.9) is 0.566 from the box's corner at (0.5,
    // 0.5), more than its radius of 0.5. Against the face, it reaches 0.9 - 0.5 = 0.4, inside the
    // box's 0.5.
    const ShapeCase cases[] = {
        // A 2 m cube turned 45 degrees reaches 1.414 m along x, but its bounds reach the corner
        // region near (1.3, 0, 1.3) where the cube itself is not.
        {"turned cube vs box in its bounds' corner", boxAt({0, 0, 0}, glm::vec3(2), 45), boxAt({1.3f, 0, 1.3f}, glm::vec3(0.4f)), false},
        {"turned cube vs box at its tip", boxAt({0, 0, 0}, glm::vec3(2), 45), boxAt({1.5f, 0, 0}, glm::vec3(0.4f)), true},
        // A long bar turned 90 degrees lies along z: it reaches a box an unturned bar would miss.
        {"turned bar reaches along z", boxAt({0, 0, 0}, {10, 0.2f, 0.2f}, 90), boxAt({0, 0, 4.5f}, glm::vec3(0.5f)), true},
        {"turned bar no longer along x", boxAt({0, 0, 0}, {10, 0.2f, 0.2f}, 90), boxAt({4.5f, 0, 0}, glm::vec3(0.5f)), false},
        {"two turned boxes edge to edge apart", boxAt({0, 0, 0}, glm::vec3(1), 45), boxAt({1.45f, 0, 0}, glm::vec3(1), 45), false},
        {"scaled box grows", boxAt({0, 0, 0}, glm::vec3(1), 0, glm::vec3(4, 1, 1)), boxAt({1.9f, 0, 0}, glm::vec3(0.2f)), true},
        {"sphere near a box corner, inside its bounds", ballAt({0.9f, 0.9f, 0}, 0.5f), boxAt({0, 0, 0}, glm::vec3(1)), false},
        {"sphere touching a box face", ballAt({0.9f, 0, 0}, 0.5f), boxAt({0, 0, 0}, glm::vec3(1)), true},
        {"sphere centre inside a turned box", ballAt({0.2f, 0, 0.2f}, 0.1f), boxAt({0, 0, 0}, glm::vec3(1), 30), true},
        {"spheres apart", ballAt({0, 0, 0}, 1), ballAt({2.1f, 0, 0}, 1), false},
        {"spheres overlapping", ballAt({0, 0, 0}, 1), ballAt({1.9f, 0, 0}, 1), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(penetration(c.a, c.b).depth > 0, c.overlaps) << c.name;
        // Swapping also runs the mixed pairs with the box first, as the table lists them with the
        // ball first.
        EXPECT_EQ(penetration(c.b, c.a).depth > 0, c.overlaps) << c.name << " (swapped)";
    }
}

TEST(ShapesTest, PenetrationPointsFromAToBWithTheLeastDepth) {
    // The cubes overlap by 2 - 1.8 = 0.2 along x, 1.5 along y and 2 along z. The smallest wins, so
    // the normal is +x, from the first shape to the second.
    const Penetration p = penetration(boxAt({0, 0, 0}, glm::vec3(2)), boxAt({1.8f, 0.5f, 0}, glm::vec3(2)));
    EXPECT_NEAR(p.depth, 0.2f, 1e-5f);
    EXPECT_NEAR(p.normal.x, 1, 1e-5f);
    // The ball's lowest point is at 1.4 - 0.5 = 0.9, 0.1 below the box's top at 1.
    const Penetration s = penetration(ballAt({0, 1.4f, 0}, 0.5f), boxAt({0, 0, 0}, glm::vec3(2)));
    EXPECT_NEAR(s.depth, 0.1f, 1e-5f);
    EXPECT_NEAR(s.normal.y, -1, 1e-5f) << "from the sphere down into the box";
}

using OrientedColliderTest = PhysicsFixture;

TEST_F(OrientedColliderTest, RotatedAndScaledObjectsAreTestedAsTheyStand) {
    SceneObject& zone = object("Zone");
    zone.transform().setEulerAngles(glm::vec3(0, 45, 0));
    box(zone, glm::vec3(2), true);
    probe(zone, "zone");
    SceneObject& corner = object("Corner", glm::vec3(1.3f, 0, 1.3f));
    // The zone has no body, so without this one the pair would be silent by rule and the check for
    // no message would prove nothing about shapes.
    body(corner, true);
    box(corner, glm::vec3(0.4f));
    // A bar under a turned, stretched parent.
    SceneObject& arm = object("Arm", glm::vec3(0, 0, 6));
    arm.transform().setEulerAngles(glm::vec3(0, 90, 0));
    arm.transform().setLocalScale(glm::vec3(4, 1, 1));
    SceneObject& bar = object("Bar", glm::vec3(0, 0, 6), &arm);
    bar.transform().setLocalPosition(glm::vec3(0));
    body(bar, true);
    box(bar, glm::vec3(1, 0.2f, 0.2f), true);
    probe(bar, "bar");
    // The bar is 1 m long, stretched to 4 by its parent and turned onto z, so it spans z 4 to 8
    // and meets the post at 7.6 to 8. Without the stretch it would end at 6.5.
    SceneObject& post = object("Post", glm::vec3(0, 0, 7.8f));
    box(post, glm::vec3(0.4f));
    steps(2);
    const Lines lines = take();
    EXPECT_EQ(count(lines, "zone:entered:Corner"), 0) << "inside the turned zone's bounds only";
    EXPECT_EQ(count(lines, "bar:entered:Post"), 1) << "the bar reaches 2 m along z";
}

}  // namespace
