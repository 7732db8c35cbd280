#pragma once
// A stored sound set: single clips by role, four clip lists and three switches. Scenes may hold
// one; nothing in the game reads it.
#include <string>
#include <vector>

namespace furrow {

class TypeRegistry;

struct SoundData {
    // Single clips (clip names of the library).
    std::string buttonClick, popUp, alert, taskDone, levelComplete, levelFail, countDown, typing, counting,
        coin, reward, unlock, purchase, engineStart, engineIdle, backgroundMusic, ambience;
    std::vector<std::string> pickUps, drops, hits, pain;
    bool IsOn = true;
    bool IsHigh = true;
    bool IsMusicOn = true;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
