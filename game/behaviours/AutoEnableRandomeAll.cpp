/*
 * A chain of routines, each of which handles one random pick, counts it, waits a step and starts
 * the next until the count reaches the list's length.
 */
#include "game/behaviours/AutoEnableRandomeAll.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/BehaviourSupport.h"

namespace furrow {

void AutoEnableRandomeAll::GetAll() {
    if (!objectsToEnable.empty()) return;
    for (const auto& child : object().children()) objectsToEnable.push_back(child.get());
}

void AutoEnableRandomeAll::onEnabled() {
    counter = 0;
    // An empty list must not get past here, as the routine needs at least one entry to pick from.
    if (objectsToEnable.empty()) {
        log::error("AutoEnableRandomeAll on \"{}\": the list of objects is empty; fill it in the scene or call GetAll",
                   object().path());
        return;
    }
    startRoutine(EnableRandomly());
}

Routine AutoEnableRandomeAll::EnableRandomly() {
    const int n = static_cast<int>(objectsToEnable.size());
    const std::size_t r = randomIndex(world(), objectsToEnable.size());
    SceneObject* picked = objectsToEnable[r].get();
    // A repeated pick starts a second chain beside this one. With two objects, if the second run
    // picks the first object again, it starts a third; both count, and `counter` goes from 1 to 3.
    if (picked && picked->activeInHierarchy() && loopCounter < n) {
        ++loopCounter;
        startRoutine(EnableRandomly());
        co_await wait::nextFrame();
    }
    // Read again because the object may have been destroyed during the wait; an empty entry shows
    // nothing but still counts.
    if ((picked = objectsToEnable[r].get())) picked->setActive(true);
    ++counter;
    co_await wait::seconds(stepDelay);
    if (counter < static_cast<int>(objectsToEnable.size())) startRoutine(EnableRandomly());
}

void AutoEnableRandomeAll::reflect(TypeRegistry& r) {
    r.component<AutoEnableRandomeAll>("AutoEnableRandomeAll")
        .field("objectsToEnable", &AutoEnableRandomeAll::objectsToEnable)
        .field("counter", &AutoEnableRandomeAll::counter)
        .field("loopCounter", &AutoEnableRandomeAll::loopCounter)
        .operation("GetAll", &AutoEnableRandomeAll::GetAll);
}

}  // namespace furrow
