// The on-screen steering wheel turned by a finger dragged around its centre.
#include "../ui/UiFixture.h"

#include "engine/ui/Image.h"
#include "sdk/vehicle/SteeringWheelControl.h"

namespace furrow::testing {
namespace {

// Turns a wheel widget by sending pointer events around its centre and comparing its angle with
// the sweep. The finger starts at the top; y grows downwards, so (1, 0) is 90 degrees clockwise
// and (0, 1) is 180.
class SteeringWheelDragTest : public UiFixture {
protected:
    SteeringWheelDragTest() {
        SceneObject& root = canvas();
        // A 200-unit wheel centred at (300, 300).
        wheel = &widget<Image>(root, "Wheel", {{200, 200}, {200, 200}}).object().add<sdk::SteeringWheelControl>();
    }
    // Drags from the wheel's top through `points` (directions from the centre, 80 units out).
    float dragThrough(std::initializer_list<glm::vec2> directions) {
        const glm::vec2 centre{300, 300};
        events.pressAt(centre + glm::vec2(0, -80));
        frame();
        for (glm::vec2 d : directions) {
            events.pointerMove(0, centre + 80.f * d);
            frame();
        }
        // Read with the finger still down, since a released wheel turns back to the middle.
        return wheel->angle;
    }
    sdk::SteeringWheelControl* wheel = nullptr;
};

TEST_F(SteeringWheelDragTest, TheWheelTurnsByTheAngleTheFingerSweepsAroundItsCentre) {
    struct Case {
        const char* what;
        std::initializer_list<glm::vec2> path;
        float angle;
    };
    // Half the square root of two, so the diagonal directions have unit length like the others.
    const float k = 0.70710678f;
    // The fourth path sweeps to 405 degrees but must stay at 270.
    const Case cases[] = {
        {"a quarter clockwise: right", {{k, -k}, {1, 0}}, 90},
        {"a quarter anticlockwise: left", {{-k, -k}, {-1, 0}}, -90},
        {"past the bottom, no jump where the angle wraps", {{1, 0}, {k, k}, {0, 1}, {-k, k}, {-1, 0}}, 270},
        {"on round, held at the lock", {{1, 0}, {0, 1}, {-1, 0}, {-k, -k}, {0, -1}, {k, -k}}, 270},
        {"there and back", {{1, 0}, {k, -k}}, 45},
    };
    for (const Case& c : cases) {
        // Each drag adds to the angle the wheel already has, so every case starts from the middle.
        wheel->setValue(0);
        EXPECT_NEAR(dragThrough(c.path), c.angle, 0.5f) << c.what;
        events.releaseAt({300, 300});
        frame();
    }
}

}  // namespace
}  // namespace furrow::testing
