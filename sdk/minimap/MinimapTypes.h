#pragma once

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {
// Registers the MiniMap component. Call after registerCoreTypes.
void registerMinimapTypes(TypeRegistry& registry);
}  // namespace furrow::sdk
