/*
 * Registers a component that has no fields and no operations of its own.
 */
#include "game/behaviours/AutoTriggerStay.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoTriggerStay::reflect(TypeRegistry& r) { r.component<AutoTriggerStay>("AutoTriggerStay"); }

}  // namespace furrow
