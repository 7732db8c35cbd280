/*
 * Maps a two-way choice onto a pair of animator integers. Each change goes through setParameters,
 * which writes both values, so starting one animation also clears the other. Other components
 * reach the controller through the shared instance, and a call without an argument uses the stored
 * topAnim.
 */
#include "game/farming/TruckAnimatorController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"

namespace furrow {

Ref<TruckAnimatorController> TruckAnimatorController::instance;

void TruckAnimatorController::setParameters(int top, int below) {
    Animator* animator = playerAnimator.get();
    if (!animator) return;
    animator->setInteger("Top", top);
    animator->setInteger("Below", below);
}

void TruckAnimatorController::CallAnimatiorOn(bool top) {
    // true gives Top 1 and Below 0, false gives Top 0 and Below 1. The stored topAnim is
    // untouched, so an explicit choice holds for this call only.
    if (top) setParameters(1, 0);
    else setParameters(0, 1);
}

void TruckAnimatorController::CallAnimatorOff() { setParameters(0, 0); }

void TruckAnimatorController::SetAnimationType(bool topAnimm) {
    topAnim = topAnimm;
    // With both parameters at 0, the new choice shows only after the next CallAnimatiorOn.
    CallAnimatorOff();
}

void TruckAnimatorController::EnableDisableObjects(std::vector<Ref<SceneObject>> obj, bool enable) {
    for (const Ref<SceneObject>& o : obj)
        if (SceneObject* target = o.get()) target->setActive(enable);
}

void TruckAnimatorController::reflect(TypeRegistry& r) {
    using T = TruckAnimatorController;
    r.component<T>("TruckAnimatorController")
        .field("playerAnimator", &T::playerAnimator)
        .field("topAnim", &T::topAnim)
        .operationWith<void>("CallAnimatiorOn", [](T& self) { self.CallAnimatiorOn(); })
        .operationWith<void, bool>("CallAnimatiorOn", [](T& self, bool top) { self.CallAnimatiorOn(top); })
        .operation("CallAnimatorOff", &T::CallAnimatorOff)
        .operation("SetAnimationType", &T::SetAnimationType)
        .operation("EnableDisableObjects", &T::EnableDisableObjects);
}

}  // namespace furrow
