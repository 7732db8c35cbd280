#pragma once
// The on-screen steering wheel. The UI turns it with setValue(degrees) while the pointer holds it
// (press/release); let go, it turns back to the middle at `returnSpeed`. Steering is the angle
// over `maxAngle`, used while the control mode is the steering wheel. Its object turns with the
// angle, so the wheel's picture shows it.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {

// A finger (or the mouse) dragged around the wheel's centre turns it by the angle it sweeps, and
// holds it while it drags.
class SteeringWheelControl : public Component, public DragHandler {
public:
    float maxAngle = 270;     // degrees either way
    float returnSpeed = 540;  // degrees per second once let go
    float angle = 0;
    bool held = false;

    void press() { held = true; }
    void release() { held = false; }
    void setValue(float degrees);
    float steer() const;

    void onDragBegan(const PointerEvent& e) override;
    void onDragged(const PointerEvent& e) override;
    void onDragEnded(const PointerEvent& e) override;  // let go: it turns back

    static void reflect(TypeRegistry& registry);

protected:
    void onFrame() override;
    void onDisabled() override;

private:
    void report();
    // The pointer's direction from the wheel's centre, in degrees clockwise on the screen.
    float pointerAngle(const PointerEvent& e) const;
    float lastPointerAngle_ = 0;
};

}  // namespace furrow::sdk
