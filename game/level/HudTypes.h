#pragma once

namespace furrow {

class TypeRegistry;

// Registers the objective display, text typing and HUD feedback (game/level, apart from the level
// flow) and the reusable timed behaviours (game/behaviours). Needs the core, UI, render, audio,
// physics and game-state types registered first.
void registerHudTypes(TypeRegistry& registry);

}  // namespace furrow
