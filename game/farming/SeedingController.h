#pragma once
// The seeder's working volume. Each "seeding" patch it enters while the vehicle is faster than
// 6.5 km/h fades in, stops being touchable and counts one progress step, with the tool's effects
// and volumes on. Once the task is complete the next contact shuts the tool down.
#include "engine/core/Component.h"

namespace furrow {

class TypeRegistry;

class SeedingController : public Component {
public:
    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
};

}  // namespace furrow
