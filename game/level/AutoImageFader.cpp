/*
 * Fades a coloured overlay by changing its alpha over time. The FadedEffect overloads fill in
 * defaults and meet in CallFadedMethod, which activates the object, drops a running fade, sets the
 * start colour and starts one of two routines. Both end in finish, which may hide the object
 * again.
 */
#include "game/level/AutoImageFader.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace furrow {

namespace {
void setAlpha(Image* image, float alpha) {
    // The last step usually overshoots: at t = 2.02 of a length of 2, a fade in computes -0.01,
    // which becomes 0.
    if (image) image->color.a = std::clamp(alpha, 0.f, 1.f);
}
}  // namespace

void AutoImageFader::FadedEffect(bool fadeIn) { CallFadedMethod(black, fadeIn, defaultLength); }

void AutoImageFader::FadedEffect(bool fadeIn, float fadedLength) { CallFadedMethod(black, fadeIn, fadedLength); }

void AutoImageFader::FadedEffect(Color Startcolor, bool fadeIn, float fadedLength) {
    CallFadedMethod(Startcolor, fadeIn, fadedLength);
}

void AutoImageFader::CallFadedMethod(Color Startcolor, bool fadeIn, float fadeLength) {
    SceneObject& fader = object();
    fader.setActive(true);
    if (!fader.activeInHierarchy()) {
        // Undoes the activation above, so the overlay doesn't appear later when its parent is
        // switched on.
        fader.setActive(false);
        return;
    }
    stopAllRoutines();  // a fade in progress is abandoned where it stands
    Image* image = get<Image>();
    if (image) image->color = Startcolor;
    setEnabled(true);
    startRoutine(fadeIn ? DoFadeIn(&fader, image, fadeLength) : DoFadeOut(&fader, image, fadeLength));
}

void AutoImageFader::finish(SceneObject* fader) {
    if (offAfterCall && fader) fader->setActive(false);
}

// The first step falls in the frame of the call.
Routine AutoImageFader::DoFadeIn(Ref<SceneObject> LevelLoadFadeobj, Ref<Image> fadeImage, float fadeLength) {
    float t = 0;
    // A length of 0 skips the loop, and with it the division. With steps of 0.5 s and a length of
    // 2 the alphas are 0.75, 0.5, 0.25 and 0, and the last one gets a frame of its own before
    // finish.
    while (t < fadeLength) {
        t += time().delta();
        setAlpha(fadeImage.get(), 1 - t / fadeLength);
        co_await wait::nextFrame();
    }
    finish(LevelLoadFadeobj.get());
}

Routine AutoImageFader::DoFadeOut(Ref<SceneObject> LevelLoadFadeobj, Ref<Image> fadeImage, float fadeLength) {
    // The start colour usually arrives opaque, so it is made transparent before the first step.
    setAlpha(fadeImage.get(), 0);
    float t = 0;
    while (t < fadeLength) {
        t += time().delta();
        setAlpha(fadeImage.get(), t / fadeLength);
        co_await wait::nextFrame();
    }
    co_await wait::seconds(fadeOutHold);
    finish(LevelLoadFadeobj.get());
}

void AutoImageFader::reflect(TypeRegistry& r) {
    using F = AutoImageFader;
    r.component<F>("AutoImageFader")
        .field("offAfterCall", &F::offAfterCall)
        .operation("FadedEffect", static_cast<void (F::*)(bool)>(&F::FadedEffect))
        .operation("FadedEffect", static_cast<void (F::*)(bool, float)>(&F::FadedEffect))
        .operation("FadedEffect", static_cast<void (F::*)(Color, bool, float)>(&F::FadedEffect))
        .operation("CallFadedMethod", &F::CallFadedMethod);
}

}  // namespace furrow
