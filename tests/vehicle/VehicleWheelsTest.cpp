// The parts of a vehicle's model that follow the driving: wheels rolling with the ground covered,
// steered wheels and the steering wheel following the steering.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleTypes.h"
#include "sdk/vehicle/VehicleWheels.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace furrow;
using namespace furrow::sdk;

namespace {

class VehicleWheelsTest : public ::testing::Test {
protected:
    VehicleWheelsTest() : world(registry) {
        registerCoreTypes(registry);
        registerPhysicsTypes(registry);
        registerVehicleTypes(registry);
        physics.install(world);
        SceneObject& o = world.createObject("Tractor");
        o.add<RigidBody>();
        o.add<BoxCollider>().size = glm::vec3(2, 1.5f, 4);
        tractor = &o.add<VehicleController>();
        front = &world.createObject("FrontWheelL", &o);
        rear = &world.createObject("RearWheelL", &o);
        steering = &world.createObject("SteeringWheel", &o);
        wheels = &o.add<VehicleWheels>();
        wheels->wheels = {front, rear};
        wheels->wheelRadii = {0.5f, 0.85f};
        wheels->steeredWheels = {front};
        wheels->steeringWheel = steering;
        world.runFrame(frame);
    }
    ~VehicleWheelsTest() override { world.clear(); }

    void drive(float seconds, float throttle, float brake, float steer) {
        tractor->setHeldInput(throttle, brake, steer);
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) world.runFrame(frame);
    }
    glm::vec3 position() const { return tractor->object().transform().position(); }
    static glm::vec3 turned(const SceneObject* o, glm::vec3 v) { return o->transform().localRotation() * v; }

    static constexpr float frame = 1.f / 60;
    TypeRegistry registry;
    World world;
    PhysicsSystem physics;
    VehicleController* tractor = nullptr;
    VehicleWheels* wheels = nullptr;
    SceneObject *front = nullptr, *rear = nullptr, *steering = nullptr;
};

TEST_F(VehicleWheelsTest, WheelsRollByTheGroundCoveredOverTheirRadius) {
    const glm::vec3 start = position();
    drive(0.6f, 1, 0, 0);
    const float metres = glm::length(position() - start);
    ASSERT_GT(metres, 0.3f);
    ASSERT_LT(metres, 2.5f) << "stays within a quarter turn of the small wheel, so no wrap";
    EXPECT_NEAR(wheels->rolled(0), glm::degrees(metres / 0.5f), 3.f);
    EXPECT_NEAR(wheels->rolled(1), glm::degrees(metres / 0.85f), 3.f);
    // Forward: the top of each wheel has moved forward and the axle stays put.
    EXPECT_GT(turned(front, {0, 1, 0}).z, 0.3f);
    EXPECT_GT(turned(rear, {0, 1, 0}).z, 0.3f);
    EXPECT_NEAR(turned(rear, {1, 0, 0}).x, 1.f, 1e-4f);

    // Rolling to a stop, then reversing (braking at a stand), turns them back.
    drive(2.5f, 0, 0, 0);
    ASSERT_NEAR(tractor->signedSpeed(), 0.f, 0.01f);
    const float stopped = wheels->rolled(0);
    drive(0.6f, 0, 1, 0);
    ASSERT_LT(tractor->signedSpeed(), -0.5f);
    const float change = std::fmod(wheels->rolled(0) - stopped + 540.f, 360.f) - 180.f;
    EXPECT_LT(change, -5.f);
}

TEST_F(VehicleWheelsTest, SteeredWheelsAndTheSteeringWheelFollowTheSteering) {
    struct Case {
        float maxSteer;
        float steer;
    };
    for (const Case c : {Case{30, 1}, Case{30, -1}, Case{-20, 1}}) {
        wheels->maxSteerAngle = c.maxSteer;
        drive(1.f, 0, 0, c.steer);  // eased: full lock after a third of a second
        const float angle = glm::radians(c.maxSteer * c.steer);
        // A turn to the right brings the axle's right end back (-Z); a rear-steered machine the other way.
        EXPECT_NEAR(turned(front, {1, 0, 0}).z, -std::sin(angle), 1e-3f) << c.maxSteer << " " << c.steer;
        EXPECT_NEAR(turned(rear, {1, 0, 0}).z, 0.f, 1e-4f) << "the rear wheel of this tractor does not steer";
        const glm::vec3 spoke = turned(steering, {1, 0, 0});
        EXPECT_NEAR(std::atan2(-spoke.z, spoke.x), glm::radians(-90.f * c.steer), 1e-3f)
            << "270 degrees at full lock: a quarter turn short of a whole one";
    }
    // Without the driver's control the wheels ease back to straight.
    tractor->setCanControl(false);
    drive(1.f, 0, 0, 1);
    EXPECT_NEAR(wheels->steerAngle(), 0.f, 1e-4f);
    EXPECT_NEAR(turned(front, {1, 0, 0}).z, 0.f, 1e-4f);
}

}  // namespace
