#pragma once
// The harvester's working volume. Each "crop" plant it enters while the vehicle is faster than
// 9 km/h is cut (its object deactivated) and counts one progress step. A rear volume
// (frontCollider false) fades in the "seeding" patches it passes, so the cut field shows. While
// the volume stays on soil patches, the working effects run only above 9 km/h.
#include "engine/core/Component.h"

namespace furrow {

class TypeRegistry;

class HarvestingController : public Component {
public:
    bool frontCollider = true;  // front volume: plants only; rear volume: soil patches too

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
    void onTriggerStaying(Collider& other) override;
};

}  // namespace furrow
