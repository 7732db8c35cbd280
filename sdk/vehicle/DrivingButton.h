#pragma once
// An on-screen pedal or button of the driving controls: gas, brake, steer left, steer right, or
// nitro (which also gives gas). The UI binds press() and release() to its pointer; while pressed
// its input rises to 1 at `sensitivity` per second (0: at once), once released it falls back.
// setValue() sets the input directly (an analogue control). Each change goes to the vehicle
// manager, which drives the active player vehicle with it. A button that stops being live lets go.
#include "engine/core/Component.h"

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {

enum class DrivingButtonRole { Gas = 0, Brake = 1, Left = 2, Right = 3, Nitro = 4 };

class DrivingButton : public Component {
public:
    DrivingButtonRole role = DrivingButtonRole::Gas;
    float sensitivity = 5;  // input per second while pressed or released; 0 jumps
    bool pressed = false;
    float input = 0;        // 0..1

    void press();
    void release();
    void setValue(float value);

    static void reflect(TypeRegistry& registry);

protected:
    void onFrame() override;
    void onDisabled() override;

private:
    void report() const;
};

}  // namespace furrow::sdk
