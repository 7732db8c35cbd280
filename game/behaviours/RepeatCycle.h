#pragma once
// The blink cycle shared by AutoEnableRepeat, AutoEnableRepeatGeneral and AutoEnableRepeatRandome;
// they differ in what they show and hide and in the sound they play. Each time the component is
// enabled: counter = 0; wait startDelay; the sound (unless playOnEnd); then on phases of
// repeatDelay and off phases of offDelay. With useMaxRepeat the cycle runs while
// counter <= maxRepeat and then ends shown (with the sound when playOnEnd); without it, for ever.
// Every wait counts real time, so the cycle runs on while the game is paused.
#include "engine/core/Component.h"

namespace furrow {

class RepeatCycle : public Component {
public:
    float startDelay = 2;
    float repeatDelay = 2;
    float offDelay = 0.02f;
    bool useMaxRepeat = false;
    float maxRepeat = 2;
    bool playSound = true;
    bool playOnEnd = false;
    int counter = 0;  // on phases of the current cycle

protected:
    RepeatCycle() = default;

    void onEnabled() override;

    // Called when enabled, before the cycle starts (to take default targets).
    virtual void prepare() {}
    virtual void showPhase() = 0;
    virtual void hidePhase() = 0;
    // After the off phase's wait.
    virtual void afterOffPhase() {}
    // The end of a limited cycle.
    virtual void finish() = 0;
    virtual void playCycleSound() = 0;

    // Registers the shared fields on a derived class's builder, in the scenes' order, with the
    // class's own target fields (added by `target`) after maxRepeat.
    template <class T, class Builder, class Target>
    static void reflectCycle(Builder& b, Target target) {
        b.field("startDelay", member<T>(&RepeatCycle::startDelay))
            .field("repeatDelay", member<T>(&RepeatCycle::repeatDelay))
            .field("offDelay", member<T>(&RepeatCycle::offDelay))
            .field("useMaxRepeat", member<T>(&RepeatCycle::useMaxRepeat))
            .field("maxRepeat", member<T>(&RepeatCycle::maxRepeat));
        target(b);
        b.field("playSound", member<T>(&RepeatCycle::playSound))
            .field("playOnEnd", member<T>(&RepeatCycle::playOnEnd))
            .field("counter", member<T>(&RepeatCycle::counter));
    }

private:
    template <class T, class F>
    static F T::*member(F RepeatCycle::*m) { return m; }

    Routine Cycle();
};

}  // namespace furrow
