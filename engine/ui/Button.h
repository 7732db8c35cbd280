#pragma once
// A button: a click raises onClick (the calls configured in the scene, then listeners added from
// code) while it is interactable. Press and release reach any PointerHandler on its object, so a
// behaviour beside the button can act on holding it.
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace furrow {

class Button : public Selectable {
public:
    SceneEvent onClick;

    void onPointerClicked(const PointerEvent&) override;
    // Raises onClick at once, as a click would (when live and interactable), whatever covers the
    // button. Scripts that should act like a tap use EventSystem::click instead.
    void click();

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
