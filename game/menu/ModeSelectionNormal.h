#pragma once
// The mode selection panel: one button per crop mode (index = ModeType value), each with a
// progress bar and a percentage of the levels unlocked in that mode (7 levels make 100 %), a
// hover frame (child 1 of the button) and an icon animation (child 0). Opening the panel picks
// the first mode; choosing a mode writes GameManager.modeType and wakes the play button.
// The bars and buttons are matched entry for entry; a list longer than the other is read only as
// far as the shorter one goes.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace furrow {

class Button;
class Image;
class TypeRegistry;

// A mode's share for `unlocked` levels: min(unlocked, 7) / 7, never below 0.
float modeProgress(int unlocked);
// The percentage text for a share: "0 %" up to 0.17, else the whole percent and " %".
std::string modeProgressText(float share);

class ModeSelectionNormal : public Component {
public:
    static constexpr int levelsPerMode = 7;

    std::vector<Ref<Button>> ModesBtns;
    std::vector<Ref<Image>> ModesLevelsFiller;
    float speedOfFillBarChange = 5;
    Ref<Button> playBtn;

    std::vector<float> modesPercentage;

    void SelectMode(int mode);
    void EnableHOver(int mode);
    void EnableIConAnimator(int mode);
    void EnableDisable();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;
};

}  // namespace furrow
