/*
 * Turns rises of a progress bar into a model's y scale. Starting, or restarting through
 * Setreverse, samples the bar's fill and the model's x and z scale. After that each frame compares
 * the fill with lastValue, moves scale.y on a rise and writes the whole scale back to the model.
 */
#include "game/farming/AutoScallingCrop.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace furrow {

float AutoScallingCrop::barFill() const {
    const Image* bar = fillImagesForValues.get();
    return bar ? bar->fillAmount() : 0.f;
}

void AutoScallingCrop::initialise() {
    isCompleted = false;
    if (SceneObject* model = objectToScale.get()) {
        const glm::vec3 s = model->transform().localScale();
        scale.x = s.x;
        scale.z = s.z;
    }
    scale.y = reverse ? 1.f : 0.f;
    lastValue = barFill();
}

void AutoScallingCrop::Setreverse(bool rev) {
    reverse = rev;
    setEnabled(true);
    initialise();
}

void AutoScallingCrop::onFrame() {
    const float fill = barFill();
    // lastValue is a high-water mark. A fill that drops does not lower it, so after 0.5 has been
    // seen, fills of 0.4 or 0.5 leave the height alone.
    if (fill > lastValue) {
        lastValue = fill;
        // The step depends on the fill itself, not on how far it rose: a fill of 0.5 in a 0.02 s
        // frame moves the height by 0.01.
        const float step = fill * time().smoothDelta();
        if (reverse) {
            scale.y -= step;
            if (scale.y <= reversedFloor) {
                scale.y = reversedFloor;
                isCompleted = true;
            }
        } else {
            scale.y += step;
            if (scale.y > 1.f) {
                scale.y = 1.f;
                isCompleted = true;
            }
        }
    }
    // Written even when the bar stood still, so the start height set by initialise() reaches the
    // model too.
    if (SceneObject* model = objectToScale.get()) model->transform().setLocalScale(scale);
}

void AutoScallingCrop::reflect(TypeRegistry& r) {
    r.component<AutoScallingCrop>("AutoScallingCrop")
        .field("fillImagesForValues", &AutoScallingCrop::fillImagesForValues)
        .field("objectToScale", &AutoScallingCrop::objectToScale)
        .field("scale", &AutoScallingCrop::scale)
        .field("lastValue", &AutoScallingCrop::lastValue)
        .field("reverse", &AutoScallingCrop::reverse)
        .field("isCompleted", &AutoScallingCrop::isCompleted)
        .field("offLoadScalling", &AutoScallingCrop::offLoadScalling)
        .operation("Setreverse", &AutoScallingCrop::Setreverse);
}

}  // namespace furrow
