#pragma once
// Small helpers shared by the reusable behaviours and the HUD: the sound manager reached by its
// class name (it belongs to another module and a scene may lack it), and one random source.
#include "engine/reflect/Value.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace furrow {

class World;

// Calls `operation` on the scene's SoundManager; nothing happens while the scene has none.
void callSoundManager(const World& world, std::string_view operation, std::vector<Value> args = {});
// SoundManager.PlayAlertSound(false): one random alert clip.
void playAlertSound(const World& world);

// The random source of the behaviours; tests reseed it to make picks repeatable.
std::mt19937& behaviourRandom();
// Uniform in 0 .. count - 1; count must be above 0.
std::size_t randomIndex(std::size_t count);

}  // namespace furrow
