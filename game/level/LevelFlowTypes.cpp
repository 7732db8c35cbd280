#include "game/level/LevelFlowTypes.h"

#include "game/level/CutScenHandler.h"
#include "game/level/GamePlayHandler.h"
#include "game/level/ModeEnvironment.h"

namespace furrow {

void registerLevelFlowTypes(TypeRegistry& r) {
    // level flow
    GamePlayHandler::reflect(r);
    CutScenHandler::reflect(r);
    // the mode's light
    ModeEnvironment::reflect(r);
}

}  // namespace furrow
