/*
 * Matches the tag of a body inside the zone against a list of entries and runs the consequences of
 * each match. There is no stop at the first match, so several entries with the same tag all run,
 * in list order. Within an entry the level is won first, then come the sound and the fade, and the
 * entry's event is last.
 */
#include "game/farming/ToolJoinerHelper.h"

#include "engine/core/LateBinding.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/ToolsController.h"
#include "game/state/LevelHud.h"
#include "game/state/ScreenFader.h"

namespace furrow {

void ToolJoinerHelper::onTriggerStaying(Collider& other) {
    // Copied first: an entry's event may deactivate or destroy the collider's object.
    const std::string tag = other.object().tag();
    // By index and by copy of the event: an event may edit this list.
    for (std::size_t i = 0; i < joiner.size(); ++i) {
        if (joiner[i].tagToDetect != tag) continue;
        if (joiner[i].isGameComplete)
            if (LevelHud* hud = LevelHud::of()) hud->LevelWon();
        callOperation(findComponentByClass(world(), "SoundManager"), "PlayTaskDoneSound", {Value(0), Value(false)});
        // The fader is reached through the live ToolsController; without one the fade is skipped
        // and the event still fires.
        if (ToolsController* tc = ToolsController::instance.get())
            if (ScreenFader* fader = ScreenFader::in(tc->imagerFader.get())) fader->FadedEffect(true);
        // Checked again because the calls above may have shortened the list since the loop test.
        if (i < joiner.size()) {
            const SceneEvent event = joiner[i].actionComplete.onActionComplete;
            event.invoke();
        }
    }
}

void ToolJoinerHelper::reflect(TypeRegistry& r) {
    r.record<JoinerHelper>("JoinerHelper")
        .field("tagToDetect", &JoinerHelper::tagToDetect)
        .field("isGameComplete", &JoinerHelper::isGameComplete)
        .field("actionComplete", &JoinerHelper::actionComplete);
    r.component<ToolJoinerHelper>("ToolJoinerHelper").field("joiner", &ToolJoinerHelper::joiner);
}

}  // namespace furrow
