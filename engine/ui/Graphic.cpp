/*
 * Registers Graphic with reflection as a Widget that adds one field, color.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void Graphic::reflect(TypeRegistry& r) { r.component<Graphic, Widget>("Graphic").field("color", &Graphic::color); }

}  // namespace furrow
