#pragma once
// The sprayer's working volume. Each "crop" plant it enters while the vehicle is faster than
// 7 km/h grows on (y scale 0.23 up to 0.55), takes the sprayed look `mate` on its child meshes
// (not in the Corn mode, whose plants keep theirs) and counts one progress step. A rear volume
// (frontCollider false) also fades out the "seeding" patches it passes.
#include "engine/core/Component.h"

#include <string>

namespace furrow {

class MeshRenderer;
class SceneObject;
class TypeRegistry;

class SprayController : public Component {
public:
    bool frontCollider = true;  // front volume: plants only; rear volume: soil patches too
    std::string mate;           // material-library name of the sprayed plants' look

    // The plant stops being touchable and grows along y between 0.23 and 0.55.
    void EnableScalling(SceneObject* obj);
    // Switches on the mesh renderer of every child of `obj`.
    void EnabelMesh(SceneObject* obj);
    // Gives `renderer` the material `mate`.
    void ChanegMate(MeshRenderer* renderer);

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
};

}  // namespace furrow
