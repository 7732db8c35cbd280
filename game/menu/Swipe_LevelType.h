#pragma once
// Enlarges the card (child of this object) that lies at the current value of a scroll bar, from
// 2 seconds after it is enabled. With n cards the bar's range is cut into n steps of 1 / (n - 1);
// a card needs at least one neighbour, so a single card is never enlarged.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <vector>

namespace furrow {

class ScrollBar;
class SceneObject;
class TypeRegistry;

class Swipe_LevelType : public Component {
public:
    static constexpr float enlargedScale = 1.4f;

    Ref<SceneObject> scrollbar;
    Ref<ScrollBar> _scrollbar;
    float scroll_pos = 0;
    std::vector<float> pos;
    bool isStarted = false;

    void EnableStart();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;
};

}  // namespace furrow
