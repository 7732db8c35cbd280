/*
 * Replaces the sequencer's whole tool list with this component's own each time it is enabled, then
 * optionally removes itself.
 */
#include "game/farming/ToolsHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void ToolsHolder::onEnabled() {
    if (ToolsController* sequencer = ToolsController::instance.get()) {
        sequencer->tool = tool;
    } else {
        log::error("ToolsHolder on \"{}\": no ToolsController is registered yet; its object must come "
                   "before this one in the scene file",
                   object().path());
    }
    // This runs whether or not a sequencer was found, so with the flag set a missed hand-over is
    // not repeated by a later enable.
    if (destroyAfterCall) world().destroy(*this);
}

void ToolsHolder::reflect(TypeRegistry& r) {
    r.component<ToolsHolder>("ToolsHolder")
        .field("tool", &ToolsHolder::tool)
        .field("destroyAfterCall", &ToolsHolder::destroyAfterCall);
}

}  // namespace furrow
