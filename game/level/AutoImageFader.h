#pragma once
// A full-screen coloured image that fades the view in from a colour (opaque to transparent) or
// out to it (transparent to opaque), over scaled time. Every call restarts the fade from the
// start colour; with offAfterCall the fader hides its object when a fade ends. A fader under an
// inactive parent does nothing.
#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "game/state/ScreenFader.h"

namespace furrow {

class Image;

class AutoImageFader : public Component, public ScreenFader {
public:
    bool offAfterCall = true;

    static constexpr Color black{0, 0, 0, 1};
    static constexpr float defaultLength = 2;
    // How long a fade out holds the opaque overlay before the fader hides.
    static constexpr float fadeOutHold = 1;

    // From black over 2 seconds.
    void FadedEffect(bool fadeIn) override;
    void FadedEffect(bool fadeIn, float fadedLength) override;
    void FadedEffect(Color Startcolor, bool fadeIn, float fadedLength);
    void CallFadedMethod(Color Startcolor, bool fadeIn, float fadeLength);

    static void reflect(TypeRegistry& registry);

private:
    Routine DoFadeIn(Ref<SceneObject> LevelLoadFadeobj, Ref<Image> fadeImage, float fadeLength);
    Routine DoFadeOut(Ref<SceneObject> LevelLoadFadeobj, Ref<Image> fadeImage, float fadeLength);
    void finish(SceneObject* fader);
};

}  // namespace furrow
