/*
 * The four physics callbacks feed a single filter, contact, which raises at most one scene event
 * per call. A contact has to pass the interaction kind first, then the tag, and then the choice of
 * phases. Enabling prepares the collider that the physics works with.
 */
#include "game/behaviours/AutoColliderEvents.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoColliderEvents::onEnabled() {
    if (!colliderToInteract) colliderToInteract = get<Collider>();
    // Written on each enabling, so it overrides the trigger flag set in the scene; the None type
    // makes the collider solid, just as Collision does.
    if (Collider* c = colliderToInteract.get()) c->isTrigger = interactionType == ObjectInteractionType::Trigger;
    else log::error("AutoColliderEvents on \"{}\": no collider is set and its object has none; add one", object().path());
}

void AutoColliderEvents::onTriggerEntered(Collider& other) { contact(other, true, Phase::Enter); }
void AutoColliderEvents::onTriggerStaying(Collider& other) { contact(other, true, Phase::Stay); }
void AutoColliderEvents::onTriggerLeft(Collider& other) { contact(other, true, Phase::Exit); }
void AutoColliderEvents::onCollided(Collider& other) { contact(other, false, Phase::Enter); }

// Tells the two kinds of contact apart by `trigger`, because a collision and a trigger entry both
// arrive as Phase::Enter.
void AutoColliderEvents::contact(Collider& other, bool trigger, Phase phase) {
    // These two checks reject only the opposite kind, so the None type lets both through.
    if (trigger && interactionType == ObjectInteractionType::Collision) return;
    if (!trigger && interactionType == ObjectInteractionType::Trigger) return;
    if (!tagContains(other.object().tag(), tagToDetect)) return;
    const EventsOn on = callEventOn;
    switch (phase) {
        case Phase::Enter:
            // Each phase lists the choices that include it. Enter_Exit raises actionOnEnter and
            // actionOnExit but skips the stay steps, Stay_Exit is silent on entry, and None
            // appears in no list, so it raises nothing.
            if (on == EventsOn::All || on == EventsOn::Enter || on == EventsOn::Enter_Exit) raise(actionOnEnter);
            break;
        case Phase::Stay:
            if (on == EventsOn::All || on == EventsOn::Stay || on == EventsOn::Stay_Exit) raise(actionOnSaty);
            break;
        case Phase::Exit:
            if (on == EventsOn::All || on == EventsOn::Exit || on == EventsOn::Enter_Exit || on == EventsOn::Stay_Exit)
                raise(actionOnExit);
            break;
    }
}

void AutoColliderEvents::reflect(TypeRegistry& r) {
    // The numbers repeat the enumerator values in the header; the two lists have to change
    // together.
    r.enumeration<EventsOn>("AutoColliderEvents.EventsOn", {{"None", 0}, {"All", 1}, {"Enter", 2}, {"Exit", 3},
                                                            {"Enter_Exit", 4}, {"Stay", 5}, {"Stay_Exit", 6}});
    r.component<AutoColliderEvents>("AutoColliderEvents")
        .field("interactionType", &AutoColliderEvents::interactionType)
        .field("callEventOn", &AutoColliderEvents::callEventOn)
        .field("actionOnEnter", &AutoColliderEvents::actionOnEnter)
        .field("actionOnSaty", &AutoColliderEvents::actionOnSaty)
        .field("actionOnExit", &AutoColliderEvents::actionOnExit)
        .field("colliderToInteract", &AutoColliderEvents::colliderToInteract)
        .field("tagToDetect", &AutoColliderEvents::tagToDetect);
}

}  // namespace furrow
