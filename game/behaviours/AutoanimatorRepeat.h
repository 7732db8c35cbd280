#pragma once
// Sets an animator trigger a few times over the component's life: each enabling waits `delay`
// real seconds, sets the trigger, waits `animRunDelay`, and counts, until `maxCount` is reached
// (the count is never reset).
#include "engine/core/Component.h"
#include "game/behaviours/BehaviourSupport.h"

#include <string>

namespace furrow {

class Animator;

class AutoanimatorRepeat : public Component {
public:
    Ref<Animator> anim;  // default: the animator on its own object
    int maxCount = 1;
    float delay = 5;
    float animRunDelay = 5;
    std::string paramName = "play";
    int counter = 0;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    Routine Repeat();
    OnceWarning warning_;
};

}  // namespace furrow
