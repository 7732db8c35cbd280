/*
 * Registers the component by name alone, with no fields or operations.
 */
#include "game/behaviours/AnimatorEventsHolder.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AnimatorEventsHolder::reflect(TypeRegistry& r) { r.component<AnimatorEventsHolder>("AnimatorEventsHolder"); }

}  // namespace furrow
