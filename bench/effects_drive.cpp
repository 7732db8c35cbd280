// Driving effects at work: a tractor at full throttle across a soil field with its wheel dust and
// exhaust, frame after frame. After the warm-up the effects add no allocation to a frame: the
// counters report the allocations per frame with the effects and without them (the same tractor
// and field), and the run fails if the effects add any.
#include "app/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "sdk/vehicle/ExhaustSmoke.h"
#include "sdk/vehicle/GroundSurface.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/WheelDust.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The counting operator new hands out malloc'd memory, which these deletes free; GCC cannot see
// the pairing through the replaced operators and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace furrow;

namespace {

struct Drive {
    TypeRegistry registry;
    World world{registry};
    PhysicsSystem physics;
    sdk::VehicleController* tractor = nullptr;

    explicit Drive(bool effects) {
        registerAllTypes(registry);
        physics.install(world);
        SceneObject& field = world.createObject("Field");
        auto& box = field.add<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(400, 4, 4000);
        field.add<sdk::GroundSurface>();
        SceneObject& o = world.createObject("Tractor");
        o.add<RigidBody>();
        o.add<BoxCollider>().size = glm::vec3(2, 1.5f, 4);
        tractor = &o.add<sdk::VehicleController>();
        if (effects) {
            auto& dust = o.add<sdk::WheelDust>();
            for (float x : {-1.f, 1.f}) {
                SceneObject& d = world.createObject("Dust", &o);
                d.transform().setLocalPosition({x, 0.15f, -2});
                auto& fx = d.add<ParticleEffect>();
                fx.maxParticles = 120;
                fx.lifetime = 1.2f;
                dust.emitters.push_back(&fx);
            }
            SceneObject& e = world.createObject("Exhaust", &o);
            auto& fx = e.add<ParticleEffect>();
            fx.maxParticles = 60;
            fx.lifetime = 1.4f;
            e.add<sdk::ExhaustSmoke>();
        }
        tractor->setHeldInput(1, 0, 0.2f);  // round and round the field at speed
    }
    ~Drive() { world.clear(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.f / 60);
    }
};

long allocationsPerFrames(Drive& d, int frames) {
    const long before = allocations.load();
    d.frames(frames);
    return allocations.load() - before;
}

void drivingEffects(benchmark::State& state) {
    Drive with(true), without(false);
    with.frames(300);  // warm-up: the stores sized, the world's lists grown, the field entered
    without.frames(300);
    long added = 0, frames = 0, bare = 0;
    for (auto _ : state) {
        added += allocationsPerFrames(with, 10);
        bare += allocationsPerFrames(without, 10);
        frames += 10;
    }
    const double perFrame = frames ? static_cast<double>(added) / static_cast<double>(frames) : 0;
    const double barePerFrame = frames ? static_cast<double>(bare) / static_cast<double>(frames) : 0;
    state.counters["allocations_per_frame"] = perFrame;
    state.counters["allocations_per_frame_without_effects"] = barePerFrame;
    if (added > bare) state.SkipWithError("the driving effects allocated after the warm-up");
}
BENCHMARK(drivingEffects);

}  // namespace
