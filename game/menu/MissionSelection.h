#pragma once
// Animates a panel of episode ("gamisode") buttons while it is open: it walks through the
// buttons one after another, types the current button's title, fades its image out and in, and
// starts over after the last one. It keeps no progress and locks nothing; a designer puts it
// where a briefing should catch the eye. Titles and texts are matched entry for entry, as far as
// both lists go. A fade of 0 seconds reaches its end value at once.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace furrow {

class Button;
class Image;
class Text;
class TypeRegistry;

class MissionSelection : public Component {
public:
    std::vector<Ref<Button>> GamisodeButtons;
    std::vector<Ref<Text>> GamisodeTittleText;
    std::vector<Ref<Text>> GamisodeStatusText;
    std::vector<std::string> GamisodeTilleMessage;
    std::vector<std::string> GamisodeStatusMessage;
    bool UseFading = false;
    bool UseOrigionalText = false;
    bool UseTypingEffect = false;
    float ImageSelectDealay = 2;
    float fadeTime = 0;
    float typingDelay = 0;

    int currentImageNumber = 0;

    void FadeOut(const Ref<Image>& image, float FadeTime);
    void FadeIn(const Ref<Image>& image, float FadeTime);
    void ResettingImageFade(const Ref<Image>& image, float alphaValue);
    void Typer(const std::string& msg, const Ref<Text>& texttoshow);
    void GetOrigionalText();
    void ImageNumberSelector();
    void GamiSodeUnlocking() {}
    void SelectGamisode(int) {}

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    Routine walk();
    Routine fade(Ref<Image> image, float FadeTime, bool out);
    Routine TypeIn(std::string msg, Ref<Text> texttoshow);
    Image* buttonImage(int index) const;
};

}  // namespace furrow
