#pragma once
// A small field for the field-work tests: a world with physics and a material library, the
// player's vehicle (its speed set exactly), the task sequencer with one task, and the tool's
// working volume (a kinematic trigger box) that carries the controller under test. Field objects
// are static boxes with a tag; the volume is moved over them.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "game/farming/AutoMaterialFade.h"
#include "game/farming/AutoMeshTrail.h"
#include "game/farming/AutoScalingDirection.h"
#include "game/farming/CropStage.h"
#include "game/farming/GrassController.h"
#include "game/farming/HarvestingController.h"
#include "game/farming/PlowingController.h"
#include "game/farming/SeedingController.h"
#include "game/farming/SprayController.h"
#include "game/farming/ToolsController.h"
#include "game/farming/WateringController.h"
#include "game/state/GameManager.h"
#include "game/state/GameStateTypes.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"
#include "sdk/vehicle/VehicleTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace furrow::testing {

inline void registerFieldWorkTypes(TypeRegistry& r) {
    registerCoreTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    sdk::registerVehicleTypes(r);
    registerGameStateTypes(r);
    AutoMeshTrail::reflect(r);
    AutoMaterialFade::reflect(r);
    AutoScalingDirection::reflect(r);
    CropStage::reflect(r);
    ToolsController::reflect(r);
    PlowingController::reflect(r);
    SeedingController::reflect(r);
    WateringController::reflect(r);
    SprayController::reflect(r);
    HarvestingController::reflect(r);
    GrassController::reflect(r);
}

// The world alone: types, physics, materials and the game state bound to it.
class FieldWorld {
public:
    static constexpr Color soilColor{0.4f, 0.3f, 0.2f, 0.f};

    FieldWorld() : world(registry) {
        registerFieldWorkTypes(registry);
        physics.install(world);
        world.provide<MaterialLibrary>(&materials);
        materials.define(Material("soil", soilColor));
        materials.define(Material("leaf", Color{0.1f, 0.6f, 0.1f, 1.f}));
        materials.define(Material("sprayed", Color{0.8f, 0.7f, 0.1f, 1.f}));
        GameManager::resetForTests();
        GameManager::attachWorld(&world);
    }
    virtual ~FieldWorld() {
        world.clear();
        GameManager::attachWorld(nullptr);
        GameManager::resetForTests();
    }
    FieldWorld(const FieldWorld&) = delete;
    FieldWorld& operator=(const FieldWorld&) = delete;

    void frames(int n, float seconds = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world.runFrame(seconds);
    }
    // Frames of exactly one physics step each.
    void steps(int n) { frames(n, Time::physicsStep); }

    TypeRegistry registry;
    World world;
    PhysicsSystem physics;
    MaterialLibrary materials;
};

class FieldRig : public FieldWorld {
public:
    // A task of `life` steps; the controller is mounted on the volume before start().
    explicit FieldRig(TaskType type = TaskType::Seeding, int life = 5) {
        world.createObject("VehicleManager").add<sdk::VehicleManager>();
        // Far from the field, so it touches nothing; without rolling resistance it keeps its speed.
        SceneObject& car = world.createObject("Tractor");
        car.transform().setPosition({500, 0, 0});
        vehicleBody = &car.add<RigidBody>();
        vehicle = &car.add<sdk::VehicleController>();
        vehicle->rollingDeceleration = 0;

        dust = &world.createObject("Dust");
        animator = &world.createObject("Arm").add<Animator>();
        animator->keepStateWhenDisabled = true;
        animator->parameters = {{"tool", AnimatorParameterKind::Int, 1}};

        volume = &world.createObject("Volume");
        volume->add<RigidBody>().setKinematic(true);
        volumeCollider = &volume->add<BoxCollider>();
        volumeCollider->size = {2, 1, 2};
        volumeCollider->isTrigger = true;

        tools = &world.createObject("Tools").add<ToolsController>();
        Tasks t;
        t.taskType = type;
        t.taskLife = life;
        tools->task = {t};
        tools->currentTask = t;
        tools->currentTool.colliders = {volumeCollider};
        tools->currentTool.particles = {dust};
        tools->currentTool.animator = {animator};
    }

    template <class C>
    C& mount() { return volume->add<C>(); }

    // Task 0 begins (the sequencer switches the tool's volumes and effects off), then the tool is
    // lowered: volumes, effects and animators on.
    void start() {
        frames(1);
        ASSERT_EQ(tools->taskCounter, 1);
        lower();
    }
    void lower() {
        tools->EnableCollders(true);
        tools->EnableParticles(true);
        tools->EnableAnimator(true, PullType::Down);
    }

    SceneObject& fieldObject(const std::string& name, const std::string& tag, glm::vec3 position,
                             bool withRenderer = false) {
        SceneObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(position);
        o.add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        if (withRenderer) o.add<MeshRenderer>().materials = {"soil"};
        return o;
    }
    void moveVolume(glm::vec3 position) { volume->transform().setPosition(position); }

    // The vehicle's speed reading becomes exactly `kmh` (the nearest float velocity that reads so).
    void setSpeed(float kmh) {
        float v = kmh / 3.6f;
        for (int i = 0; i < 64; ++i) {
            vehicleBody->velocity = {0, 0, v};
            const float read = vehicle->speed();
            if (read == kmh) return;
            v = std::nextafter(v, read > kmh ? 0.f : 1e9f);
        }
        FAIL() << "no velocity reads exactly " << kmh << " km/h";
    }

    sdk::VehicleController* vehicle = nullptr;
    RigidBody* vehicleBody = nullptr;
    ToolsController* tools = nullptr;
    SceneObject* volume = nullptr;
    BoxCollider* volumeCollider = nullptr;
    SceneObject* dust = nullptr;
    Animator* animator = nullptr;
};

}  // namespace furrow::testing
