/*
 * Loads a scene in the background while a bar, a turning image and a label show the progress. The
 * public entry points all go through start, which activates the screen, puts up the first bar
 * value and launches a routine that polls the load once per frame. The new scene is held back
 * until the bar value, read back from the subclass, reaches a threshold. The bar is therefore part
 * of the control flow: a subclass whose barValue stayed below the threshold would keep the new
 * scene waiting.
 */
#include "game/menu/AsynLoadingScreenBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
constexpr float barStart = 0.15f;
constexpr float platformDone = 0.95f;  // the platform's progress that counts as fully loaded
// Reached at a platform progress of about 0.78: 0.78 / 0.95 is 0.82, and the start of 0.15 brings
// it to 0.97.
constexpr float activateAt = 0.97f;    // bar value from which the new scene may take over
}  // namespace

// The sum can pass 1: a progress of 0.9 gives 0.947 + 0.15 = 1.097, which the bar then cuts to 1.
float loadingBarValue(float platformProgress) {
    return std::clamp(platformProgress / platformDone, 0.f, 1.f) + barStart;
}

// Each upper bound belongs to the lower label, so 0.4 still reads "Initializing GamePlay Assets...
// 40%".
std::string loadingInfoText(float v) {
    const char* label = v <= 0.4f   ? "Initializing GamePlay Assets... "
                        : v <= 0.7f ? "Loading Assets... "
                                    : "Finalizing GamePlay ... ";
    // In float arithmetic, as the bar keeps it: 0.7 shows 70, not 69.
    const float percent = v * 100.f;
    return std::string(label) + std::to_string(static_cast<int>(std::floor(percent))) + "%";
}

void AsynLoadingScreenBase::onEnabled() { setBarValue(0); }

void AsynLoadingScreenBase::LoadScene(const std::string& LoadingSceneName) { start(LoadingSceneName, false); }
void AsynLoadingScreenBase::LoadMainMenu() { start(MainMenuSceneName, false); }
void AsynLoadingScreenBase::GamePlay() { start(GamePlaySceneName, false); }
void AsynLoadingScreenBase::GamePlayBE() { start(GamePlaySceneNameBE, false); }
// The empty name is never looked at, because the flag makes the routine load by build index.
void AsynLoadingScreenBase::Reload() { start({}, true); }

// Activation has to come before the bar is set: enabling the object runs onEnabled, which puts the
// bar back to 0 and would wipe out the starting value.
void AsynLoadingScreenBase::start(std::string sceneName, bool reloadActive) {
    // A routine runs only on an active object.
    object().setActive(true);
    // Through the first half second the bar and its label already agree, at the bar's start.
    setBarValue(barStart);
    if (useLoadingInfo)
        if (Text* text = LoadingPercentageText.get()) text->text = loadingInfoText(barValue());
    startRoutine(loading(std::move(sceneName), reloadActive));
}

// The name is taken by value so that the routine owns it across its waits; a reference could
// outlive the caller's string.
Routine AsynLoadingScreenBase::loading(std::string sceneName, bool reloadActive) {
    object().setActive(true);
    co_await wait::realSeconds(0.5);

    SceneLoader* loader = world().service<SceneLoader>();
    if (!loader) {
        log::error("loading screen \"{}\": this world has no scene loader; nothing is loaded", object().path());
        co_return;
    }
    // A refused load (empty or unknown name) is logged by the loader; the screen stays up.
    std::shared_ptr<AsyncSceneLoad> load =
        reloadActive ? loader->loadAsync(world().activeScene().buildIndex()) : loader->loadAsync(sceneName);
    // Set before the first poll, so that the new scene cannot take over before the bar has reached
    // its threshold.
    load->setAllowActivation(false);
    ao = load;

    while (!load->isDone()) {
        progress = std::clamp(load->progress() / platformDone, 0.f, 1.f);
        setBarValue(progress + barStart);

        if (Image* rotator = LoadingRotator.get()) {
            Transform& t = rotator->object().transform();
            const float degrees = rotatorDegreesPerSecond * time().delta();
            // Multiplying on the right turns the image about its own z axis. A frame of 0.02
            // seconds adds -3 degrees.
            t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        }

        // Read back instead of reusing the sum, because the bar limits it to 1. At a progress of
        // 0.9 the label then says 100%, where the raw 1.097 would give 109%.
        const float v = barValue();
        if (useLoadingInfo)
            if (Text* text = LoadingPercentageText.get()) text->text = loadingInfoText(v);
        if (v >= activateAt) load->setAllowActivation(true);

        co_await wait::nextFrame();
    }
}

void AsynLoadingScreenBase::reflect(TypeRegistry& r) {
    using A = AsynLoadingScreenBase;
    r.component<A>("AsynLoadingScreenBase")
        .field("LoadingPercentageText", &A::LoadingPercentageText)
        .field("LoadingRotator", &A::LoadingRotator)
        .field("useLoadingInfo", &A::useLoadingInfo)
        .field("MainMenuSceneName", &A::MainMenuSceneName)
        .field("GamePlaySceneName", &A::GamePlaySceneName)
        .field("GamePlaySceneNameBE", &A::GamePlaySceneNameBE)
        .field("progress", &A::progress)
        .operation("LoadScene", &A::LoadScene)
        .operation("LoadMainMenu", &A::LoadMainMenu)
        .operation("GamePlay", &A::GamePlay)
        .operation("GamePlayBE", &A::GamePlayBE)
        .operation("Reload", &A::Reload);
}

}  // namespace furrow
