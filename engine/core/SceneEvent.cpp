/*
 * Raises an event by running its configured calls through the type registry and then the listeners
 * added from code. Each call is resolved afresh from its target reference and names, so it acts on
 * what the object holds at that moment. The registration at the end covers the configured calls
 * but not the listeners.
 */
#include "engine/core/SceneEvent.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

SceneEvent::ListenerId SceneEvent::addListener(std::function<void()> listener) {
    // Ids count up from 1 and are not reused, so removing an old id twice cannot take out a newer
    // listener.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneEvent::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void SceneEvent::invoke() const {
    for (const EventCall& call : calls) {
        SceneObject* target = call.target.get();
        if (!target) {
            log::warn("event call {}.{} skipped: its target object is gone", call.component, call.operation);
            continue;
        }
        const TypeRegistry& registry = target->world().registry();
        std::string error;
        if (call.component.empty() || call.component == "SceneObject") {
            // The result is used unchecked, so SceneObject must be registered before an event
            // calls an object's own operation.
            const ClassInfo* info = registry.find(typeid(SceneObject));
            registry.call(*info, target, call.operation, call.arguments, error);
        } else {
            const ClassInfo* info = registry.find(call.component);
            // An unregistered class name and a component the object lacks both end as null and
            // give the same warning.
            Handled* found = info ? registry.findComponentOn(target->handleId(), info->type) : nullptr;
            Component* component = static_cast<Component*>(found);
            if (!component) {
                log::warn("event call {}.{} skipped: \"{}\" has no {} component", call.component, call.operation,
                          target->path(), call.component);
                continue;
            }
            registry.call(*info, component, call.operation, call.arguments, error);
        }
        if (!error.empty()) log::error("event call on \"{}\" failed: {}", target->path(), error);
    }
    // Listeners may add or remove listeners; run the ones present when the event was raised.
    auto listeners = listeners_;
    // The copy is taken after the calls, so a listener added by a call runs in this round. One
    // added by another listener waits for the next, and one removed by another still runs now.
    for (auto& [id, listener] : listeners) listener();
}

void SceneEvent::reflect(TypeRegistry& r) {
    r.record<EventCall>("EventCall")
        .field("target", &EventCall::target)
        .field("component", &EventCall::component)
        .field("operation", &EventCall::operation)
        .field("arguments", &EventCall::arguments);
    r.record<SceneEvent>("SceneEvent").field("calls", &SceneEvent::calls);
}

}  // namespace furrow
