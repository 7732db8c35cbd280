/*
 * Each enabling schedules a call by name, and that call finds the animator and writes the speed to
 * it. The same operation is registered for outside callers, who may run it before the delay is
 * over.
 */
#include "game/behaviours/AutoAnimatorspeed.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"

namespace furrow {

void AutoAnimatorspeed::onEnabled() { callLater("SetAnimatorSpeed", startDelay); }

void AutoAnimatorspeed::SetAnimatorSpeed() {
    // The animator found is kept in the field, so later enablings don't search again.
    if (!animator) animator = get<Animator>();
    if (Animator* a = animator.get()) {
        a->speed = animSpeed;
        SetSpeedIndividualy();
    } else {
        log::warn("AutoAnimatorspeed on \"{}\": no animator to set the speed of", object().path());
    }
    // Drops a call still waiting: with a startDelay of 2, a direct call after 1 second sets the
    // speed at once and nothing follows at 2.
    cancelCall("SetAnimatorSpeed");
}

void AutoAnimatorspeed::SetSpeedIndividualy() {
    if (Animator* a = animator.get(); a && a->currentState() == animName) a->speed = animSpeed;
}

void AutoAnimatorspeed::reflect(TypeRegistry& r) {
    r.component<AutoAnimatorspeed>("AutoAnimatorspeed")
        .field("animator", &AutoAnimatorspeed::animator)
        .field("animName", &AutoAnimatorspeed::animName)
        .field("animSpeed", &AutoAnimatorspeed::animSpeed)
        .field("startDelay", &AutoAnimatorspeed::startDelay)
        .operation("SetAnimatorSpeed", &AutoAnimatorspeed::SetAnimatorSpeed);
}

}  // namespace furrow
