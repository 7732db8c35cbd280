#pragma once
// Orbits its object around a target (facing it) and/or follows the target at an offset: it moves
// to the target point, rests there, and sets off again once the target is more than MaxDistance
// away from that point.
#include "engine/core/Component.h"
#include "game/behaviours/BehaviourSupport.h"

#include <glm/glm.hpp>

namespace furrow {

class CamRotate : public Component {
public:
    bool RotateObject = false;
    bool MoveObject = false;
    float speed = 0;        // degrees per second
    float followSpeed = 0;  // units per second
    glm::vec3 Offset{0};
    glm::vec3 RotateAxis{0};
    float MaxDistance = 5;
    Ref<SceneObject> RotateAroundObject;
    bool isReached = false;

    static void reflect(TypeRegistry& registry);

protected:
    void onFrame() override;

private:
    OnceWarning warning_;
};

}  // namespace furrow
