#pragma once
// Blinks a scene object by activating and deactivating it, with a clip of its own. Left with its
// own object as the target, the first off phase ends the cycle (hiding the object stops its
// routines). See RepeatCycle for the cycle.
#include "game/behaviours/RepeatCycle.h"

#include <string>

namespace furrow {

class AutoEnableRepeatGeneral : public RepeatCycle {
public:
    Ref<SceneObject> enableObject;  // default: its own object
    std::string effectClip;

    static void reflect(TypeRegistry& registry);

protected:
    void prepare() override;
    void showPhase() override;
    void hidePhase() override;
    void finish() override;
    void playCycleSound() override;

private:
    void show(bool on);
};

}  // namespace furrow
