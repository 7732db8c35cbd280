#pragma once

namespace furrow {

class TypeRegistry;

// Registers the menu's components (game/menu): the main menu, mode, level and mission
// selection, the tractor shop with its showroom camera and effect, the daily reward, the
// settings, the item shop, the avatar block and the loading screens. Needs the core, engine
// module, game-state, HUD and level-flow types registered first.
void registerMenuTypes(TypeRegistry& registry);

}  // namespace furrow
