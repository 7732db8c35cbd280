#pragma once

namespace furrow {

class TypeRegistry;

// Registers the menu's components (game/menu): the loading screens, the main menu, mode, level
// and mission selection, the tractor shop with its showroom camera and effect, the daily reward,
// the settings, the item shop and the avatar block. Needs the core, UI, engine module and
// game-state types first.
void registerMenuTypes(TypeRegistry& registry);

}  // namespace furrow
