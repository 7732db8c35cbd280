/*
 * Cross-casts the game state's flow controller to LevelHud; no controller gives nullptr.
 */
#include "game/state/LevelHud.h"

#include "engine/core/Component.h"
#include "game/state/GameManager.h"

namespace furrow {

LevelHud* LevelHud::of() { return dynamic_cast<LevelHud*>(GameManager::Instance().GamePlayHandler()); }

}  // namespace furrow
