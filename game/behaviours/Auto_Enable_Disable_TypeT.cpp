/*
 * Flips a list of components to their starting states and then, from a routine, to their end
 * states one at a time. onEnabled checks the whole list before it touches anything, rebuilds
 * behaviour from it and hands the routine its own copy. One empty entry therefore leaves every
 * component as it was.
 */
#include "game/behaviours/Auto_Enable_Disable_TypeT.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void Auto_Enable_Disable_TypeT::onEnabled() {
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!components[i].component) {
            log::error("Auto_Enable_Disable_TypeT on \"{}\": entry {} has no component; nothing is switched",
                       object().path(), i);
            behaviour.clear();
            return;
        }
    }
    behaviour.clear();
    for (const Components& entry : components) {
        behaviour.push_back(entry.component);
        entry.component->setEnabled(!entry.enableBehaviour);
    }
    startRoutine(SwitchInTurn(components));
}

// Takes the list by value, so edits to components during the waits don't reach a running sequence.
// Delays add up: 1, 2 and 0.5 switch their entries at 1, 3 and 3.5 seconds.
Routine Auto_Enable_Disable_TypeT::SwitchInTurn(std::vector<Components> entries) {
    for (const Components& entry : entries) {
        co_await wait::realSeconds(entry.delayTime);
        // The component may have gone during the wait; its delay still counts.
        if (Component* c = entry.component.get()) c->setEnabled(entry.enableBehaviour);
    }
    if (destroyAfterUse) world().destroy(*this);
}

void Components::reflect(TypeRegistry& r) {
    r.record<Components>("Components")
        .field("component", &Components::component)
        .field("delayTime", &Components::delayTime)
        .field("enableBehaviour", &Components::enableBehaviour);
}

void Auto_Enable_Disable_TypeT::reflect(TypeRegistry& r) {
    r.component<Auto_Enable_Disable_TypeT>("Auto_Enable_Disable_TypeT")
        .field("components", &Auto_Enable_Disable_TypeT::components)
        .field("destroyAfterUse", &Auto_Enable_Disable_TypeT::destroyAfterUse)
        .field("behaviour", &Auto_Enable_Disable_TypeT::behaviour);
}

}  // namespace furrow
