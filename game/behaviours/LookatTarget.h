#pragma once
// Keeps its object's forward pointed at a target's position plus an offset.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace furrow {

class LookatTarget : public Component {
public:
    Ref<SceneObject> targetToLookAt;
    glm::vec3 offset{0};

    static void reflect(TypeRegistry& registry);

protected:
    void onFrame() override;
};

}  // namespace furrow
