#pragma once
// Inverse-kinematics goals for a humanoid's hands, feet and gaze, worked out after the animator
// has posed the figure (late in each frame). Our animator has no humanoid solver; the goals are
// kept here (`goals`, weights 0 to 1) for whatever reaches the limbs to them.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>

namespace furrow {

class Animator;

struct IkPositions {
    Ref<SceneObject> rightHand, leftHand, rightFoot, leftFoot, lookObj, middleHip;

    static void reflect(TypeRegistry& registry);
};

enum class IkLimb { RightHand = 0, LeftHand = 1, RightFoot = 2, LeftFoot = 3 };

struct IkGoal {
    float positionWeight = 0;
    float rotationWeight = 0;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    bool hasTarget = false;
};

struct IkGoals {
    std::array<IkGoal, 4> limbs;
    float lookWeight = 0;
    glm::vec3 lookPosition{0};
    IkGoal& operator[](IkLimb limb) { return limbs[static_cast<std::size_t>(limb)]; }
};

class AutoIKToPos : public Component {
public:
    Ref<Animator> animator;
    IkPositions ikPositions;
    bool ikActive = false;
    bool MoveToIkPos = false;
    int weight = 5;

    IkGoals goals;

    // One pass over the goals (the frame runs it after the animators).
    void OnAnimatorIK();

    static void reflect(TypeRegistry& registry);

protected:
    void onLateFrame() override { OnAnimatorIK(); }
};

}  // namespace furrow
