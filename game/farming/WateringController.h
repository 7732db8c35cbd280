#pragma once
// The waterer's working volume. Each "crop" plant it enters while the vehicle is faster than
// 7 km/h starts growing (y scale up to 0.23) and counts one progress step. A rear volume
// (frontCollider false) also fades out the "seeding" patches it passes, so the wet soil shows.
#include "engine/core/Component.h"

namespace furrow {

class SceneObject;
class TypeRegistry;

class WateringController : public Component {
public:
    bool frontCollider = true;  // front volume: plants only; rear volume: soil patches too

    // The plant stops being touchable and grows along y from its scale up to 0.23.
    void EnableScalling(SceneObject* obj);
    // Switches on the mesh renderer of every child of `obj`.
    void EnabelMesh(SceneObject* obj);

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
};

}  // namespace furrow
