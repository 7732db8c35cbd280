#pragma once
// A number that counts up from 0 to a target over `duration` seconds of real time (so it runs
// while the game is paused), with a counting sound; the result panels use it for their rewards.
// With a `tickClip` the counting sound is a tick on the counter's source each time the shown
// number steps (at most one per `tickInterval` real seconds, so a fast count stays a patter);
// without one the source's own clip plays through the count.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

#include <string>

namespace furrow {

class AudioSource;
class Text;

class CounnterEffect : public Component {
public:
    float duration = 0.5f;
    int score = 0;                // the value shown
    Ref<Text> ScoreCounttext;     // default: the text on its own object
    Ref<AudioSource> counterSound;  // default: the audio source on its own object
    SceneEvent onCounterComplete;
    std::string tickClip;        // empty: the source's clip plays for the whole count
    float tickInterval = 0.06f;  // real seconds

    // Ticks played since the component was made.
    int ticksPlayed() const { return ticks_; }

    // Restarts the count from 0 toward `target`; `ignoreAudio` keeps the sound audible while the
    // global volume is 0 (and it stays so).
    void StartCounnterEffect(int target, bool ignoreAudio);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    Routine CountTo(int target, bool ignoreAudio);
    void show();

    void tick(float& sinceTick);

    RoutineId count_;
    int ticks_ = 0;
};

}  // namespace furrow
