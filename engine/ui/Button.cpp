/*
 * Raises onClick for a pointer click or a direct call of click(), but only while the button is
 * live and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void Button::onPointerClicked(const PointerEvent&) { click(); }

void Button::click() {
    if (isLive() && interactable) onClick.invoke();
}

void Button::reflect(TypeRegistry& r) {
    r.component<Button, Selectable>("Button").field("onClick", &Button::onClick).operation("click", &Button::click);
}

}  // namespace furrow
