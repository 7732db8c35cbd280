#pragma once
// Small helpers shared by the reusable behaviours and the HUD: the sound manager reached by its
// class name (it belongs to another module and a scene may lack it), and random picks.
#include "engine/reflect/Value.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace furrow {

class World;

// Calls `operation` on the scene's SoundManager; nothing happens while the scene has none.
void callSoundManager(const World& world, std::string_view operation, std::vector<Value> args = {});
// SoundManager.PlayAlertSound(false): one random alert clip.
void playAlertSound(const World& world);

// Uniform in 0 .. count - 1 from the world's random source; count must be above 0.
std::size_t randomIndex(const World& world, std::size_t count);

}  // namespace furrow
