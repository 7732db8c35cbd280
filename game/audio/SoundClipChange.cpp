/*
 * Does all its work once, in onCreated: choose an index, set the clip, silence the music, start
 * the source, remove itself. Each step after the choice is optional, and a missing source skips
 * only the steps that need it.
 */
#include "game/audio/SoundClipChange.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/SoundManager.h"

namespace furrow {

void SoundClipChange::onCreated() {
    if (!audioSource) audioSource = get<AudioSource>();
    const int count = static_cast<int>(audioClips.size());
    if (randome && count > 0) {
        clipToPlay = world().random().range(0, count - 1);
    }
    AudioSource* source = audioSource.get();
    // With 3 clips, indices 0 to 2 are taken and 3 is logged; an empty list changes nothing and
    // logs nothing.
    if (source && clipToPlay >= 0 && clipToPlay < count) source->clip = audioClips[static_cast<std::size_t>(clipToPlay)];
    else if (source && count > 0)
        log::warn("SoundClipChange on \"{}\": no clip {} in a list of {}; the source keeps its clip", object().path(),
                  clipToPlay, count);
    // Silencing comes before play, so the music is off when the clip starts.
    if (offOtherSounds) SoundManager::instance(world()).EnableDisableMusicEffect(false, false);
    if (play && source) source->play();
    // Kept last, since no member may be used once the component is given up.
    if (destroyAfterCall) world().destroy(*this);
}

void SoundClipChange::reflect(TypeRegistry& r) {
    using S = SoundClipChange;
    r.component<S>("SoundClipChange")
        .field("audioSource", &S::audioSource)
        .field("audioClips", &S::audioClips)
        .field("randome", &S::randome)
        .field("play", &S::play)
        .field("clipToPlay", &S::clipToPlay)
        .field("offOtherSounds", &S::offOtherSounds)
        .field("destroyAfterCall", &S::destroyAfterCall);
}

}  // namespace furrow
