/*
 * Poses one tyre from one wheel each frame, and does nothing while either reference is empty.
 */
#include "game/farming/RotateTireHelper.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void RotateTireHelper::onFrame() {
    SceneObject* tyre = thisTire.get();
    SceneObject* wheel = otherTire.get();
    if (!tyre || !wheel) return;
    Transform& t = tyre->transform();
    // Taken again when thisTire is pointed at another object.
    if (restFor_ != thisTire.id()) {
        restFor_ = thisTire.id();
        restXZ_ = {t.localPosition().x, t.localPosition().z};
    }
    // restXZ_.y holds z. Rest (0.8, 1.4), wheel height 0.5 and offset (0, 0.1, 0) give (0.8, 0.6,
    // 1.4).
    t.setLocalPosition(glm::vec3(restXZ_.x, wheel->transform().position().y, restXZ_.y) + offset);
    t.setRotation(wheel->transform().rotation());
}

void RotateTireHelper::reflect(TypeRegistry& r) {
    r.component<RotateTireHelper>("RotateTireHelper")
        .field("offset", &RotateTireHelper::offset)
        .field("otherTire", &RotateTireHelper::otherTire)
        .field("thisTire", &RotateTireHelper::thisTire);
}

}  // namespace furrow
