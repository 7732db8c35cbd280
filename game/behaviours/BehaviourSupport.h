#pragma once
// Small helpers shared by the reusable behaviours and the HUD: the sound manager reached by its
// class name (it belongs to another module and a scene may lack it), and random picks.
#include "engine/reflect/Value.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace furrow {

class Component;
class World;

// Calls `operation` on the scene's SoundManager; nothing happens while the scene has none.
void callSoundManager(const World& world, std::string_view operation, std::initializer_list<Value> args = {});
// SoundManager.PlayAlertSound(false): one random alert clip.
void playAlertSound(const World& world);

// Uniform in 0 .. count - 1 from the world's random source; count must be above 0.
std::size_t randomIndex(const World& world, std::size_t count);

// A warning a component gives once in its life (an empty list, a missing target), so a scene
// mistake shows in the log without flooding it every frame.
class OnceWarning {
public:
    void warn(const Component& who, std::string_view what);
    bool given() const { return given_; }

private:
    bool given_ = false;
};

// The rotation whose forward (+Z) points along `direction` with its up as close to `up` as it
// can be. False (and `out` untouched) for a zero or non-finite direction, so callers keep the
// direction they had.
bool lookRotation(glm::vec3 direction, glm::vec3 up, glm::quat& out);
// Turns `position` and `rotation` about the line through `point` along `axis` by `degrees`.
// A zero axis leaves both as they were.
void rotateAround(glm::vec3& position, glm::quat& rotation, glm::vec3 point, glm::vec3 axis, float degrees);
// a / b, or `whenZero` when b is 0 (or the result would not be finite).
float ratioOr(float a, float b, float whenZero);

}  // namespace furrow
