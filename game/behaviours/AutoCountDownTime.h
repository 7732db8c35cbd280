#pragma once
// Counts whole seconds down in a text from `counterTime` and raises its event when one second is
// left (game time), once per enabling.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace furrow {

class Text;

class AutoCountDownTime : public Component {
public:
    SceneEvent OnTimeCompLete;
    Ref<Text> countDownTxt;  // default: the text on its own object
    float counterTime = 5;
    float currentTime = 5;
    bool saveTime = false;  // kept for scenes that set it; not used

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;
};

}  // namespace furrow
