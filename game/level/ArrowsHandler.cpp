/*
 * Keeps four arrow groups mutually exclusive and gives callers one shared handler. The Enable
 * calls all go through showOnly, which walks the groups and switches each one. onCreated and
 * onDestroyed keep a list of live handlers, and instance() falls back on that list when the stored
 * handler is gone.
 */
#include "game/level/ArrowsHandler.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace furrow {

Ref<ArrowsHandler> ArrowsHandler::_instance;

namespace {
// Every handler created and not yet destroyed, in creation order (scene order at load): what
// instance() searches when nothing usable is stored.
std::vector<Ref<ArrowsHandler>>& createdHandlers() {
    static std::vector<Ref<ArrowsHandler>> all;
    return all;
}
}  // namespace

ArrowsHandler* ArrowsHandler::instance() {
    // A stored handler is returned even while its object is inactive; activity counts only in the
    // search below.
    if (ArrowsHandler* stored = _instance.get(); stored && !stored->isDestroyed()) return stored;
    auto& all = createdHandlers();
    // Dead entries must go first, because the search dereferences each one without a check.
    std::erase_if(all, [](const Ref<ArrowsHandler>& h) { return !h || h->isDestroyed(); });
    auto active = std::find_if(all.begin(), all.end(),
                               [](const Ref<ArrowsHandler>& h) { return h->object().activeInHierarchy(); });
    _instance = active == all.end() ? nullptr : active->get();
    return _instance.get();
}

void ArrowsHandler::onCreated() {
    createdHandlers().push_back(this);
    // The search accepts active objects only. If it finds none, this handler is stored whatever
    // its own state; a usable earlier one keeps its place.
    if (!instance()) _instance = this;
}

void ArrowsHandler::onDestroyed() {
    if (_instance.get() == this) _instance = nullptr;
    std::erase_if(createdHandlers(), [this](const Ref<ArrowsHandler>& h) { return !h || h.get() == this; });
}

void ArrowsHandler::onEnabled() { EnableToolsArrows(true); }

void ArrowsHandler::showOnly(const Ref<SceneObject>& shown, bool enable) {
    for (const Ref<SceneObject>* group : {&toolsArows, &levelArrows, &wareHouseArrows, &parkingArrows}) {
        // Compares the addresses of the fields, not the objects they refer to, so `shown` must be
        // one of these four members. Passing a copy of the reference would hide every group.
        if (SceneObject* o = group->get()) o->setActive(group == &shown ? enable : false);
    }
}

void ArrowsHandler::EnableToolsArrows(bool enable) { showOnly(toolsArows, enable); }
void ArrowsHandler::EnableLevelsArrows(bool enable) { showOnly(levelArrows, enable); }
void ArrowsHandler::EnableWareHousesArrows(bool enable) { showOnly(wareHouseArrows, enable); }
void ArrowsHandler::EnableParkingArrows(bool enable) { showOnly(parkingArrows, enable); }

void ArrowsHandler::reflect(TypeRegistry& r) {
    using A = ArrowsHandler;
    r.component<A>("ArrowsHandler")
        .field("toolsArows", &A::toolsArows)
        .field("levelArrows", &A::levelArrows)
        .field("parkingArrows", &A::parkingArrows)
        .field("wareHouseArrows", &A::wareHouseArrows)
        .operation("EnableToolsArrows", &A::EnableToolsArrows)
        .operation("EnableLevelsArrows", &A::EnableLevelsArrows)
        .operation("EnableWareHousesArrows", &A::EnableWareHousesArrows)
        .operation("EnableParkingArrows", &A::EnableParkingArrows);
}

}  // namespace furrow
