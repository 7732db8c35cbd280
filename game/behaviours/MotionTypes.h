#pragma once
// Shapes shared by the motion helpers: a rate with the axes it applies in, and the drag settings
// of Drage_RotateObj.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace furrow {

class Transform;
class TypeRegistry;

// A rate (units or degrees per second about x, y, z) and its axes: 0 the world's, 1 the object's.
struct Vector3andSpace {
    glm::vec3 value{0};
    int space = 0;

    static void reflect(TypeRegistry& registry);
};

enum class DirectionType : std::int32_t { None = 0, All = 1, Up = 2, Down = 3, Left = 4, Right = 5 };
enum class DragType : std::int32_t { None = 0, Both = 1, LeftRight = 2, UpDown = 3 };

void reflectMotionTypes(TypeRegistry& registry);

// Moves `t` by `rate` x `dt` along the axes of `rate.space`.
void translateBy(Transform& t, const Vector3andSpace& rate, float dt);
// Turns `t` by `rate` x `dt` degrees about x, y, z along the axes of `rate.space`.
void rotateBy(Transform& t, const Vector3andSpace& rate, float dt);
// Turns `t` so its forward points at `target`; standing on the target keeps its direction.
void lookAt(Transform& t, glm::vec3 target);

}  // namespace furrow
