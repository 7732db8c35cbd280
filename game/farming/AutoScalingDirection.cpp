/*
 * Grows or shrinks a target object's scale frame by frame and destroys this component once a
 * scaled axis meets a limit. onFrame drives ScallingObject, which steps the stored scale through
 * ChcekLimit, writes it to the target and then looks at completed, the flag ChcekLimit sets.
 * onFirstFrame has to come first, since it reads the starting scale from the target.
 */
#include "game/farming/AutoScalingDirection.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/CropStage.h"

namespace furrow {

void AutoScalingDirection::onFirstFrame() {
    if (!objectToScale) objectToScale = &object();
    scale = objectToScale->transform().localScale();
}

void AutoScalingDirection::onFrame() {
    const Input* input = world().service<Input>();
    // The up key scales even while isScalling is off; without an Input service only the flag
    // counts.
    if (isScalling || (input && input->keyHeld("up"))) ScallingObject(scalingSpeed);
}

// Clamps and, as a side effect, sets completed; a value equal to a limit counts as reached.
float AutoScalingDirection::ChcekLimit(float val) {
    if (val >= max_Scale) {
        val = max_Scale;
        completed = true;
    }
    if (val <= min_Scale) {
        val = min_Scale;
        completed = true;
    }
    return val;
}

void AutoScalingDirection::ScallingObject(float speed) {
    if (directionType == ScallingDirection::None) return;
    // Speed 0.5 and a frame of 0.02 s change the scale by 0.01, downwards when forwardScalling is
    // off.
    const float change = time().smoothDelta() * speed * (forwardScalling ? 1.f : -1.f);
    auto step = [&](float& axis) { axis = ChcekLimit(axis + change); };
    switch (directionType) {
        case ScallingDirection::All_Axis:
            // One axis at a limit ends the scaling for all three: from (0.9, 0.5, 0.5) with a
            // max_Scale of 1, a change of 0.2 leaves (1, 0.7, 0.7).
            step(scale.x);
            step(scale.y);
            step(scale.z);
            break;
        case ScallingDirection::X_Axis: step(scale.x); break;
        case ScallingDirection::Y_Axis: step(scale.y); break;
        case ScallingDirection::Z_Axis: step(scale.z); break;
        default: break;  // no axis, but the scale is still written and the check runs
    }
    if (SceneObject* target = objectToScale.get()) {
        target->transform().setLocalScale(scale);
        // A growing plant shows the model of its stage.
        if (CropStage* stage = target->get<CropStage>()) stage->Refresh();
    }
    // Comes after the write, so the target keeps the clamped scale.
    if (completed) world().destroy(*this);
}

void AutoScalingDirection::reflect(TypeRegistry& r) {
    using Self = AutoScalingDirection;
    r.enumeration<ScallingDirection>(
        "ScallingDirection", {{"None", -1}, {"All_Axis", 0}, {"X_Axis", 1}, {"Y_Axis", 2}, {"Z_Axis", 3}});
    r.component<Self>("AutoScalingDirection")
        .field("objectToScale", &Self::objectToScale)
        .field("directionType", &Self::directionType)
        .field("forwardScalling", &Self::forwardScalling)
        .field("scalingSpeed", &Self::scalingSpeed)
        .field("max_Scale", &Self::max_Scale)
        .field("min_Scale", &Self::min_Scale)
        .field("isScalling", &Self::isScalling)
        .field("scale", &Self::scale)
        .field("completed", &Self::completed)
        .operation("ChangeForwardReverse", &Self::ChangeForwardReverse)
        .operation("ChangeDirection", &Self::ChangeDirection)
        .operation("StartScaling", &Self::StartScaling)
        .operation("StopScaling", &Self::StopScaling);
}

}  // namespace furrow
