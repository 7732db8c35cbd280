#pragma once
// The simpler level selection: a grid of level buttons (entry k = level k; entry 0 unused), a
// highlight that jumps to the picked button, and a continue button usable once a level is picked.
// Level k is unlocked when k is at most the mode's unlocked count (GameManager); a pick of a
// locked level is refused.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace furrow {

class Button;
class SceneObject;
class TypeRegistry;

// The mode's unlocked count as the selections read it: at least 1, so a broken or wiped store
// never locks level 1.
int unlockedLevelCount();

class LevelSelectionSimple : public Component {
public:
    static constexpr int highestLevel = 7;

    std::vector<Ref<SceneObject>> LevelButtons;
    std::string UnlockedImage;
    std::string lockedImage;
    Ref<SceneObject> hoverImage;
    Ref<SceneObject> hoverStatrPos;
    Ref<Button> continueBtn;
    bool unlockLevels = false;
    int levelNumber = 1;

    void SelectLevel(int LevelNumber);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
};

}  // namespace furrow
