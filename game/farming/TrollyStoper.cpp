/*
 * Couples a trigger zone to the sequencer: entry turns the tool button on and holds the vehicle,
 * and leaving undoes those two, while the tool set on entry stays current.
 */
#include "game/farming/TrollyStoper.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/ToolsController.h"
#include "game/state/ScreenFader.h"

namespace furrow {

void TrollyStoper::onTriggerEntered(Collider& other) {
    if (other.object().tag() != tagToDetect) return;
    ToolsController* tc = ToolsController::instance.get();
    if (tc) {
        tc->EnableToolBtn(true);
        if (ScreenFader* fader = ScreenFader::in(tc->imagerFader.get())) fader->FadedEffect(true);
        tc->StopPlayer(true);
    }
    // The event fires even without a sequencer. Its handlers still see the previous current tool,
    // because the zone's own tool is assigned only afterwards and overwrites any tool they set.
    onEnter.onActionComplete.invoke();
    // The event may have replaced the sequencer (a reload); look it up again.
    if ((tc = ToolsController::instance.get())) tc->currentTool = tool;
}

void TrollyStoper::onTriggerLeft(Collider& other) {
    if (other.object().tag() != tagToDetect) return;
    if (ToolsController* tc = ToolsController::instance.get()) {
        tc->EnableToolBtn(false);
        tc->StopPlayer(false);
    }
}

void TrollyStoper::reflect(TypeRegistry& r) {
    r.component<TrollyStoper>("TrollyStoper")
        .field("tagToDetect", &TrollyStoper::tagToDetect)
        .field("tool", &TrollyStoper::tool)
        .field("onEnter", &TrollyStoper::onEnter);
}

}  // namespace furrow
