#pragma once
// The grass cutter's working volume. Each "crop" tuft it enters while the vehicle is faster than
// 7 km/h is cut (its object deactivated) and counts one progress step. A rear volume
// (frontCollider false) fades out the "seeding" patches it passes.
#include "engine/core/Component.h"

namespace furrow {

class TypeRegistry;

class GrassController : public Component {
public:
    bool frontCollider = true;  // front volume: tufts only; rear volume: soil patches too

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
};

}  // namespace furrow
