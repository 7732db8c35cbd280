#pragma once

namespace furrow {

class TypeRegistry;

// Registers the loading screens (game/menu). Needs the core, UI and engine module types first.
void registerMenuTypes(TypeRegistry& registry);

}  // namespace furrow
