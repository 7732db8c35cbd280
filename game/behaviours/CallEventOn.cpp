/*
 * Registers the enumeration's names with their numbers, which must stay equal to those in the
 * header.
 */
#include "game/behaviours/CallEventOn.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void reflectCallEventOn(TypeRegistry& r) {
    r.enumeration<CallEventOn>("CallEventOn",
                               {{"None", 0}, {"OnCreated", 1}, {"OnFirstFrame", 2}, {"OnEnable", 3}, {"OnDisable", 4}});
}

}  // namespace furrow
