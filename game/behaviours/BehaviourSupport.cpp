#include "game/behaviours/BehaviourSupport.h"

#include "engine/core/LateBinding.h"
#include "engine/core/World.h"

namespace furrow {

void callSoundManager(const World& world, std::string_view operation, std::vector<Value> args) {
    callOperation(findComponentByClass(world, "SoundManager"), operation, std::move(args));
}

void playAlertSound(const World& world) { callSoundManager(world, "PlayAlertSound", {Value(false)}); }

std::size_t randomIndex(const World& world, std::size_t count) { return world.random().index(count); }

}  // namespace furrow
