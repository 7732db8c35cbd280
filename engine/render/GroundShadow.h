#pragma once
// A soft dark patch on the ground under its object (vehicles carry one): as wide and long as the
// meshes of the object and its children, a little larger, on the ground below them. The front
// end draws the patch where `patch()` puts it.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <optional>

namespace furrow {

class GroundShadow : public Component {
public:
    float spread = 1.25f;  // the patch's size over the meshes' footprint

    struct Patch {
        glm::vec3 centre;  // on the ground, a little above it
        float heading;     // radians about +Y of the patch's length
        glm::vec2 size;    // across and along, metres
    };
    // Where the patch lies now; nothing when the object has no meshes.
    std::optional<Patch> patch() const;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
