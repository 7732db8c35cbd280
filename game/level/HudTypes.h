#pragma once

namespace furrow {

class TypeRegistry;

// Registers the objective display, text typing and HUD feedback (game/level, apart from the level
// flow). Needs the core, UI, render, audio, physics, game-state and behaviour types registered first.
void registerHudTypes(TypeRegistry& registry);

}  // namespace furrow
