/*
 * Passes the registry on to MiniMap::reflect(), which describes the component.
 */
#include "sdk/minimap/MinimapTypes.h"

#include "sdk/minimap/MiniMap.h"

namespace furrow::sdk {

void registerMinimapTypes(TypeRegistry& registry) { MiniMap::reflect(registry); }

}  // namespace furrow::sdk
