/*
 * Each enabling files a delayed destroy request with the world, for the set object or else its
 * own; disabling the component does not withdraw it here.
 */
#include "game/behaviours/AutoDestroy.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoDestroy::onEnabled() {
    SceneObject* target = disablObject.get();
    world().destroy(target ? *target : object(), disableDelay);
}

void AutoDestroy::reflect(TypeRegistry& r) {
    r.component<AutoDestroy>("AutoDestroy")
        .field("disableDelay", &AutoDestroy::disableDelay)
        .field("disablObject", &AutoDestroy::disablObject);
}

}  // namespace furrow
