// One physics step of the field-work load: a vehicle (dynamic body) drags four tool trigger
// volumes across a field of 5,000 small static trigger boxes. Target: at most 20 µs a step.
//
// With Bullet at hand (FURROW_HAVE_BULLET) the same layout runs through Bullet's dynamic-tree
// broad phase alone (5,000 static proxies, 4 moved every step, then the overlapping pairs) and
// through a Bullet collision world (broad and narrow phase), and a comparison reports the
// per-step times of all three from one run with their ratios.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#ifdef FURROW_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

using namespace furrow;

namespace {

// The field: 50 columns (x) by 100 rows (z), one object a metre, each a 0.4 m box.
constexpr int columns = 50, rows = 100;
constexpr float spacing = 1, patchSize = 0.4f;
// The tools: four 1.2 x 0.5 x 0.6 m volumes side by side, 2 m behind the vehicle.
constexpr int toolCount = 4;
const glm::vec3 toolSize{1.2f, 0.5f, 0.6f};
glm::vec3 toolOffset(int i) { return {-1.8f + 1.2f * static_cast<float>(i), 0, -2}; }
constexpr float driveSpeed = 25 / 3.6f;  // m/s
const glm::vec3 start{24.5f, 0, -3};

struct FurrowField {
    TypeRegistry registry;
    World world{registry};
    PhysicsSystem physics;
    SceneObject* vehicle = nullptr;
    RigidBody* body = nullptr;

    FurrowField() {
        registerCoreTypes(registry);
        registerPhysicsTypes(registry);
        physics.install(world);
        for (int x = 0; x < columns; ++x)
            for (int z = 0; z < rows; ++z) {
                SceneObject& o = world.createObject("Patch");
                o.setTag("seeding");
                o.transform().setPosition({x * spacing, 0, z * spacing});
                auto& c = o.add<BoxCollider>();
                c.size = glm::vec3(patchSize);
                c.isTrigger = true;
            }
        vehicle = &world.createObject("Vehicle");
        vehicle->transform().setPosition(start);
        body = &vehicle->add<RigidBody>();
        for (int i = 0; i < toolCount; ++i) {
            SceneObject& tool = world.createObject("Tool", vehicle);
            tool.transform().setLocalPosition(toolOffset(i));
            auto& c = tool.add<BoxCollider>();
            c.size = toolSize;
            c.isTrigger = true;
        }
        body->velocity = {0, 0, driveSpeed};
        physics.physicsStepped(world);  // places every new collider once
    }
    ~FurrowField() { world.clear(); }

    void step() {
        // Back and forth over the field.
        const float z = vehicle->transform().position().z;
        if (z > rows * spacing + 3) body->velocity.z = -driveSpeed;
        if (z < -3) body->velocity.z = driveSpeed;
        physics.physicsStepped(world);
    }
};

void physicsFieldStep(benchmark::State& state) {
    FurrowField field;
    long contacts = 0;
    for (auto _ : state) {
        field.step();
        contacts += field.physics.lastStep().contacts;
    }
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
    state.counters["colliders"] = static_cast<double>(field.physics.colliderCount());
}
BENCHMARK(physicsFieldStep)->Unit(benchmark::kMicrosecond);

#ifdef FURROW_HAVE_BULLET

// The same layout in Bullet's broad phase: the patches as static proxies, the tools as dynamic
// ones whose bounds move every step, then the pairs found.
struct BulletField {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::vector<btBroadphaseProxy*> tools;
    glm::vec3 position = start;
    float velocity = driveSpeed;

    BulletField() {
        const btVector3 half(patchSize / 2, patchSize / 2, patchSize / 2);
        for (int x = 0; x < columns; ++x)
            for (int z = 0; z < rows; ++z) {
                const btVector3 c(x * spacing, 0, z * spacing);
                broadphase.createProxy(c - half, c + half, BOX_SHAPE_PROXYTYPE, nullptr,
                                       btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher);
            }
        for (int i = 0; i < toolCount; ++i) {
            btVector3 lo, hi;
            bounds(i, lo, hi);
            tools.push_back(broadphase.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr,
                                                   btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                   &dispatcher));
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    void bounds(int i, btVector3& lo, btVector3& hi) const {
        const glm::vec3 c = position + toolOffset(i);
        const glm::vec3 h = toolSize * 0.5f;
        lo = btVector3(c.x - h.x, c.y - h.y, c.z - h.z);
        hi = btVector3(c.x + h.x, c.y + h.y, c.z + h.z);
    }
    void step() {
        if (position.z > rows * spacing + 3) velocity = -driveSpeed;
        if (position.z < -3) velocity = driveSpeed;
        position.z += velocity * 0.02f;
        for (int i = 0; i < toolCount; ++i) {
            btVector3 lo, hi;
            bounds(i, lo, hi);
            broadphase.setAabb(tools[static_cast<std::size_t>(i)], lo, hi, &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    int pairs() { return broadphase.getOverlappingPairCache()->getNumOverlappingPairs(); }
};

void bulletBroadphaseStep(benchmark::State& state) {
    BulletField field;
    long pairs = 0;
    for (auto _ : state) {
        field.step();
        pairs += field.pairs();
    }
    state.counters["pairs/step"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(bulletBroadphaseStep)->Unit(benchmark::kMicrosecond);

// The same in a Bullet collision world: broad phase and the box-box narrow phase, which is what
// our step does too (besides moving the body and sending the messages). The patches sleep, so
// Bullet updates only the tools' bounds.
struct BulletWorldField {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btBoxShape patchShape{btVector3(patchSize / 2, patchSize / 2, patchSize / 2)};
    btBoxShape toolShape{btVector3(toolSize.x / 2, toolSize.y / 2, toolSize.z / 2)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> tools;
    glm::vec3 position = start;
    float velocity = driveSpeed;

    BulletWorldField() {
        world.setForceUpdateAllAabbs(false);
        for (int x = 0; x < columns; ++x)
            for (int z = 0; z < rows; ++z) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(&patchShape);
                o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x * spacing, 0, z * spacing)));
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                o->setActivationState(ISLAND_SLEEPING);
                world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                objects.push_back(std::move(o));
            }
        for (int i = 0; i < toolCount; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&toolShape);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(o.get());
            tools.push_back(o.get());
            objects.push_back(std::move(o));
        }
        place();
        world.performDiscreteCollisionDetection();
    }
    ~BulletWorldField() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void place() {
        for (int i = 0; i < toolCount; ++i) {
            const glm::vec3 c = position + toolOffset(i);
            tools[static_cast<std::size_t>(i)]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        }
    }
    void step() {
        if (position.z > rows * spacing + 3) velocity = -driveSpeed;
        if (position.z < -3) velocity = driveSpeed;
        position.z += velocity * 0.02f;
        place();
        world.performDiscreteCollisionDetection();
    }
    int touching() {
        int n = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
        return n;
    }
};

void bulletCollisionWorldStep(benchmark::State& state) {
    BulletWorldField field;
    long touching = 0;
    for (auto _ : state) {
        field.step();
        touching += field.touching();
    }
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(touching), benchmark::Counter::kAvgIterations);
}
BENCHMARK(bulletCollisionWorldStep)->Unit(benchmark::kMicrosecond);

// All three in one run, in alternating blocks, so the ratios compare like with like on this
// machine at this moment.
void comparedWithBullet(benchmark::State& state) {
    FurrowField ours;
    BulletField theirs;
    BulletWorldField theirWorld;
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, broadSeconds = 0, worldSeconds = 0;
    long steps = 0;
    constexpr int block = 500;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < block; ++i) ours.step();
        auto t1 = Clock::now();
        for (int i = 0; i < block; ++i) theirs.step();
        auto t2 = Clock::now();
        for (int i = 0; i < block; ++i) theirWorld.step();
        auto t3 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        broadSeconds += std::chrono::duration<double>(t2 - t1).count();
        worldSeconds += std::chrono::duration<double>(t3 - t2).count();
        steps += block;
    }
    const double perStep = 1e6 / static_cast<double>(steps);
    state.counters["furrow_us"] = oursSeconds * perStep;
    state.counters["bullet_broadphase_us"] = broadSeconds * perStep;
    state.counters["bullet_world_us"] = worldSeconds * perStep;
    // Above 1: ours is faster.
    state.counters["broadphase/furrow"] = broadSeconds / oursSeconds;
    state.counters["world/furrow"] = worldSeconds / oursSeconds;
}
BENCHMARK(comparedWithBullet)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
