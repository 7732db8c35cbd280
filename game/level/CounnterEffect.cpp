/*
 * Counts a displayed number from 0 to a target over `duration` seconds of real time.
 * StartCounnterEffect resets the score and replaces a count in progress; CountTo then works out
 * the number each frame, and shows it. Sound has two modes: with a tickClip, changes of the number
 * play short ticks; without one, the source's own clip plays for the whole count.
 */
#include "game/level/CounnterEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace furrow {

void CounnterEffect::onEnabled() {
    if (!ScoreCounttext) ScoreCounttext = get<Text>();
    if (!counterSound) counterSound = get<AudioSource>();
    if (AudioSource* sound = counterSound.get()) sound->stop();
}

void CounnterEffect::StartCounnterEffect(int target, bool ignoreAudio) {
    score = 0;
    if (count_) stopRoutine(count_);
    count_ = startRoutine(CountTo(target, ignoreAudio));
}

void CounnterEffect::show() {
    if (Text* text = ScoreCounttext.get()) text->text = std::to_string(score);
}

void CounnterEffect::tick(float& sinceTick) {
    AudioSource* sound = counterSound.get();
    // When it is too soon, sinceTick is not reset, so the first change after the interval has
    // passed gets the tick.
    if (tickClip.empty() || !sound || sinceTick < tickInterval) return;
    sound->playOneShot(tickClip);
    sinceTick = 0;
    ++ticks_;
}

Routine CounnterEffect::CountTo(int target, bool ignoreAudio) {
    // A count to 0 starts no sound and doesn't report a missing source.
    if (target != 0) {
        if (AudioSource* sound = counterSound.get()) {
            if (ignoreAudio) sound->ignoreGlobalVolume = true;
            if (tickClip.empty()) sound->play();
        } else {
            log::error("CounnterEffect on \"{}\" has no audio source for its counting sound", object().path());
        }
    }
    const int start = score;
    float t = 0;
    float sinceTick = tickInterval;  // the first step ticks at once
    while (t < duration) {
        const int shown = score;
        // Derived from elapsed time rather than added up, so frame rate doesn't alter the pace.
        // Target 10, duration 2, t = 0.5 gives 2.5, shown as 2; a target of -10 gives -2.
        score = static_cast<int>(std::trunc(static_cast<float>(start) + static_cast<float>(target - start) * t / duration));
        if (score != shown) tick(sinceTick);
        show();
        co_await wait::nextFrame();
        t += time().realDelta();
        sinceTick += time().realDelta();
    }
    // The loop can end short of the target, and a duration of 0 skips it altogether; the exact
    // value is set here either way.
    if (score != target) tick(sinceTick);
    score = target;
    show();
    // Ticks ring out by themselves; a clip playing through the count stops with it.
    if (AudioSource* sound = counterSound.get(); sound && tickClip.empty()) sound->stop();
    // A count replaced by a new start is stopped before this point and raises no event.
    onCounterComplete.invoke();
}

void CounnterEffect::reflect(TypeRegistry& r) {
    using C = CounnterEffect;
    r.component<C>("CounnterEffect")
        .field("duration", &C::duration)
        .field("score", &C::score)
        .field("ScoreCounttext", &C::ScoreCounttext)
        .field("counterSound", &C::counterSound)
        .field("onCounterComplete", &C::onCounterComplete)
        .field("tickClip", &C::tickClip)
        .field("tickInterval", &C::tickInterval)
        .property("ticksPlayed", &C::ticksPlayed)
        .operation("StartCounnterEffect", &C::StartCounnterEffect);
}

}  // namespace furrow
