#pragma once
// Plays the vehicle's parking animation through the integer parameters "Top" and "Below" of its
// animator: one of the two is 1 while parking, both are 0 otherwise.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <vector>

namespace furrow {

class Animator;
class TypeRegistry;

class TruckAnimatorController : public Component {
public:
    // The live controller: the last one enabled.
    static Ref<TruckAnimatorController> instance;

    Ref<Animator> playerAnimator;
    bool topAnim = false;  // which of the two parking animations plays

    void CallAnimatiorOn() { CallAnimatiorOn(topAnim); }
    void CallAnimatiorOn(bool top);
    void CallAnimatorOff();
    // Stores the choice and stops the animation.
    void SetAnimationType(bool topAnimm);
    void EnableDisableObjects(std::vector<Ref<SceneObject>> obj, bool enable);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override { instance = this; }

private:
    void setParameters(int top, int below);
};

}  // namespace furrow
