#pragma once
// What the two loading screens share: they load the next scene in the background, show its
// progress on a bar that starts at 15 %, spin a wheel, write a label with the percentage, and let
// the new scene take over once the bar is nearly full. The two differ only in the widget of the
// bar (AsynLoadingScreen: an image's fill; AsynLoadingScreenSlider: a slider).
//
// The routine waits half a second of real time first and polls once per frame, so it also runs
// from a paused level (time scale 0); only the wheel, turned by scaled time, stands still then.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace furrow {

class AsyncSceneLoad;
class Image;
class Text;
class TypeRegistry;

// The bar value for a platform load progress (0..0.9 while loading): progress ÷ 0.95, clamped to
// 0..1, plus 0.15. The bar widget keeps it within 0..1.
float loadingBarValue(float platformProgress);
// "label NN%" for a bar value read back from the widget.
std::string loadingInfoText(float barValue);

class AsynLoadingScreenBase : public Component {
public:
    Ref<Text> LoadingPercentageText;
    Ref<Image> LoadingRotator;
    bool useLoadingInfo = true;
    std::string MainMenuSceneName;
    std::string GamePlaySceneName;
    std::string GamePlaySceneNameBE;

    // The load started last, and its last normalised progress (0..1).
    std::shared_ptr<AsyncSceneLoad> ao;
    float progress = 0;

    static constexpr float rotatorDegreesPerSecond = -150;  // clockwise on screen

    void LoadScene(const std::string& LoadingSceneName);
    void LoadMainMenu();
    void GamePlay();
    void GamePlayBE();
    // The active scene again, by its number in the build list.
    void Reload();

    // The bar's value as the widget keeps it.
    virtual float barValue() const = 0;
    virtual void setBarValue(float value) = 0;

    static void reflect(TypeRegistry& registry);

protected:
    AsynLoadingScreenBase() = default;
    void onEnabled() override;

    // The value of a screen set up without its bar widget, kept within 0..1 as a widget would,
    // so the load still goes through.
    float detachedBar_ = 0;

private:
    void start(std::string sceneName, bool reloadActive);
    Routine loading(std::string sceneName, bool reloadActive);
};

}  // namespace furrow
