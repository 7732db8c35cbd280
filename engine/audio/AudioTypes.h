#pragma once
// The audio components for the registry: AudioSource and AudioListener.
namespace furrow {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& registry);

}  // namespace furrow
