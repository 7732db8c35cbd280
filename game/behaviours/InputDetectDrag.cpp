/*
 * Registers the drag flag under its own name with the type registry.
 */
#include "game/behaviours/InputDetectDrag.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void InputDetectDrag::reflect(TypeRegistry& r) {
    r.component<InputDetectDrag>("InputDetectDrag").field("isDragging", &InputDetectDrag::isDragging);
}

}  // namespace furrow
