#pragma once
// Keeps a visual tyre on its physical wheel: every frame the tyre takes the wheel's world height
// (plus `offset`) and its world rotation, and keeps its own place along the vehicle.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace furrow {

class TypeRegistry;

class RotateTireHelper : public Component {
public:
    glm::vec3 offset{0};  // added to the tyre's position
    Ref<SceneObject> otherTire;  // the physical wheel followed
    Ref<SceneObject> thisTire;   // the visual tyre moved

    static void reflect(TypeRegistry& registry);

protected:
    void onFrame() override;

private:
    // The tyre's own local x and z, taken the first time it is moved, so that an offset along
    // them is applied once and not again every frame.
    HandleId restFor_ = 0;
    glm::vec2 restXZ_{0};
};

}  // namespace furrow
