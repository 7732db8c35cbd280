#pragma once
// A box volume: `center` and `size` in the object's local space.
#include "engine/physics/Collider.h"

namespace furrow {

class BoxCollider : public Collider {
public:
    glm::vec3 center{0};
    glm::vec3 size{1};

    WorldShape worldShape() const override;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
