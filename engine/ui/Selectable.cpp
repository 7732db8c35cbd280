/*
 * Counts the pointers holding the widget and derives its visual state and tint from that count and
 * interactable. Nothing derived is stored, so a change of interactable shows at the next read.
 */
#include "engine/ui/Selectable.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace furrow {

VisualState Selectable::visualState() const {
    // Disabled wins over pressed, so a widget switched off under a finger shows as disabled.
    if (!interactable) return VisualState::Disabled;
    return isPressed() ? VisualState::Pressed : VisualState::Normal;
}

Color Selectable::stateColor() const {
    switch (visualState()) {
        case VisualState::Pressed: return pressedColor;
        case VisualState::Disabled: return disabledColor;
        case VisualState::Normal: break;
    }
    return normalColor;
}

void Selectable::onPointerPressed(const PointerEvent&) {
    // A count and not a flag: with two fingers down, lifting one leaves the widget pressed.
    if (interactable) ++pressedPointers_;
}

// A release always undoes its press, even if the widget stopped being interactable meanwhile.
void Selectable::onPointerReleased(const PointerEvent&) {
    // The count can be 0 here if the press came while not interactable or onDisabled cleared it.
    if (pressedPointers_ > 0) --pressedPointers_;
}

void Selectable::reflect(TypeRegistry& r) {
    r.enumeration<VisualState>("VisualState", {{"Normal", 0}, {"Pressed", 1}, {"Disabled", 2}});
    r.component<Selectable, Widget>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .computed<VisualState>("visualState", [](const Selectable& s) { return s.visualState(); });
}

}  // namespace furrow
