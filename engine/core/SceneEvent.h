#pragma once
// An event configured in a scene: an ordered list of calls to bindable operations of scene
// objects (or their components) with constant arguments, plus listeners added from code.
#include "engine/base/Ref.h"
#include "engine/reflect/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace furrow {

class TypeRegistry;

struct EventCall {
    Ref<SceneObject> target;
    std::string component;  // empty: an operation of the object itself (such as setActive)
    std::string operation;
    std::vector<Value> arguments;
};

class SceneEvent {
public:
    std::vector<EventCall> calls;

    using ListenerId = std::uint64_t;
    ListenerId addListener(std::function<void()> listener);
    void removeListener(ListenerId id);
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Runs the calls in order, then the listeners. A call whose target is gone or that fails is
    // logged and skipped; the others still run.
    void invoke() const;

    static void reflect(TypeRegistry& registry);

private:
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextListener_ = 1;
};

}  // namespace furrow
