/*
 * Hands the registry on to Input::reflect, so callers need not include Input.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/Input.h"

namespace furrow {

void registerInputTypes(TypeRegistry& registry) { Input::reflect(registry); }

}  // namespace furrow
