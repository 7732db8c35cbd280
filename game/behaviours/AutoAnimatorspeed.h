#pragma once
// Sets an animator's playback speed `startDelay` game seconds after each enabling.
#include "engine/core/Component.h"

#include <string>

namespace furrow {

class Animator;

class AutoAnimatorspeed : public Component {
public:
    Ref<Animator> animator;  // default: the animator on its own object
    std::string animName;
    float animSpeed = 1.5f;
    float startDelay = 0;

    void SetAnimatorSpeed();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    void SetSpeedIndividualy();
};

}  // namespace furrow
