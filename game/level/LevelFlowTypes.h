#pragma once

namespace furrow {

class TypeRegistry;

// Registers the level flow (game/level: GamePlayHandler, CutScenHandler), the sound manager with
// its companions (game/audio) and the loading screens (game/menu). Needs the core, engine module,
// vehicle, analytics, game-state and farming types registered first.
void registerLevelFlowTypes(TypeRegistry& registry);

}  // namespace furrow
