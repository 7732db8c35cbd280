#pragma once

namespace furrow {
class TypeRegistry;
// Registers the object model itself: Component, SceneObject, scene events.
void registerCoreTypes(TypeRegistry& registry);
}  // namespace furrow
