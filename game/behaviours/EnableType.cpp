/*
 * Registers the three enable choices by name, with the numbers the enum gives them.
 */
#include "game/behaviours/EnableType.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void reflectEnableType(TypeRegistry& r) {
    r.enumeration<EnableType>("EnableType", {{"None", 0}, {"OnEnable", 1}, {"OnDisable", 2}});
}

}  // namespace furrow
