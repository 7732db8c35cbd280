/*
 * Runs a loop from each enabling that triggers an animator until a counter kept in the component
 * reaches its limit. A later enabling therefore only gets the rounds that are left.
 */
#include "game/behaviours/AutoanimatorRepeat.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"

namespace furrow {

void AutoanimatorRepeat::onEnabled() {
    if (!anim) anim = get<Animator>();
    startRoutine(Repeat());
}

Routine AutoanimatorRepeat::Repeat() {
    // With maxCount 2 and both delays 5, the triggers fall at 5 and 15 seconds and the loop ends
    // at 20.
    while (counter < maxCount) {
        co_await wait::realSeconds(delay);
        if (Animator* a = anim.get()) a->setTrigger(paramName);
        else warning_.warn(*this, "AutoanimatorRepeat has no animator to trigger");
        co_await wait::realSeconds(animRunDelay);
        // A round without an animator counts too.
        ++counter;
    }
}

void AutoanimatorRepeat::reflect(TypeRegistry& r) {
    r.component<AutoanimatorRepeat>("AutoanimatorRepeat")
        .field("anim", &AutoanimatorRepeat::anim)
        .field("maxCount", &AutoanimatorRepeat::maxCount)
        .field("delay", &AutoanimatorRepeat::delay)
        .field("animRunDelay", &AutoanimatorRepeat::animRunDelay)
        .field("paramName", &AutoanimatorRepeat::paramName)
        .field("counter", &AutoanimatorRepeat::counter);
}

}  // namespace furrow
