/*
 * Shows how far each mode is unlocked and lets the player choose one. Enabling computes the shares
 * once, hides the hover frames and raises the first button's click event; onFrame then grows the
 * bars towards those shares. SelectMode records the mode and moves the frame and icon animation to
 * its button. The share, the bar and the button of a mode are tied together only by index.
 */
#include "game/menu/ModeSelectionNormal.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

// Covers a missing button and a missing child alike, so callers can pass the result straight to
// setActive.
SceneObject* childOf(Button* button, std::size_t index) {
    if (!button || button->object().childCount() <= index) return nullptr;
    return button->object().child(index);
}

}  // namespace

float modeProgress(int unlocked) {
    // Clamped before dividing: 3 levels give 3/7, about 0.43, while 9 give 1 and a negative count
    // gives 0.
    return static_cast<float>(std::clamp(unlocked, 0, ModeSelectionNormal::levelsPerMode)) /
           static_cast<float>(ModeSelectionNormal::levelsPerMode);
}

std::string modeProgressText(float share) {
    // The limit lies between 1/7 (about 0.143) and 2/7 (about 0.286), so a single unlocked level
    // still reads "0 %" and two read "28 %". onFrame uses the same limit for the bar, and the two
    // must change together.
    if (!(share > 0.17f)) return "0 %";
    // The small addition keeps a product that rounding left just under a whole percent from being
    // floored to the one below.
    return std::to_string(static_cast<int>(std::floor(share * 100.f + 1e-4f))) + " %";
}

void ModeSelectionNormal::onEnabled() {
    // Sized by the bars, so onFrame finds a share for each bar even where no button matches; such
    // shares stay 0.
    modesPercentage.assign(ModesLevelsFiller.size(), 0.f);
    const int modes = std::min(count(ModesBtns), count(modesPercentage));
    for (int c = 0; c < modes; ++c)
        modesPercentage[static_cast<std::size_t>(c)] =
            modeProgress(GameManager::Instance().GetLevelUnlockForSelectedChapter(c));
    EnableDisable();
    // As if the player pressed it; its event is raised directly because the buttons below this
    // panel may not be live yet while the panel is being enabled.
    if (Button* first = entry(ModesBtns, 0)) first->onClick.invoke();
}

void ModeSelectionNormal::onFrame() {
    // modesPercentage is counted too, because it is a public, registered field and its length may
    // differ from the bars.
    const int modes = std::min({count(ModesBtns), count(ModesLevelsFiller), count(modesPercentage)});
    for (int i = 0; i < modes; ++i) {
        Image* bar = entry(ModesLevelsFiller, i);
        if (!bar) continue;
        const float share = modesPercentage[static_cast<std::size_t>(i)];
        if (share > 0.17f) {
            const float step = speedOfFillBarChange * time().smoothDelta();
            const float fill = bar->fillAmount();
            // Moves at most one step per frame and takes only the remainder at the end, so the bar
            // stops exactly on the share. With speed 5 and a 0.016 s frame the step is 0.08. A
            // negative speed must not be set, as std::clamp needs its low bound not above the high
            // one.
            bar->setFillAmount(fill + std::clamp(share - fill, -step, step));
        } else {
            bar->setFillAmount(0);
        }
        // The label shows the final share at once, while the bar is still growing.
        if (bar->object().childCount() > 0)
            if (Text* text = bar->object().child(0)->get<Text>()) text->text = modeProgressText(share);
    }
}

void ModeSelectionNormal::SelectMode(int mode) {
    // The number is used both as the enum value and as the button index, so ModesBtns must follow
    // the order of ModeType.
    GameManager::Instance().modeType = static_cast<ModeType>(mode);
    EnableHOver(mode);
    EnableIConAnimator(mode);
    if (Button* play = playBtn.get()) {
        play->interactable = true;
        if (Animator* anim = play->get<Animator>()) anim->setEnabled(true);
    }
    menuSounds(world()).PlayButtonSound(false);
}

void ModeSelectionNormal::EnableHOver(int mode) {
    // Hiding all frames first leaves just one visible; a mode without a button leaves none.
    EnableDisable();
    setActive(childOf(entry(ModesBtns, mode), 1), true);
    cancelCall("EnableHOver");
}

void ModeSelectionNormal::EnableIConAnimator(int mode) {
    for (int i = 0; i < count(ModesBtns); ++i)
        if (SceneObject* icon = childOf(entry(ModesBtns, i), 0))
            if (Animator* anim = icon->get<Animator>()) anim->setEnabled(i == mode);
    cancelCall("EnableHOver");
}

void ModeSelectionNormal::EnableDisable() {
    for (const Ref<Button>& b : ModesBtns) setActive(childOf(b.get(), 1), false);
}

void ModeSelectionNormal::reflect(TypeRegistry& r) {
    using M = ModeSelectionNormal;
    // modesPercentage is registered, but onEnabled rebuilds it on each opening.
    r.component<M>("ModeSelectionNormal")
        .field("ModesBtns", &M::ModesBtns)
        .field("ModesLevelsFiller", &M::ModesLevelsFiller)
        .field("speedOfFillBarChange", &M::speedOfFillBarChange)
        .field("playBtn", &M::playBtn)
        .field("modesPercentage", &M::modesPercentage)
        .operation("SelectMode", &M::SelectMode)
        .operation("EnableHOver", &M::EnableHOver)
        .operation("EnableIConAnimator", &M::EnableIConAnimator)
        .operation("EnableDisable", &M::EnableDisable);
}

}  // namespace furrow
