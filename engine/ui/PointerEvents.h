#pragma once
// Press, release and click of the widget on this object as scene-configured events, for binding
// them to operations of other components without code (an on-screen pedal's press and release).
// Unlike a Button it has no interactable flag or visual state; it only passes the calls on.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerHandler.h"

namespace furrow {

class TypeRegistry;

class PointerEvents : public Component, public PointerHandler {
public:
    SceneEvent onPressed;
    SceneEvent onReleased;
    SceneEvent onClicked;

    void onPointerPressed(const PointerEvent&) override { onPressed.invoke(); }
    void onPointerReleased(const PointerEvent&) override { onReleased.invoke(); }
    void onPointerClicked(const PointerEvent&) override { onClicked.invoke(); }

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
