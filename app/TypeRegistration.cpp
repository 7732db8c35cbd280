#include "app/TypeRegistration.h"

#include "engine/core/CoreTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

// One call per module, lower layers first: a class must be registered before classes that
// derive from it or hold it in a field.
void registerAllTypes(TypeRegistry& r) {
    registerCoreTypes(r);
    // engine: physics, UI, render, audio, input, application services
    // packages (sdk/): vehicle
    // game
}

}  // namespace furrow
