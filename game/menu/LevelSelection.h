#pragma once
// The scrolling level selection: a list of level buttons beside a list of detail cards (one per
// level, with an objective that is typed out), both scrolled smoothly to the picked level, and
// two first-run animations played on the first opening after installation.
//
// Entry k of either list is level k (entry 0 unused). The two lists are read as far as both go.
// The first-run flags are stored under "LevelSelectionFirstRun." followed by the animator's
// object name, so no scene name can overwrite a key of the game (a tractor named "Coins", say).
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace furrow {

class Animator;
class InputDetectDrag;
class ScrollBar;
class SceneObject;
class TypeRegistry;

// The scroll value of level `level` in a list of `cards` detail cards (entry 0 included): with
// x = cards - 1, (x + 1 - level) / x while x / 2 > level, else (x - level) / x; 1 when there is no
// level to scroll to (x <= 0).
float levelScrollPosition(int cards, int level);

class LevelSelection : public Component {
public:
    static constexpr const char* firstRunKeyPrefix = "LevelSelectionFirstRun.";

    std::vector<Ref<SceneObject>> LevelButtons;
    std::vector<Ref<SceneObject>> LevelButtonsDetailed;
    bool useScrollRect = true;
    Ref<InputDetectDrag> scrollRectLevels;
    Ref<InputDetectDrag> scrollRectDescription;
    Ref<ScrollBar> scrollBarLevels;
    Ref<ScrollBar> scrollBarDescription;
    float changeSpeed = 0;
    std::string UnlockedImage;
    std::string lockedImage;
    std::string selectedImg;
    std::string unSelectedImg;
    std::string lockedSelectedImg;
    Ref<Animator> LevelButtonsAnim;
    Ref<Animator> levelsDescriptionAnim;
    bool unlockLevels = false;
    int levelNumberUnlocked = 1;

    float targettedValue = 0;
    float targettedVerticalValue = 0;
    float timeSpan = 0;

    void SelectLevel(int LevelNumber);
    float percentBar(int LevelNumber) const;
    void EnableHover(int selected);
    void EnableHoverDetail(int selected);
    void TypeObjective(int selected);
    void SetSCBarLevelsValue(float val);
    void SetSCBarDescriptionValue(float val);
    void EffectAnimCall();

    static std::string firstRunKey(const std::string& objectName) { return firstRunKeyPrefix + objectName; }
    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    int lastLevel() const;  // the last level both lists show
};

}  // namespace furrow
