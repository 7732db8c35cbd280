#pragma once

namespace furrow {

class TypeRegistry;

// Registers the level flow (game/level: GamePlayHandler, CutScenHandler). Needs the core, engine
// module, vehicle, analytics, game-state, farming and sound types registered first.
void registerLevelFlowTypes(TypeRegistry& registry);

}  // namespace furrow
