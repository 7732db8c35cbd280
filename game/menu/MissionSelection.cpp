/*
 * Runs an endless attention loop over a row of buttons, built from routines. When UseFading is
 * set, enabling starts walk, which steps currentImageNumber through the buttons and launches
 * separate typing and fading routines without awaiting them; its own waits set the pace. After the
 * last button it starts a new walk and ends. Disabling stops all routines.
 */
#include "game/menu/MissionSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuSupport.h"

#include <algorithm>

namespace furrow {

Image* MissionSelection::buttonImage(int index) const {
    Button* button = entry(GamisodeButtons, index);
    return button ? button->get<Image>() : nullptr;
}

void MissionSelection::onEnabled() {
    currentImageNumber = 0;
    // The capture at 0.2 s comes before walk's first action at 1 s. Typing clears the labels, so
    // capturing later could store half-typed titles.
    if (UseOrigionalText) callLater("GetOrigionalText", 0.2f);
    if (UseFading) {
        for (int i = 0; i < count(GamisodeButtons); ++i) ResettingImageFade(buttonImage(i), 1);
        ImageNumberSelector();
    }
}

// Without this, reopening would add a second walk, and both would advance the same
// currentImageNumber.
void MissionSelection::onDisabled() { stopAllRoutines(); }

void MissionSelection::ResettingImageFade(const Ref<Image>& image, float alphaValue) {
    if (Image* i = image.get()) i->color.a = alphaValue;
}

void MissionSelection::GetOrigionalText() {
    // A first title that is already filled, by a designer or an earlier capture, keeps both
    // message lists as they are.
    if (!GamisodeTilleMessage.empty() && !GamisodeTilleMessage.front().empty()) return;
    GamisodeTilleMessage.clear();
    // A missing label still adds an empty string, so that message i keeps belonging to label i.
    for (const Ref<Text>& t : GamisodeTittleText) GamisodeTilleMessage.push_back(t ? t->text : std::string());
    GamisodeStatusMessage.clear();
    for (const Ref<Text>& t : GamisodeStatusText) GamisodeStatusMessage.push_back(t ? t->text : std::string());
    cancelCall("GetOrigionalText");
}

void MissionSelection::ImageNumberSelector() { startRoutine(walk()); }

Routine MissionSelection::walk() {
    co_await wait::seconds(1);
    while (currentImageNumber < count(GamisodeButtons)) {
        // Held for the whole pass, so both fades reach the same button across the waits.
        const int i = currentImageNumber;
        if (UseTypingEffect && i < count(GamisodeTilleMessage) && i < count(GamisodeTittleText))
            Typer(GamisodeTilleMessage[static_cast<std::size_t>(i)], GamisodeTittleText[static_cast<std::size_t>(i)]);
        // The pause is a multiple of the fade time. With fadeTime 0.5 and ImageSelectDealay 2 it
        // lasts 1 s: the fade out takes 0.5 s, the image stays hidden for about 0.5 s, then the
        // fade in starts. A multiple below 1 would let the two fades overlap.
        co_await wait::seconds(fadeTime * ImageSelectDealay);
        FadeOut(buttonImage(i), fadeTime);
        co_await wait::seconds(fadeTime * ImageSelectDealay);
        FadeIn(buttonImage(i), fadeTime);
        ++currentImageNumber;
    }
    co_await wait::seconds(ImageSelectDealay);
    currentImageNumber = 0;
    ImageNumberSelector();
}

void MissionSelection::FadeOut(const Ref<Image>& image, float FadeTime) {
    if (image) startRoutine(fade(image, FadeTime, true));
}

void MissionSelection::FadeIn(const Ref<Image>& image, float FadeTime) {
    if (image) startRoutine(fade(image, FadeTime, false));
}

// The image reference is taken by value because the routine outlives the call that started it. It
// is looked up again each frame, and the fade ends if the image is gone.
Routine MissionSelection::fade(Ref<Image> image, float FadeTime, bool out) {
    float elapsed = 0;
    while (true) {
        Image* i = image.get();
        if (!i) co_return;
        elapsed += time().delta();
        // No duration: the end value at once, never a division by zero.
        const float t = FadeTime > 0 ? std::min(1.f, elapsed / FadeTime) : 1.f;
        // Written before the end test, so the last pass lands exactly on 0 or 1. At 0.2 s of a 0.5
        // s fade t is 0.4, so a fade out shows alpha 0.6.
        i->color.a = out ? 1 - t : t;
        if (!(elapsed < FadeTime)) co_return;
        co_await wait::nextFrame();
    }
}

void MissionSelection::Typer(const std::string& msg, const Ref<Text>& texttoshow) {
    if (texttoshow) startRoutine(TypeIn(msg, texttoshow));
}

Routine MissionSelection::TypeIn(std::string msg, Ref<Text> texttoshow) {
    if (Text* t = texttoshow.get()) t->text.clear();
    // Runs up to and including msg.size(), since i is the length shown and the last pass must
    // write the whole text. For "éa" (3 bytes) the lengths are 0, 2 and 3; length 1 is skipped
    // along with its delay.
    for (std::size_t i = 0; i <= msg.size(); ++i) {
        // Whole UTF-8 characters only: never cut inside a multi-byte letter.
        if (i < msg.size() && (static_cast<unsigned char>(msg[i]) & 0xC0) == 0x80) continue;
        Text* t = texttoshow.get();
        if (!t) co_return;
        t->text = msg.substr(0, i);
        co_await wait::seconds(typingDelay);
    }
}

void MissionSelection::reflect(TypeRegistry& r) {
    using M = MissionSelection;
    r.component<M>("MissionSelection")
        .field("GamisodeButtons", &M::GamisodeButtons)
        .field("GamisodeTittleText", &M::GamisodeTittleText)
        .field("GamisodeStatusText", &M::GamisodeStatusText)
        .field("GamisodeTilleMessage", &M::GamisodeTilleMessage)
        .field("GamisodeStatusMessage", &M::GamisodeStatusMessage)
        .field("UseFading", &M::UseFading)
        .field("UseOrigionalText", &M::UseOrigionalText)
        .field("UseTypingEffect", &M::UseTypingEffect)
        .field("ImageSelectDealay", &M::ImageSelectDealay)
        .field("fadeTime", &M::fadeTime)
        .field("typingDelay", &M::typingDelay)
        .field("currentImageNumber", &M::currentImageNumber)
        .operation("FadeOut", &M::FadeOut)
        .operation("FadeIn", &M::FadeIn)
        .operation("ResettingImageFade", &M::ResettingImageFade)
        .operation("Typer", &M::Typer)
        .operation("GetOrigionalText", &M::GetOrigionalText)
        .operation("ImageNumberSelector", &M::ImageNumberSelector)
        .operation("GamiSodeUnlocking", &M::GamiSodeUnlocking)
        .operation("SelectGamisode", &M::SelectGamisode);
}

}  // namespace furrow
