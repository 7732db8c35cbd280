#pragma once

namespace furrow {

class TypeRegistry;

// Registers the reusable timed behaviours of game/behaviours. Needs the core types registered first.
void registerBehaviourTypes(TypeRegistry& registry);

}  // namespace furrow
