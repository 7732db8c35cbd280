/*
 * Publishes a component with one message string to the type registry, which makes the string
 * reachable by name.
 */
#include "game/level/LevelsObectiveHelper.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void LevelsObectiveHelper::reflect(TypeRegistry& r) {
    r.component<LevelsObectiveHelper>("LevelsObectiveHelper")
        .field("currentLevelMessage", &LevelsObectiveHelper::currentLevelMessage);
}

}  // namespace furrow
