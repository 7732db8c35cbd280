/*
 * Gives the behaviours late-bound sound calls, random picks, a one-time warning and guarded
 * rotation and division maths. The sound calls look the manager up by class name on each call, so
 * no reference to it is kept. The maths helpers test their input first and leave the outputs
 * alone, or return a fallback, when it can't be used.
 */
#include "game/behaviours/BehaviourSupport.h"

#include "engine/core/LateBinding.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <cmath>

namespace furrow {

void callSoundManager(const World& world, std::string_view operation, std::initializer_list<Value> args) {
    callOperation(findComponentByClass(world, "SoundManager"), operation, args);
}

void playAlertSound(const World& world) { callSoundManager(world, "PlayAlertSound", {Value(false)}); }

std::size_t randomIndex(const World& world, std::size_t count) { return world.random().index(count); }

void OnceWarning::warn(const Component& who, std::string_view what) {
    if (given_) return;
    given_ = true;
    log::warn("\"{}\": {}", who.object().path(), what);
}

bool lookRotation(glm::vec3 direction, glm::vec3 up, glm::quat& out) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > 1e-6f) || !std::isfinite(length)) return false;
    const glm::vec3 f = direction / length;
    glm::vec3 r = glm::cross(up, f);
    // With direction and up both (0, 1, 0) the first cross product is zero; this one gives r =
    // (-1, 0, 0) and so u = (0, 0, 1).
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up or down
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    out = glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
    return true;
}

void rotateAround(glm::vec3& position, glm::quat& rotation, glm::vec3 point, glm::vec3 axis, float degrees) {
    const float length = glm::length(axis);
    if (!(length > 1e-6f) || !std::isfinite(degrees)) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), axis / length);
    // The offset from the point is turned, then added back: (2, 0, 0) turned 90 degrees about Y
    // through the origin lands on (0, 0, -2).
    position = point + turn * (position - point);
    rotation = glm::normalize(turn * rotation);
}

float ratioOr(float a, float b, float whenZero) {
    if (b == 0) return whenZero;
    const float r = a / b;
    // A tiny divisor can still overflow to infinity, which the zero test above doesn't catch.
    return std::isfinite(r) ? r : whenZero;
}

}  // namespace furrow
