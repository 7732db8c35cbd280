/*
 * Registers the text component's fields and its alignment names for reflection.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void Text::reflect(TypeRegistry& r) {
    // The numbers are the enumerators' own values, row by row from the top left, so reordering
    // TextAlignment means changing this table too.
    r.enumeration<TextAlignment>("TextAlignment", {{"TopLeft", 0}, {"Top", 1}, {"TopRight", 2}, {"Left", 3},
                                                   {"Centre", 4}, {"Right", 5}, {"BottomLeft", 6}, {"Bottom", 7},
                                                   {"BottomRight", 8}});
    r.component<Text, Graphic>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("font", &Text::font)
        .field("wrap", &Text::wrap)
        .field("icon", &Text::icon)
        .field("iconSize", &Text::iconSize);
}

}  // namespace furrow
