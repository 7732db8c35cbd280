#pragma once
// Holds a level's objective message for the scene; no code reads it.
#include "engine/core/Component.h"

#include <string>

namespace furrow {

class LevelsObectiveHelper : public Component {
public:
    std::string currentLevelMessage;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
