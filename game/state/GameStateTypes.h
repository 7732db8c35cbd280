#pragma once

namespace furrow {

class TypeRegistry;

// Registers the game state object, the gameplay enumerations and the level records, so scene
// files, scene events and the script console can name them.
void registerGameStateTypes(TypeRegistry& r);

}  // namespace furrow
