#pragma once
// Blinks one object of a list at a time, chosen at random for each on phase; after each off phase
// every listed object is hidden. A limited cycle ends with only the first object shown. An empty
// list is filled when enabled with its own object and its active descendants (own object first);
// such a list hides its own object at the first off phase, which ends the cycle. See RepeatCycle.
#include "game/behaviours/RepeatCycle.h"

#include <cstddef>
#include <vector>

namespace furrow {

class AutoEnableRepeatRandome : public RepeatCycle {
public:
    std::vector<Ref<SceneObject>> enableObject;

    void DisableAll();

    static void reflect(TypeRegistry& registry);

protected:
    void prepare() override;
    void showPhase() override;
    void hidePhase() override;
    void afterOffPhase() override;
    void finish() override;
    void playCycleSound() override;

private:
    Ref<SceneObject> shown_;  // the object of the current on phase
};

}  // namespace furrow
