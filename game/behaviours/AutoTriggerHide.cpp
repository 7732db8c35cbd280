/*
 * Filters entering bodies by tag, hides the target and raises the event; no state is kept, so each
 * matching entry does this again.
 */
#include "game/behaviours/AutoTriggerHide.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/EventRelay.h"

namespace furrow {

void AutoTriggerHide::onTriggerEntered(Collider& other) {
    if (!other.object().hasTag(tagtoDetect)) return;
    // The event comes after the hiding, so even the component's own object is already switched off
    // when listeners run.
    SceneObject* target = hideObject.get();
    (target ? *target : object()).setActive(false);
    raise(actionComplete);
}

void AutoTriggerHide::reflect(TypeRegistry& r) {
    r.component<AutoTriggerHide>("AutoTriggerHide")
        .field("tagtoDetect", &AutoTriggerHide::tagtoDetect)
        .field("hideObject", &AutoTriggerHide::hideObject)
        .field("actionComplete", &AutoTriggerHide::actionComplete);
}

}  // namespace furrow
