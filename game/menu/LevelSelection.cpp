/*
 * Keeps two parallel lists in step: level buttons and detail cards. On enabling, the stored
 * unlocked count decides which entries are usable and which level starts as current; after that,
 * picks go through SelectLevel. Both routes end in the same steps: mark the level, refresh the
 * cards, type its objective and set two scroll targets. The bars do not jump to these targets,
 * since onFrame eases each one there while its list is not being dragged. The enabled flag of each
 * level button doubles as the record of what is unlocked, so it must be set before
 * EnableHoverDetail reads it.
 */
#include "game/menu/LevelSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/behaviours/InputDetectDrag.h"
#include "game/level/AutoTyping.h"
#include "game/menu/LevelSelectionSimple.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

#include <algorithm>

namespace furrow {

namespace {

Button* levelButton(SceneObject* level) { return level ? level->get<Button>() : nullptr; }
Button* cardButton(SceneObject* card) { return card ? card->getInChildren<Button>(true) : nullptr; }
Image* cardImage(SceneObject* card) { return card ? card->getInChildren<Image>(true) : nullptr; }

void setPicture(Image* image, const std::string& art) {
    if (image) image->picture = art;
}

bool dragging(const Ref<InputDetectDrag>& area) { return area && area->isDragging; }

void clearDragging(const Ref<InputDetectDrag>& area) {
    if (InputDetectDrag* a = area.get()) a->isDragging = false;
}

// Moves the bar by a share of the remaining distance, so it slows down as it arrives. From 1
// towards 0.5 with factor 0.1 the next value is 0.95. The clamp stops a long frame from
// overshooting: at factor 1 the bar lands on the target.
void easeTowards(ScrollBar* bar, float target, float factor) {
    if (!bar) return;
    const float t = std::clamp(factor, 0.f, 1.f);
    bar->setValue(bar->value() + (target - bar->value()) * t);
}

}  // namespace

// The extra step in the first half lets level 1 sit at the very top. With 11 cards x is 10: level
// 1 gives 10/10 = 1, level 4 gives 7/10 = 0.7, level 5 falls into the second form with 5/10 = 0.5,
// and level 10 gives 0.
float levelScrollPosition(int cards, int level) {
    const int x = cards - 1;
    if (x <= 0) return 1;
    const float fx = static_cast<float>(x), n = static_cast<float>(level);
    return fx * 0.5f > n ? (fx + 1 - n) / fx : (fx - n) / fx;
}

// The shorter list decides, and entry 0 is not counted: 11 buttons and 9 cards give 8. An empty
// list gives -1, which SelectLevel raises to 1.
int LevelSelection::lastLevel() const { return std::min(count(LevelButtons), count(LevelButtonsDetailed)) - 1; }

float LevelSelection::percentBar(int LevelNumber) const {
    return levelScrollPosition(count(LevelButtonsDetailed), LevelNumber);
}

void LevelSelection::onEnabled() {
    GameManager& gm = GameManager::Instance();
    // Must come before unlockedLevelCount() is read below, so that the forced unlock already shows
    // on this opening.
    if (unlockLevels) gm.SetLevelNumberUnlockForCurrentChapter(levelNumberUnlocked);
    EffectAnimCall();
    menuSounds(world()).PlayPopUpSound(false);
    // The furthest unlocked level, within the levels shown; level 1 whatever the store says.
    gm.currentLevelNumber = std::clamp(unlockedLevelCount(), 1, std::max(1, count(LevelButtons) - 1));
    // currentLevelNumber serves as the unlock limit here, because it was just set to the furthest
    // unlocked level. With 9 entries and 12 levels unlocked it is 8. The inner max keeps the upper
    // bound of the clamp at 1 or more even for an empty list, as std::clamp requires.
    for (int k = 1; k < count(LevelButtons); ++k) {
        const bool unlocked = k <= gm.currentLevelNumber;
        SceneObject* level = entry(LevelButtons, k);
        if (Button* b = levelButton(level)) b->setEnabled(unlocked);
        if (level) setPicture(level->get<Image>(), unlocked ? UnlockedImage : lockedImage);
        if (Button* card = cardButton(entry(LevelButtonsDetailed, k))) card->interactable = unlocked;
    }
    // EnableHover paints the cards as plain unselected; EnableHoverDetail then repaints them by
    // lock state. In the other order locked cards would lose their own picture.
    EnableHover(gm.currentLevelNumber);
    EnableHoverDetail(gm.currentLevelNumber);
    TypeObjective(gm.currentLevelNumber);
    // Only the targets are set; onFrame brings the bars there.
    targettedValue = targettedVerticalValue = percentBar(gm.currentLevelNumber);
    timeSpan = static_cast<float>(time().gameTime());
}

// An animator runs only while its stored flag is 0, and the flag is set to 1 in the same pass, so
// the next opening finds it disabled. Without a preferences store nothing can be remembered, and
// the animators are enabled on each call.
void LevelSelection::EffectAnimCall() {
    Preferences* prefs = GameManager::attachedPreferences();
    for (const Ref<Animator>* anim : {&LevelButtonsAnim, &levelsDescriptionAnim}) {
        Animator* a = anim->get();
        if (!a) continue;
        const std::string key = firstRunKey(a->object().name());
        const bool firstRun = !prefs || prefs->getInt(key, 0) == 0;
        a->setEnabled(firstRun);
        if (firstRun && prefs) prefs->setInt(key, 1);
    }
}

// Clears the old mark from every level before setting the new one, so no previous selection has to
// be remembered. Child 0 of a level button is its highlight. A selected index outside the lists
// leaves nothing marked.
void LevelSelection::EnableHover(int selected) {
    for (int k = 1; k < count(LevelButtons); ++k) {
        if (SceneObject* level = entry(LevelButtons, k); level && level->childCount() > 0) setActive(level->child(0), false);
        setPicture(cardImage(entry(LevelButtonsDetailed, k)), unSelectedImg);
    }
    if (SceneObject* level = entry(LevelButtons, selected); level && level->childCount() > 0) setActive(level->child(0), true);
    setPicture(cardImage(entry(LevelButtonsDetailed, selected)), selectedImg);
}

void LevelSelection::EnableHoverDetail(int selected) {
    for (int k = 1; k < count(LevelButtonsDetailed); ++k) {
        SceneObject* card = entry(LevelButtonsDetailed, k);
        if (!card) continue;
        // The lock state is taken from the level button, not from the store. A card without a
        // matching button therefore counts as locked: grey text, locked picture and its particle
        // effect enabled.
        const Button* level = levelButton(entry(LevelButtons, k));
        const bool unlocked = level && level->enabled();
        setPicture(cardImage(card), unlocked ? unSelectedImg : lockedSelectedImg);
        if (ParticleEffect* effect = card->getInChildren<ParticleEffect>(true)) effect->setEnabled(!unlocked);
        if (Text* text = card->getInChildren<Text>(true))
            text->color = unlocked ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
    }
    // Comes after the loop, which has just given this card an ordinary picture too.
    setPicture(cardImage(entry(LevelButtonsDetailed, selected)), selectedImg);
}

void LevelSelection::TypeObjective(int selected) {
    if (SceneObject* card = entry(LevelButtonsDetailed, selected))
        if (AutoTyping* typing = card->getInChildren<AutoTyping>(true)) typing->TypText();
}

// These setters replace the targets that onFrame follows; the next successful SelectLevel or the
// next enabling overwrites them.
void LevelSelection::SetSCBarLevelsValue(float val) { targettedValue = val; }
void LevelSelection::SetSCBarDescriptionValue(float val) { targettedVerticalValue = val; }

void LevelSelection::SelectLevel(int LevelNumber) {
    // A level must be both unlocked and present in both lists. With 12 unlocked but lists ending
    // at level 8, a pick of 9 is refused. The refusal returns before any state changes, so the
    // earlier selection stays.
    if (LevelNumber < 1 || LevelNumber > std::min(unlockedLevelCount(), std::max(1, lastLevel()))) {
        menuSounds(world()).PlayAlertSound(false);  // locked (or no such level): refused
        return;
    }
    menuSounds(world()).PlayButtonSound(false);
    GameManager::Instance().currentLevelNumber = LevelNumber;
    const float p = percentBar(LevelNumber);
    // Further down, the two bars need different offsets from the common position. With 31 cards,
    // level 20 has p = 10/30 = 0.3333, so the card bar goes to 0.3333 and the button bar to about
    // 0.3080. Level 26 has p = 0.1333, giving about 0.1208 and 0.0761.
    if (LevelNumber < 15) {
        targettedVerticalValue = p;
        targettedValue = p;
    } else if (LevelNumber < 25) {
        targettedVerticalValue = p;
        targettedValue = p - 0.0253276f;
    } else {
        targettedVerticalValue = p - 0.0125f;
        targettedValue = p - 0.0572487f;
    }
    EnableHover(LevelNumber);
    EnableHoverDetail(LevelNumber);
    TypeObjective(LevelNumber);
    // onFrame leaves a bar alone while its drag flag is set, so a flag still standing from a drag
    // would keep the lists from scrolling to this pick.
    clearDragging(scrollRectLevels);
    clearDragging(scrollRectDescription);
}

void LevelSelection::onFrame() {
    if (!useScrollRect) return;
    const float factor = changeSpeed * time().delta();
    // The area must exist as well as be idle: a bar whose drag area is not assigned is not moved
    // at all.
    if (scrollRectDescription && !dragging(scrollRectDescription))
        easeTowards(scrollBarDescription.get(), targettedVerticalValue, factor);
    if (scrollRectLevels && !dragging(scrollRectLevels)) easeTowards(scrollBarLevels.get(), targettedValue, factor);
}

void LevelSelection::reflect(TypeRegistry& r) {
    using L = LevelSelection;
    // The two targets and timeSpan are registered beside the settings, but onEnabled recomputes
    // them, so values given to them before opening do not last.
    r.component<L>("LevelSelection")
        .field("LevelButtons", &L::LevelButtons)
        .field("LevelButtonsDetailed", &L::LevelButtonsDetailed)
        .field("useScrollRect", &L::useScrollRect)
        .field("scrollRectLevels", &L::scrollRectLevels)
        .field("scrollRectDescription", &L::scrollRectDescription)
        .field("scrollBarLevels", &L::scrollBarLevels)
        .field("scrollBarDescription", &L::scrollBarDescription)
        .field("changeSpeed", &L::changeSpeed)
        .field("UnlockedImage", &L::UnlockedImage)
        .field("lockedImage", &L::lockedImage)
        .field("selectedImg", &L::selectedImg)
        .field("unSelectedImg", &L::unSelectedImg)
        .field("lockedSelectedImg", &L::lockedSelectedImg)
        .field("LevelButtonsAnim", &L::LevelButtonsAnim)
        .field("levelsDescriptionAnim", &L::levelsDescriptionAnim)
        .field("unlockLevels", &L::unlockLevels)
        .field("levelNumberUnlocked", &L::levelNumberUnlocked)
        .field("targettedValue", &L::targettedValue)
        .field("targettedVerticalValue", &L::targettedVerticalValue)
        .field("timeSpan", &L::timeSpan)
        .operation("SelectLevel", &L::SelectLevel)
        .operation("percentBar", &L::percentBar)
        .operation("EnableHover", &L::EnableHover)
        .operation("EnableHoverDetail", &L::EnableHoverDetail)
        .operation("TypeObjective", &L::TypeObjective)
        .operation("SetSCBarLevelsValue", &L::SetSCBarLevelsValue)
        .operation("SetSCBarDescriptionValue", &L::SetSCBarDescriptionValue)
        .operation("EffectAnimCall", &L::EffectAnimCall);
}

}  // namespace furrow
