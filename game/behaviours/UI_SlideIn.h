#pragma once
// Slides a panel in from one edge of the screen each time it is shown: it is placed one screen
// away, waits `startDelay` real seconds, then each frame covers `transitionSpeed` x the step of
// the remaining way to its place. CloseWindow glides it out again; the place it slides in to is
// kept, so the next showing slides in as before.
#include "engine/core/Component.h"
#include "game/behaviours/BehaviourSupport.h"

#include <glm/glm.hpp>

namespace furrow {

class RectLayout;

class UI_SlideIn : public Component {
public:
    enum class SlideType : std::int32_t { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

    SlideType slideType = SlideType::FromBottom;
    float startDelay = 0;
    float transitionSpeed = 0.3f;
    Ref<RectLayout> rectObject;
    glm::vec2 anchoredPosition{0};  // the rest position
    glm::vec2 startingPosition{0};  // where the slide stands
    bool startAnimate = false;
    bool ignoreTimescale = true;
    float deltaTime = 0;
    float m_LastRealTime = 0;

    void OpenWindow();
    void CloseWindow();

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFrame() override;
    void onDisabled() override;

private:
    Routine StartAfterDelay();
    bool horizontal() const { return slideType == SlideType::FromLeft || slideType == SlideType::FromRight; }
    glm::vec2 screen() const;

    glm::vec2 goal_{0};  // the rest position, or the way out while closing
    OnceWarning warning_;
};

}  // namespace furrow
