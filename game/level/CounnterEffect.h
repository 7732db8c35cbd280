#pragma once
// A number that counts up from 0 to a target over `duration` seconds of real time (so it runs
// while the game is paused), with a counting sound; the result panels use it for their rewards.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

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

    // Restarts the count from 0 toward `target`; `ignoreAudio` keeps the sound audible while the
    // global volume is 0 (and it stays so).
    void StartCounnterEffect(int target, bool ignoreAudio);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    Routine CountTo(int target, bool ignoreAudio);
    void show();

    RoutineId count_;
};

}  // namespace furrow
