/*
 * Frames a cutscene with two events: enabling raises the start event and schedules StartGame by
 * the name reflect registers, and StartGame raises the end event before it asks for the object's
 * destruction.
 */
#include "game/level/CutScenHandler.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void CutScenHandler::onEnabled() {
    onCutSceneStart.invoke();
    callLater("StartGame", Delay);
}

void CutScenHandler::StartGame() {
    onCutSceneEnd.invoke();
    world().destroy(object());
}

void CutScenHandler::reflect(TypeRegistry& r) {
    r.component<CutScenHandler>("CutScenHandler")
        .field("onCutSceneStart", &CutScenHandler::onCutSceneStart)
        .field("onCutSceneEnd", &CutScenHandler::onCutSceneEnd)
        .field("Delay", &CutScenHandler::Delay)
        .operation("StartGame", &CutScenHandler::StartGame);
}

}  // namespace furrow
