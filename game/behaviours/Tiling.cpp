/*
 * Registers the record's two fields under their own names, so that scene data can fill them.
 */
#include "game/behaviours/Tiling.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void Tiling::reflect(TypeRegistry& r) {
    r.component<Tiling>("Tiling")
        .field("LightMapIndexNumber", &Tiling::LightMapIndexNumber)
        .field("LightMapOffset", &Tiling::LightMapOffset);
}

}  // namespace furrow
