#pragma once
// The base of everything the UI draws or hit-tests. A live widget with raycastTarget set takes
// the pointer where its rectangle is; the event then goes to the handlers on its object or the
// nearest ancestor that has some (see PointerHandler.h), so a button's label clicks the button.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace furrow {

class Canvas;
class TypeRegistry;

class Widget : public Component {
public:
    bool raycastTarget = true;

    // In the units of its root canvas.
    UiRect rect() const;
    UiRect screenRect() const;
    glm::vec2 centre() const { return rect().centre(); }
    Canvas* canvas() const;

    static void reflect(TypeRegistry& registry);

protected:
    Widget() = default;
};

}  // namespace furrow
