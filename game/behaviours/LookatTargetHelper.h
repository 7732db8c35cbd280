#pragma once
// Hands a target to the first LookatTarget of the loaded scenes, every frame until it finds one
// (and then, with destroyAfterCall, removes itself).
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace furrow {

class LookatTargetHelper : public Component {
public:
    Ref<SceneObject> lookAtTarget;  // default: its own object
    glm::vec3 offset{0};
    bool destroyAfterCall = false;

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace furrow
