/*
 * Fills in a missing source and clip on the first frame, then runs a routine that plays the clip
 * as a one-shot, so the source's own clip is not replaced.
 */
#include "game/audio/PlayAuidoDelay.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void PlayAuidoDelay::onFirstFrame() {
    if (!audiosOurce) audiosOurce = get<AudioSource>();
    if (cliptoPlay.empty())
        if (AudioSource* source = audiosOurce.get()) cliptoPlay = source->clip;
    startRoutine(playing());
}

void PlayAuidoDelay::playOnce() {
    AudioSource* source = audiosOurce.get();
    // Tested at each turn, as the source may be disabled or gone after a wait; that turn is then
    // silent, but the loop goes on.
    if (source && source->isLive()) source->playOneShot(cliptoPlay);
}

Routine PlayAuidoDelay::playing() {
    if (onTime) {
        co_await wait::realSeconds(delay);
        playOnce();
        co_return;
    }
    // Ends with the object: deactivating it ends its routines.
    while (true) {
        // Plays before waiting: a delay of 5 gives sounds at 0, 5 and 10 seconds.
        playOnce();
        co_await wait::realSeconds(delay);
    }
}

void PlayAuidoDelay::reflect(TypeRegistry& r) {
    using P = PlayAuidoDelay;
    r.component<P>("PlayAuidoDelay")
        .field("cliptoPlay", &P::cliptoPlay)
        .field("delay", &P::delay)
        .field("onTime", &P::onTime)
        .field("audiosOurce", &P::audiosOurce);
}

}  // namespace furrow
