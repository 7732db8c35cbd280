#pragma once
// A line or block of text, drawn by the front end inside the widget's rectangle.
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

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
