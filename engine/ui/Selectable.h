#pragma once
// A widget the player operates: buttons, sliders, scroll bars, input fields. It keeps the visual
// state the front end shows (normal, pressed, disabled) and the tints for each; nothing here draws.
// A selectable that is not interactable still takes the pointer (it covers what is below it) but
// does nothing with it. Other PointerHandler components on its object still get their calls.
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Widget.h"

namespace furrow {

class Graphic;

enum class VisualState { Normal, Pressed, Disabled };

class Selectable : public Widget, public PointerHandler {
public:
    bool interactable = true;
    // The graphic the front end tints by state (often the Image on the same object).
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    VisualState visualState() const;
    Color stateColor() const;
    bool isPressed() const { return pressedPointers_ > 0; }

    void onPointerPressed(const PointerEvent&) override;
    void onPointerReleased(const PointerEvent&) override;

    static void reflect(TypeRegistry& registry);

protected:
    Selectable() = default;
    void onDisabled() override { pressedPointers_ = 0; }

private:
    int pressedPointers_ = 0;
};

}  // namespace furrow
