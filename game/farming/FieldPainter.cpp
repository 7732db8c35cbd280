/*
 * Turns the tool's box collider into one world-space rectangle and stamps it on the first live
 * field that covers the box's centre.
 */
#include "game/farming/FieldPainter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

int FieldPainter::paint() {
    const BoxCollider* box = object().get<BoxCollider>();
    if (!box) return 0;
    const Transform& t = object().transform();
    const glm::vec3 centre = glm::vec3(t.localToWorld() * glm::vec4(box->center, 1));
    const glm::vec3 scale = t.lossyScale();
    // The box size is local, so the object's scale is applied before halving: size.x 3 at scale 2
    // gives a half extent of 3.
    const glm::vec2 half(box->size.x * scale.x / 2, box->size.z * scale.z / 2);
    FieldPaint* over = nullptr;
    world().forEachLive<FieldPaint>([&](FieldPaint* field) {
        // Only the centre is tested, so a box reaching over two fields marks just one.
        if (!over && field->covers(centre)) over = field;
    });
    return over ? over->stamp(state, centre, t.right(), t.forward(), half) : 0;
}

void FieldPainter::reflect(TypeRegistry& r) {
    r.component<FieldPainter>("FieldPainter").field("state", &FieldPainter::state);
}

}  // namespace furrow
