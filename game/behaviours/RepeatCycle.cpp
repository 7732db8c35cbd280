#include "game/behaviours/RepeatCycle.h"

namespace furrow {

void RepeatCycle::onEnabled() {
    prepare();
    counter = 0;
    startRoutine(Cycle());
}

Routine RepeatCycle::Cycle() {
    co_await wait::realSeconds(startDelay);
    if (playSound && !playOnEnd) playCycleSound();
    while (true) {
        if (useMaxRepeat && static_cast<float>(counter) > maxRepeat) {
            finish();
            if (playSound && playOnEnd) playCycleSound();
            co_return;
        }
        if (useMaxRepeat) ++counter;
        showPhase();
        co_await wait::realSeconds(repeatDelay);
        hidePhase();
        co_await wait::realSeconds(offDelay);
        afterOffPhase();
        // A phase that hid its own object has ended the cycle; it must not go on in this step.
        if (!object().activeInHierarchy()) co_return;
    }
}

}  // namespace furrow
