#pragma once
// A widget the front end paints with a colour: texts and images.
#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace furrow {

class Graphic : public Widget {
public:
    Color color;

    static void reflect(TypeRegistry& registry);

protected:
    Graphic() = default;
};

}  // namespace furrow
