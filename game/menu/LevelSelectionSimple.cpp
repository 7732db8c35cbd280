/*
 * Shows a grid of level buttons by lock state and lets the player pick one before continuing.
 * Enabling the component paints the grid, switches the continue button off and parks the
 * highlight; an accepted SelectLevel moves the highlight, records the level in GameManager and
 * switches continue on. unlockedLevelCount, defined here, is also the limit that LevelSelection
 * uses.
 */
#include "game/menu/LevelSelectionSimple.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

#include <algorithm>

namespace furrow {

int unlockedLevelCount() { return std::max(1, GameManager::Instance().GetCurrentChapterLevelUnlock()); }

namespace {

// The button's animator follows its usability, so it draws attention only when a press would
// count.
void setContinue(Button* button, bool usable) {
    if (!button) return;
    button->interactable = usable;
    if (Animator* anim = button->get<Animator>()) anim->setEnabled(usable);
}

void showLevelButton(SceneObject* level, bool unlocked, const std::string& art) {
    if (!level) return;
    if (Button* b = level->get<Button>()) b->setEnabled(unlocked);
    if (Image* image = level->get<Image>()) image->picture = art;
    // Child 0 is shown on unlocked levels here, whereas LevelSelection uses child 0 as the mark of
    // the selected one.
    if (level->childCount() > 0) setActive(level->child(0), unlocked);
}

}  // namespace

void LevelSelectionSimple::onEnabled() {
    // Written first, so that the count read below already includes it.
    if (unlockLevels) GameManager::Instance().SetLevelNumberUnlockForCurrentChapter(levelNumber);
    menuSounds(world()).PlayPopUpSound(false);
    setContinue(continueBtn.get(), false);
    const int unlocked = unlockedLevelCount();
    for (int k = 1; k < count(LevelButtons); ++k)
        showLevelButton(entry(LevelButtons, k), k <= unlocked, k <= unlocked ? UnlockedImage : lockedImage);
    moveTo(hoverImage.get(), hoverStatrPos.get());
}

void LevelSelectionSimple::SelectLevel(int LevelNumber) {
    if (LevelNumber < 1 || LevelNumber > unlockedLevelCount()) {
        menuSounds(world()).PlayAlertSound(false);  // locked (or no such level): refused
        return;
    }
    if (SceneObject* button = entry(LevelButtons, LevelNumber)) moveTo(hoverImage.get(), button);
    menuSounds(world()).PlayButtonSound(false);
    // The stored level is capped while the highlight is not: with 9 levels unlocked, picking 9
    // highlights button 9 but stores 7.
    GameManager::Instance().currentLevelNumber = std::min(LevelNumber, highestLevel);
    setContinue(continueBtn.get(), true);
}

void LevelSelectionSimple::reflect(TypeRegistry& r) {
    using L = LevelSelectionSimple;
    r.component<L>("LevelSelectionSimple")
        .field("LevelButtons", &L::LevelButtons)
        .field("UnlockedImage", &L::UnlockedImage)
        .field("lockedImage", &L::lockedImage)
        .field("hoverImage", &L::hoverImage)
        .field("hoverStatrPos", &L::hoverStatrPos)
        .field("continueBtn", &L::continueBtn)
        .field("unlockLevels", &L::unlockLevels)
        .field("levelNumber", &L::levelNumber)
        .operation("SelectLevel", &L::SelectLevel);
}

}  // namespace furrow
