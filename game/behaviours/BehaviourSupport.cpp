#include "game/behaviours/BehaviourSupport.h"

#include "engine/core/LateBinding.h"
#include "engine/core/World.h"

#include <cassert>

namespace furrow {

void callSoundManager(const World& world, std::string_view operation, std::vector<Value> args) {
    callOperation(findComponentByClass(world, "SoundManager"), operation, std::move(args));
}

void playAlertSound(const World& world) { callSoundManager(world, "PlayAlertSound", {Value(false)}); }

std::mt19937& behaviourRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

std::size_t randomIndex(std::size_t count) {
    assert(count > 0 && "a random pick needs at least one element");
    std::uniform_int_distribution<std::size_t> pick(0, count - 1);
    return pick(behaviourRandom());
}

}  // namespace furrow
