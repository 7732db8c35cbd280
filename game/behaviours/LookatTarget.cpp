/*
 * Each frame turns the object toward its target through lookAt. The offset is added as it stands,
 * not turned with the target; without a target the rotation is left alone.
 */
#include "game/behaviours/LookatTarget.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/MotionTypes.h"

namespace furrow {

void LookatTarget::onFrame() {
    if (SceneObject* target = targetToLookAt.get())
        lookAt(object().transform(), target->transform().position() + offset);
}

void LookatTarget::reflect(TypeRegistry& r) {
    r.component<LookatTarget>("LookatTarget")
        .field("targetToLookAt", &LookatTarget::targetToLookAt)
        .field("offset", &LookatTarget::offset);
}

}  // namespace furrow
