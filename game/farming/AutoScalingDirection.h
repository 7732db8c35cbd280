#pragma once
// Grows or shrinks an object's local scale along the chosen axes at a fixed rate until an axis
// reaches a limit, then removes itself; the object keeps its final scale. The waterer and the
// sprayer add one to each plant they touch. Scaling runs while `isScalling` is set or the
// keyboard's up-arrow key is held.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/PooledComponent.h"

#include <cstdint>

#include <glm/glm.hpp>

namespace furrow {

class SceneObject;
class TypeRegistry;

// Which axes AutoScalingDirection changes. Values outside the list change no axis, yet the scale
// is written back and the completion check runs; None does nothing at all.
enum class ScallingDirection : std::int32_t { None = -1, All_Axis = 0, X_Axis = 1, Y_Axis = 2, Z_Axis = 3 };

// Pooled: tools add one to each plant they touch while the level runs.
class AutoScalingDirection : public Component, public PooledComponent<AutoScalingDirection> {
public:
    Ref<SceneObject> objectToScale;  // default: this object
    ScallingDirection directionType = ScallingDirection::All_Axis;
    bool forwardScalling = false;  // true grows, false shrinks
    float scalingSpeed = 5;        // scale units per second
    float max_Scale = 5;
    float min_Scale = 0.5f;
    bool isScalling = false;
    glm::vec3 scale{1};  // the current scale, taken from the object before the first frame
    bool completed = false;

    void ChangeForwardReverse() { forwardScalling = !forwardScalling; }
    void ChangeDirection(ScallingDirection direction) { directionType = direction; }
    void StartScaling() { isScalling = true; }
    void StopScaling() { isScalling = false; }

    // One scaling step at `speed` units per second of smoothed frame time.
    void ScallingObject(float speed);
    // Clamps to the limits; reaching either one completes the scaling.
    float ChcekLimit(float val);

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace furrow
