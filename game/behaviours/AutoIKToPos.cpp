/*
 * Turns scene targets into goal weights and poses, which are stored in goals and not applied to
 * limbs here. A pass needs a live animator, otherwise it changes nothing. Weights are written
 * before poses because the pass can end between the two.
 */
#include "game/behaviours/AutoIKToPos.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"

#include <algorithm>

namespace furrow {

void AutoIKToPos::OnAnimatorIK() {
    Animator* a = animator.get();
    if (!a || !a->isLive()) return;
    if (!ikActive) {
        goals[IkLimb::RightHand].positionWeight = 0;
        goals[IkLimb::RightHand].rotationWeight = 0;
        return;
    }
    if (SceneObject* look = ikPositions.lookObj.get()) {
        goals.lookWeight = 1;
        goals.lookPosition = look->transform().position();
    }
    // The weight is a whole number, so the clamp has just two results: 0 or less gives 0, and 1 or
    // more gives 1. The default of 5 therefore means full weight.
    const float w = std::clamp(static_cast<float>(weight), 0.f, 1.f);
    // This precedes the MoveToIkPos test, so weights stay current even when the poses are not
    // being updated.
    for (IkGoal& goal : goals.limbs) goal.positionWeight = goal.rotationWeight = w;
    if (!MoveToIkPos) return;
    const std::pair<IkLimb, const Ref<SceneObject>*> limbs[] = {
        {IkLimb::LeftHand, &ikPositions.leftHand}, {IkLimb::RightHand, &ikPositions.rightHand},
        {IkLimb::RightFoot, &ikPositions.rightFoot}, {IkLimb::LeftFoot, &ikPositions.leftFoot}};
    for (const auto& [limb, target] : limbs) {
        // A limb whose target does not resolve keeps its earlier pose; hasTarget tells a reader
        // that a pose has been written.
        if (SceneObject* t = target->get()) {
            goals[limb].position = t->transform().position();
            goals[limb].rotation = t->transform().rotation();
            goals[limb].hasTarget = true;
        }
    }
}

void IkPositions::reflect(TypeRegistry& r) {
    r.record<IkPositions>("IkPositions")
        .field("rightHand", &IkPositions::rightHand)
        .field("leftHand", &IkPositions::leftHand)
        .field("rightFoot", &IkPositions::rightFoot)
        .field("leftFoot", &IkPositions::leftFoot)
        .field("lookObj", &IkPositions::lookObj)
        .field("middleHip", &IkPositions::middleHip);
}

void AutoIKToPos::reflect(TypeRegistry& r) {
    r.component<AutoIKToPos>("AutoIKToPos")
        .field("animator", &AutoIKToPos::animator)
        .field("ikPositions", &AutoIKToPos::ikPositions)
        .field("ikActive", &AutoIKToPos::ikActive)
        .field("MoveToIkPos", &AutoIKToPos::MoveToIkPos)
        .field("weight", &AutoIKToPos::weight)
        .operation("OnAnimatorIK", &AutoIKToPos::OnAnimatorIK);
}

}  // namespace furrow
