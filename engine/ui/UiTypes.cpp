/*
 * Fills a TypeRegistry with the UI's types by handing it to the static reflect function of each
 * class in turn. The calls share nothing but that registry, so their order is the one thing to
 * keep when a type is added.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/MapMarker.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace furrow {

// Bases before the classes that derive from them.
void registerUiTypes(TypeRegistry& r) {
    Canvas::reflect(r);
    RectLayout::reflect(r);
    // Widget derives from the core class Component, hence the need for registerCoreTypes before
    // this function.
    Widget::reflect(r);
    Graphic::reflect(r);
    Text::reflect(r);
    Image::reflect(r);
    Selectable::reflect(r);
    Button::reflect(r);
    Slider::reflect(r);
    ScrollBar::reflect(r);
    ScrollArea::reflect(r);
    InputField::reflect(r);
    PointerEvents::reflect(r);
    EventSystem::reflect(r);
    MapMarker::reflect(r);
    KeyShortcut::reflect(r);
}

}  // namespace furrow
