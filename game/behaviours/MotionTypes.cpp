/*
 * Registers the shared motion types and applies rates and look-at turns to a transform. The two
 * rate functions scale by the frame time, drop a step that is not finite, and use world axes
 * unless space is 1.
 */
#include "game/behaviours/MotionTypes.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/BehaviourSupport.h"

#include <cmath>

namespace furrow {

void Vector3andSpace::reflect(TypeRegistry& r) {
    r.record<Vector3andSpace>("Vector3andSpace")
        .field("value", &Vector3andSpace::value)
        .field("space", &Vector3andSpace::space);
}

void reflectMotionTypes(TypeRegistry& r) {
    Vector3andSpace::reflect(r);
    r.enumeration<DirectionType>("DirectionType",
                                 {{"None", 0}, {"All", 1}, {"Up", 2}, {"Down", 3}, {"Left", 4}, {"Right", 5}});
    r.enumeration<DragType>("DragType", {{"None", 0}, {"Both", 1}, {"LeftRight", 2}, {"UpDown", 3}});
}

namespace {
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void translateBy(Transform& t, const Vector3andSpace& rate, float dt) {
    const glm::vec3 step = rate.value * dt;
    // A NaN or infinite step would stay in the position and spoil every later move.
    if (!finite(step)) return;
    t.translate(rate.space == 1 ? t.rotation() * step : step);
}

void rotateBy(Transform& t, const Vector3andSpace& rate, float dt) {
    const glm::vec3 degrees = rate.value * dt;
    if (!finite(degrees)) return;
    const glm::quat turn(glm::radians(degrees));
    // The order of the product picks the axes: turn on the right applies about the object's own,
    // on the left about the world's. Normalizing keeps rounding errors from building up over many
    // frames.
    t.setRotation(glm::normalize(rate.space == 1 ? t.rotation() * turn : turn * t.rotation()));
}

void lookAt(Transform& t, glm::vec3 target) {
    glm::quat facing;
    // facing is used only when lookRotation reports success; otherwise the old rotation stays.
    if (lookRotation(target - t.position(), glm::vec3(0, 1, 0), facing)) t.setRotation(facing);
}

}  // namespace furrow
