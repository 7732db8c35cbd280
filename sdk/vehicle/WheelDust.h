#pragma once
// Dust behind a vehicle's wheels: its emitters raise more the faster it goes on dusty ground (the
// GroundSurface of the volumes it drives through; elsewhere `openGroundDust`) and none while it
// stands. It sits on the vehicle's root, beside the rigid body, where the trigger messages of the
// volumes arrive. The emitters keep playing; only their rate and colour follow the cause, so no
// particle store is ever made again.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <vector>

namespace furrow {
class ParticleEffect;
class TypeRegistry;
}  // namespace furrow

namespace furrow::sdk {

class GroundSurface;
class VehicleController;

class WheelDust : public Component {
public:
    std::vector<Ref<ParticleEffect>> emitters;  // one behind each wheel that raises dust
    float ratePerKmh = 1.5f;  // particles per second per emitter, per km/h, on full dust
    float minSpeed = 2;       // km/h below which nothing is raised
    float openGroundDust = 0;  // outside every surface volume (grass)

    // The dust factor of the ground under the vehicle now: the surface entered last that it is
    // still in, else `openGroundDust`.
    float groundDust() const;
    // Particles per second each emitter is set to for the current speed and ground.
    float currentRate() const;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerLeft(Collider& other) override;

private:
    struct Inside {
        Ref<GroundSurface> surface;
        int contacts;  // the vehicle's colliders overlapping it (each enters and leaves)
    };
    const GroundSurface* currentSurface() const;
    const VehicleController* vehicle() const;

    std::vector<Inside> inside_;  // in the order entered
};

}  // namespace furrow::sdk
