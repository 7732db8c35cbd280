#pragma once
// The physics components for the registry: rigid bodies and colliders.
namespace furrow {

class TypeRegistry;

// Call after registerCoreTypes.
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace furrow
