#pragma once
// A simple message panel with an on/off animation (the animator's bool "On") that hides itself
// through the AutoDisable on the same object: SetText(message, delay) shows the message, starts
// the animation, animates out 1.3 seconds before the end and is hidden after `delay` scaled
// seconds. Nothing in the game calls it; it is there for scene bindings.
#include "engine/core/Component.h"

#include <string>

namespace furrow {

class Animator;
class Text;

class ObjectiveSimple : public Component {
public:
    Ref<Text> objectiveTxt;  // default: the first text on its object or below, taken when enabled
    Ref<Animator> anim;      // the animator on its object, taken when enabled

    // How long before the hide the panel animates out.
    static constexpr float animationOutLead = 1.3f;

    void SetText(const std::string& message);
    void SetText(const std::string& message, float delay);
    void HideObjective(float delay);
    void Animtor(bool Onnnn);
    void AnimtorOff();
    void DisableObj();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    void setHideDelay(float delay);
};

}  // namespace furrow
