#pragma once

namespace furrow {

class TypeRegistry;

// Registers the sound manager and its companions (game/audio). Needs the core, UI, audio and
// game-state types registered first.
void registerSoundTypes(TypeRegistry& registry);

}  // namespace furrow
