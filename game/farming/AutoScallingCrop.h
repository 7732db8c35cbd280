#pragma once
// A grain heap whose height follows the task's progress bar: in every frame in which the bar's
// fill grew, the heap grows (or, reversed, shrinks) by the fill amount times the smoothed frame
// time, so it moves faster the fuller the bar is. It stops at full height (1) or, reversed, at
// 0.009.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace furrow {

class Image;
class TypeRegistry;

class AutoScallingCrop : public Component {
public:
    static constexpr float reversedFloor = 0.009f;

    Ref<Image> fillImagesForValues;  // the progress bar's fill image
    Ref<SceneObject> objectToScale;  // the heap model
    glm::vec3 scale{1, 1, 1};        // applied every frame; x and z come from the model
    float lastValue = 0;             // fill amount last seen
    bool reverse = false;            // false: grows 0 to 1; true: shrinks 1 to 0.009
    bool isCompleted = false;
    bool offLoadScalling = false;    // unloading leaves this heap alone

    // Sets the direction, enables the component and starts it over.
    void Setreverse(bool rev);

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override { initialise(); }
    void onFrame() override;

private:
    void initialise();
    float barFill() const;
};

}  // namespace furrow
