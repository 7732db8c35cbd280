#pragma once

namespace furrow {

class TypeRegistry;

// Registers every component and record of the farming gameplay (game/farming). Needs the core,
// engine module, vehicle, mini-map and game-state types registered first.
void registerFarmingTypes(TypeRegistry& registry);

}  // namespace furrow
