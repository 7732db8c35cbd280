#pragma once
// Press, release and click of the widget on this object as scene-configured events, for binding
// them to operations of other components without code (an on-screen pedal's press and release).
// Unlike a Button it has no interactable flag or tints; it passes the calls on and knows whether
// a pointer holds it, which the front end shows as a pressed look.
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

    void onPointerPressed(const PointerEvent&) override {
        ++held_;
        onPressed.invoke();
    }
    void onPointerReleased(const PointerEvent&) override {
        if (held_ > 0) --held_;
        onReleased.invoke();
    }
    void onPointerClicked(const PointerEvent&) override { onClicked.invoke(); }
    bool isPressed() const { return held_ > 0; }

    static void reflect(TypeRegistry& registry);

protected:
    void onDisabled() override { held_ = 0; }

private:
    int held_ = 0;  // pointers holding it
};

}  // namespace furrow
