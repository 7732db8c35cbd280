#pragma once
// A shape drawn over the scene in the window's debug view (F2) so a designer sees a volume: a
// sphere or a box at the object's position plus `offset`, sized by a collider's bounds or by
// `size`. Without the debug view (and headless) it costs one look-up a frame.
#include "engine/base/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace furrow {

class Collider;

enum class GizmoType : std::int32_t { Sphere = 0, Box = 1 };

struct GizmoShape {
    GizmoType type = GizmoType::Sphere;
    glm::vec3 centre{0};
    glm::vec3 size{1};  // a box's edges; a sphere's radius in x
    Color color;
};

class DrawGizmos : public Component {
public:
    bool drawGizmo = true;
    Ref<Collider> sizeCollider;
    GizmoType gizmoType = GizmoType::Sphere;
    Color color{0, 1, 0, 1};
    float size = 1;
    glm::vec3 offset{0};

    // What to draw now.
    GizmoShape shape() const;

    static void reflect(TypeRegistry& registry);

protected:
    // Late, so the shape stands where the frame left the object.
    void onLateFrame() override;
};

void reflectGizmoType(TypeRegistry& registry);

}  // namespace furrow
