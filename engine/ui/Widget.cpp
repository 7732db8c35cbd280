/*
 * Answers a widget's geometry questions through the UiTree functions; the widget stores no
 * rectangle, so each call asks the tree again.
 */
#include "engine/ui/Widget.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiTree.h"

namespace furrow {

UiRect Widget::rect() const { return layoutRectOf(object()); }
UiRect Widget::screenRect() const { return screenRectOf(object()); }
Canvas* Widget::canvas() const { return rootCanvasOf(object()); }

void Widget::reflect(TypeRegistry& r) {
    r.component<Widget>("Widget").field("raycastTarget", &Widget::raycastTarget);
}

}  // namespace furrow
