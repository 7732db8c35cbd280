/*
 * Switches trolley models by hiding both before showing the requested one, so a change never
 * leaves the previous model visible; an empty model reference is skipped.
 */
#include "game/farming/TrollyManager.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

namespace {
void show(const Ref<SceneObject>& model, bool active) {
    if (SceneObject* o = model.get()) o->setActive(active);
}
}  // namespace

void TrollyManager::DisbaleAll(int enable) {
    show(trolly1, false);
    show(trolly2, false);
    // Any value other than 1 or 2 leaves both hidden, which is how the first frame clears them
    // with 0.
    if (enable == 2) show(trolly2, true);
    else if (enable == 1) show(trolly1, true);
}

void TrollyManager::reflect(TypeRegistry& r) {
    r.component<TrollyManager>("TrollyManager")
        .field("trolly1", &TrollyManager::trolly1)
        .field("trolly2", &TrollyManager::trolly2)
        .operation("EnableTrolly1", &TrollyManager::EnableTrolly1)
        .operation("EnableTrolly2", &TrollyManager::EnableTrolly2)
        .operation("DisbaleAll", &TrollyManager::DisbaleAll);
}

}  // namespace furrow
