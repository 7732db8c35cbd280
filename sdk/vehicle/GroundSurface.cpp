/*
 * Registers the dust amount and dust colour of a ground surface with the type registry.
 */
#include "sdk/vehicle/GroundSurface.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow::sdk {

void GroundSurface::reflect(TypeRegistry& r) {
    r.component<GroundSurface>("GroundSurface").field("dust", &GroundSurface::dust).field("color", &GroundSurface::color);
}

}  // namespace furrow::sdk
