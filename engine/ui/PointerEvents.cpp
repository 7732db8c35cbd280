/*
 * Registers the three events for reflection; the count of holding pointers is left out, being
 * run-time state.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void PointerEvents::reflect(TypeRegistry& r) {
    r.component<PointerEvents>("PointerEvents")
        .field("onPressed", &PointerEvents::onPressed)
        .field("onReleased", &PointerEvents::onReleased)
        .field("onClicked", &PointerEvents::onClicked);
}

}  // namespace furrow
