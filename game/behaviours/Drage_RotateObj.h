#pragma once
// Turns an object while the player drags on this widget (the showroom's turntable) and eases it
// back to where it started once the drag ends. The last drag movement keeps turning it while the
// finger rests.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "game/behaviours/BehaviourSupport.h"
#include "game/behaviours/MotionTypes.h"

namespace furrow {

class Drage_RotateObj : public Component, public PointerHandler, public DragHandler {
public:
    bool isDrag = false;
    DragType dragType = DragType::None;
    DirectionType directionType = DirectionType::None;
    Ref<SceneObject> objectToRotate;
    float rotaTionDivider = 5;
    float rotationMultiPlayer = 5;
    glm::quat startRotation{1, 0, 0, 0};
    glm::vec3 eventData{0};

    glm::vec3 DragDirectin() const;

    void onDragBegan(const PointerEvent& e) override;
    void onDragged(const PointerEvent& e) override;
    void onDragEnded(const PointerEvent& e) override;

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    OnceWarning warning_;
};

}  // namespace furrow
