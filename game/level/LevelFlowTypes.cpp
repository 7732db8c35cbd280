#include "game/level/LevelFlowTypes.h"

#include "game/level/CutScenHandler.h"
#include "game/level/GamePlayHandler.h"

namespace furrow {

void registerLevelFlowTypes(TypeRegistry& r) {
    // level flow
    GamePlayHandler::reflect(r);
    CutScenHandler::reflect(r);
}

}  // namespace furrow
