/*
 * Each frame writes its target and offset into the first LookatTarget found in the world. Unless
 * destroyAfterCall is set this goes on, overwriting values other code gives that component.
 */
#include "game/behaviours/LookatTargetHelper.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/LookatTarget.h"

namespace furrow {

void LookatTargetHelper::onFirstFrame() {
    if (!lookAtTarget) lookAtTarget = &object();
}

void LookatTargetHelper::onFrame() {
    LookatTarget* looker = world().findFirst<LookatTarget>();
    // Nothing found yet, so the helper stays and tries again next frame.
    if (!looker) return;
    looker->targetToLookAt = lookAtTarget;
    looker->offset = offset;
    if (destroyAfterCall) world().destroy(*this);
}

void LookatTargetHelper::reflect(TypeRegistry& r) {
    r.component<LookatTargetHelper>("LookatTargetHelper")
        .field("lookAtTarget", &LookatTargetHelper::lookAtTarget)
        .field("offset", &LookatTargetHelper::offset)
        .field("destroyAfterCall", &LookatTargetHelper::destroyAfterCall);
}

}  // namespace furrow
