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

Routine CounnterEffect::CountTo(int target, bool ignoreAudio) {
    if (target != 0) {
        if (AudioSource* sound = counterSound.get()) {
            if (ignoreAudio) sound->ignoreGlobalVolume = true;
            sound->play();
        } else {
            log::error("CounnterEffect on \"{}\" has no audio source for its counting sound", object().path());
        }
    }
    const int start = score;
    float t = 0;
    while (t < duration) {
        score = static_cast<int>(std::trunc(static_cast<float>(start) + static_cast<float>(target - start) * t / duration));
        show();
        co_await wait::nextFrame();
        t += time().realDelta();
    }
    score = target;
    show();
    if (AudioSource* sound = counterSound.get()) sound->stop();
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
        .operation("StartCounnterEffect", &C::StartCounnterEffect);
}

}  // namespace furrow
