#pragma once
// The render model's types for the registry: meshes, renderers, cameras, lights, particle effects,
// animators and the scene's render settings (with their enumerations and records).
namespace furrow {

class TypeRegistry;

void registerRenderTypes(TypeRegistry& registry);

}  // namespace furrow
