#pragma once
// Calls between components whose classes need not be known at compile time: a component is found
// by its registered class name and its operations are called by name through the type registry.
// Game pieces use this to talk to pieces that a scene may or may not contain.
#include "engine/reflect/Value.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace furrow {

class Component;
class World;

// The first component, in scene order, of the registered class `className` (or a subclass) on an
// object active in the hierarchy; nullptr when there is none.
Component* findComponentByClass(const World& world, std::string_view className);
// The component of class `className` on `object`, or nullptr.
Component* componentByClass(const SceneObject& object, std::string_view className);

// Calls `operation` on `target` with `args`. A null target does nothing and returns none; a call
// that fails (no such operation, wrong arguments) is logged and returns none.
Value callOperation(Component* target, std::string_view operation, std::span<const Value> args);
// The same with the arguments written in place ({a, b}: no list is allocated) or in a vector.
inline Value callOperation(Component* target, std::string_view operation, std::initializer_list<Value> args = {}) {
    return callOperation(target, operation, std::span<const Value>(args.begin(), args.size()));
}
inline Value callOperation(Component* target, std::string_view operation, const std::vector<Value>& args) {
    return callOperation(target, operation, std::span<const Value>(args));
}
// Reads or writes a registered field or property by name; failures are logged.
Value readField(const Component* target, std::string_view field);
bool writeField(Component* target, std::string_view field, const Value& value);

}  // namespace furrow
