#pragma once
// A timer run by StartTimer(true): forward it fills a bar and shows the percentage, backward it
// shows a mm:ss clock; when it runs out it hides the bar, raises its event once and plays an
// alert sound. Game time; it resets each time it is enabled.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

#include <string>

namespace furrow {

class Image;
class Text;

class AutoTimerHandler : public Component {
public:
    SceneEvent onTimeComplete;
    bool forwardTime = true;
    Ref<Image> TimefillBar;  // its parent object is shown while the timer runs
    Ref<Text> TimeText;
    float maxTime = 0;
    float currentTime = 0;
    int Minutes = 0;
    int Seconds = 0;
    std::string timeText;
    bool isComleted = false;
    bool startTimer = false;

    void ResetValues();
    void StartTimer(bool start);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override { ResetValues(); }
    void onFrame() override;

private:
    void showBar(bool shown);
    void setFill(float fill);
    void setText(std::string text);
    void complete();
};

}  // namespace furrow
