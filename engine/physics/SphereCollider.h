#pragma once
// A ball volume: `center` in the object's local space; `radius` grows with the object's largest
// axis scale.
#include "engine/physics/Collider.h"

namespace furrow {

class SphereCollider : public Collider {
public:
    glm::vec3 center{0};
    float radius = 0.5f;

    WorldShape worldShape() const override;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
