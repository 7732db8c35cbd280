#pragma once
// A line or block of text, or an icon, drawn by the front end inside the widget's rectangle.
#include "engine/ui/Graphic.h"

#include <string>

namespace furrow {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;  // canvas units
    TextAlignment alignment = TextAlignment::TopLeft;
    std::string font;  // asset name; empty for the default font
    bool wrap = true;
    // A glyph of the icon font by its name ("pause", "arrow-left-bold"), drawn in place of `text`
    // where the front end has that icon; `text` stays the words shown without it.
    std::string icon;
    int iconSize = 0;  // canvas units; 0: as fontSize

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
