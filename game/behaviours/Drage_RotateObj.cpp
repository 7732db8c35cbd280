/*
 * Turns a target object from pointer drags and eases it back afterwards. The drag callbacks only
 * store the latest movement and the isDrag flag; the turning itself happens in onFrame, which
 * reads both. While isDrag is set the stored movement is applied every frame, and otherwise the
 * target is drawn towards the rotation saved on the first frame.
 */
#include "game/behaviours/Drage_RotateObj.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace furrow {

namespace {
// Pointer movement with y growing upwards, as the drag directions read it (the UI's y grows down).
glm::vec3 movement(const PointerEvent& e) { return {e.delta.x, -e.delta.y, 0}; }
}  // namespace

glm::vec3 Drage_RotateObj::DragDirectin() const {
    switch (directionType) {
        case DirectionType::None: return glm::vec3(0);
        case DirectionType::Up: return {0, 1, 0};
        case DirectionType::Down: return {0, -1, 0};
        case DirectionType::Left: return {-1, 0, 0};
        case DirectionType::Right: return {1, 0, 0};
        // The four directions cancel out, so any other value gives zero and no turn, just like
        // None.
        default: return glm::vec3(1, 0, 0) + glm::vec3(-1, 0, 0) + glm::vec3(0, 1, 0) + glm::vec3(0, -1, 0);
    }
}

void Drage_RotateObj::onFirstFrame() {
    // Saved once, from the object assigned at that moment; without one, startRotation keeps its
    // field value. Assigning another object later doesn't refresh it.
    if (SceneObject* target = objectToRotate.get()) startRotation = target->transform().rotation();
}

void Drage_RotateObj::onDragBegan(const PointerEvent& e) {
    eventData = movement(e);
    isDrag = true;
}
void Drage_RotateObj::onDragged(const PointerEvent& e) {
    eventData = movement(e);
    isDrag = true;
}
void Drage_RotateObj::onDragEnded(const PointerEvent& e) {
    eventData = movement(e);
    isDrag = false;
}

void Drage_RotateObj::onFrame() {
    SceneObject* target = objectToRotate.get();
    if (!target) {
        warning_.warn(*this, "Drage_RotateObj has no objectToRotate");
        return;
    }
    Transform& t = target->transform();
    const float dt = time().delta();
    if (isDrag) {
        const glm::vec3 d = DragDirectin();
        // Scales movement by time: multiplier 5 and a frame of 0.02 s give 0.1, so with direction
        // Up and UpDown a movement of 10 turns by (0, 1, 0).
        const float m = rotationMultiPlayer * dt;
        auto turn = [&](glm::vec3 degrees) { rotateBy(t, Vector3andSpace{degrees, 1}, 1); };
        switch (dragType) {
            case DragType::UpDown: turn(d * eventData.y * m); break;
            case DragType::LeftRight: turn(d * eventData.x * m); break;
            // Both turns use the same direction with opposite signs: at m = 0.1 a movement of (10,
            // 4) gives 1 and then -0.4 along d, so equal x and y cancel.
            case DragType::Both:
                turn(d * eventData.x * m);
                turn(-d * eventData.y * m);
                break;
            case DragType::None: break;
        }
        // Skips the easing below, which would otherwise pull against the drag.
        return;
    }
    // A divider of 0 (or less) settles at once instead of dividing by it.
    const float fraction = rotaTionDivider > 0 ? std::clamp(dt / rotaTionDivider, 0.f, 1.f) : 1.f;
    // Covers a share of the remaining angle, so it slows as it nears the start: with divider 5 and
    // a frame of 0.02 s the share is 0.004, and 90 degrees become 89.64.
    t.setRotation(glm::normalize(glm::slerp(t.rotation(), startRotation, fraction)));
}

void Drage_RotateObj::reflect(TypeRegistry& r) {
    r.component<Drage_RotateObj>("Drage_RotateObj")
        .field("isDrag", &Drage_RotateObj::isDrag)
        .field("dragType", &Drage_RotateObj::dragType)
        .field("directionType", &Drage_RotateObj::directionType)
        .field("objectToRotate", &Drage_RotateObj::objectToRotate)
        .field("rotaTionDivider", &Drage_RotateObj::rotaTionDivider)
        .field("rotationMultiPlayer", &Drage_RotateObj::rotationMultiPlayer)
        .field("startRotation", &Drage_RotateObj::startRotation)
        .field("eventData", &Drage_RotateObj::eventData)
        .operation("DragDirectin", &Drage_RotateObj::DragDirectin);
}

}  // namespace furrow
