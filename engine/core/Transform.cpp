#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace furrow {

void Transform::markDirty() {
    // Children's world matrices derive from ours; a clean child means its subtree is clean too
    // only if it was computed after our last change, so always walk down.
    dirty_ = true;
    ++version_;
    for (const auto& child : owner_.children()) child->transform().markDirty();
}

void Transform::setLocalPosition(glm::vec3 p) { localPosition_ = p; markDirty(); }
void Transform::setLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); markDirty(); }
void Transform::setLocalScale(glm::vec3 s) { localScale_ = s; markDirty(); }
// Euler angles are taken from the renormalised rotation in double precision: in float, the
// arcsine near a quarter turn loses a fiftieth of a degree.
static glm::vec3 eulerDegrees(glm::quat q) {
    return glm::vec3(glm::degrees(glm::eulerAngles(glm::normalize(glm::dquat(q)))));
}

glm::vec3 Transform::localEulerAngles() const { return eulerDegrees(localRotation_); }
void Transform::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(glm::quat(glm::radians(degrees))); }

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1), localScale_);
        const SceneObject* parent = owner_.parent();
        world_ = parent ? parent->transform().localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

std::uint64_t Transform::version() const { return version_; }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
    return q;
}

glm::vec3 Transform::eulerAngles() const { return eulerDegrees(rotation()); }

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) s *= p->transform().localScale_;
    return s;
}

void Transform::setPosition(glm::vec3 world) {
    const SceneObject* parent = owner_.parent();
    setLocalPosition(parent ? glm::vec3(glm::inverse(parent->transform().localToWorld()) * glm::vec4(world, 1)) : world);
}

void Transform::setRotation(glm::quat world) {
    const SceneObject* parent = owner_.parent();
    setLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * world : world);
}

void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(glm::quat(glm::radians(degrees))); }

}  // namespace furrow
