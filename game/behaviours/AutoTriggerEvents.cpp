/*
 * Sends trigger and collision callbacks through one filter, which checks the kind of contact, the
 * tag and the phase before it raises an event. Enabling prepares the collider to match the chosen
 * kind. The random child operations are separate and share only the helper that picks the child.
 */
#include "game/behaviours/AutoTriggerEvents.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoTriggerEvents::onEnabled() {
    if (!colliderToInteract) colliderToInteract = get<Collider>();
    // Overrides the collider's scene setting: Trigger sets the flag and any other interaction type
    // clears it.
    if (Collider* c = colliderToInteract.get()) c->isTrigger = interactionType == ObjectInteractionType::Trigger;
    else log::error("AutoTriggerEvents on \"{}\": no collider is set and its object has none; add one", object().path());
}

void AutoTriggerEvents::onTriggerEntered(Collider& other) { contact(other, true, true); }
void AutoTriggerEvents::onTriggerLeft(Collider& other) { contact(other, true, false); }
// Collisions report only their beginning, so actionOnExit can come only from leaving a trigger
// volume.
void AutoTriggerEvents::onCollided(Collider& other) { contact(other, false, true); }

void AutoTriggerEvents::contact(Collider& other, bool trigger, bool begins) {
    // Each of these two tests rejects just the opposite kind, so a type that is neither Trigger
    // nor Collision passes both.
    if (trigger && interactionType == ObjectInteractionType::Collision) return;
    if (!trigger && interactionType == ObjectInteractionType::Trigger) return;
    if (!tagContains(other.object().tag(), tagToDetect)) return;
    // EventsOn::None matches neither line below, so nothing is raised. With Exit, a beginning
    // contact is ignored and an ending one raises actionOnExit.
    const bool both = callEventOn == EventsOn::Both;
    if (begins && (both || callEventOn == EventsOn::Enter)) raise(actionOnEnter);
    if (!begins && (both || callEventOn == EventsOn::Exit)) raise(actionOnExit);
}

// Returns null, with a warning, for a missing or childless parent, so an index is never drawn from
// zero children. Callers must check the result.
SceneObject* AutoTriggerEvents::randomChild(Ref<SceneObject> parent) {
    SceneObject* p = parent.get();
    if (!p || p->childCount() == 0) {
        warning_.warn(*this, p ? "AutoTriggerEvents: the object to pick a child from has no children"
                               : "AutoTriggerEvents: no object to pick a child from");
        return nullptr;
    }
    return p->child(randomIndex(world(), p->childCount()));
}

void AutoTriggerEvents::RandomeEnable(Ref<SceneObject> t) {
    // All direct children are hidden before the draw, which leaves the picked one as the only one
    // switched on. A missing parent is skipped here and reported by randomChild.
    if (SceneObject* p = t.get())
        for (const auto& child : p->children()) child->setActive(false);
    if (SceneObject* picked = randomChild(t)) picked->setActive(true);
}

void AutoTriggerEvents::RandomeDisable(Ref<SceneObject> t) {
    // The draw covers active and inactive children alike, so it may pick one that is already
    // hidden and change nothing.
    if (SceneObject* picked = randomChild(t)) picked->setActive(false);
}

void AutoTriggerEvents::reflect(TypeRegistry& r) {
    // These names and numbers repeat the enum in the header, so the two must be changed together.
    r.enumeration<EventsOn>("AutoTriggerEvents.EventsOn", {{"None", 0}, {"Both", 1}, {"Enter", 2}, {"Exit", 3}});
    r.component<AutoTriggerEvents>("AutoTriggerEvents")
        .field("interactionType", &AutoTriggerEvents::interactionType)
        .field("callEventOn", &AutoTriggerEvents::callEventOn)
        .field("actionOnEnter", &AutoTriggerEvents::actionOnEnter)
        .field("actionOnExit", &AutoTriggerEvents::actionOnExit)
        .field("colliderToInteract", &AutoTriggerEvents::colliderToInteract)
        .field("tagToDetect", &AutoTriggerEvents::tagToDetect)
        .operation("RandomeEnable", &AutoTriggerEvents::RandomeEnable)
        .operation("RandomeDisable", &AutoTriggerEvents::RandomeDisable);
}

}  // namespace furrow
