#pragma once
// A box volume: `center` and `size` in the object's local space.
#include "engine/core/PooledComponent.h"
#include "engine/physics/Collider.h"

namespace furrow {

// Pooled: most of a scene's colliders are boxes, built and destroyed with each level.
class BoxCollider : public Collider, public PooledComponent<BoxCollider, 256> {
public:
    glm::vec3 center{0};
    glm::vec3 size{1};

    WorldShape worldShape() const override;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
