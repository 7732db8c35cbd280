/*
 * Filters entering bodies by tag, shows the target and raises the event; no state is kept, so each
 * matching entry does this again.
 */
#include "game/behaviours/AutoTriggerShow.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/EventRelay.h"

namespace furrow {

void AutoTriggerShow::onTriggerEntered(Collider& other) {
    if (!other.object().hasTag(tagtoDetect)) return;
    // When showObject does not resolve, the component's own object is switched on instead, and the
    // event is still raised.
    SceneObject* target = showObject.get();
    (target ? *target : object()).setActive(true);
    raise(actionComplete);
}

void AutoTriggerShow::reflect(TypeRegistry& r) {
    r.component<AutoTriggerShow>("AutoTriggerShow")
        .field("tagtoDetect", &AutoTriggerShow::tagtoDetect)
        .field("showObject", &AutoTriggerShow::showObject)
        .field("actionComplete", &AutoTriggerShow::actionComplete);
}

}  // namespace furrow
