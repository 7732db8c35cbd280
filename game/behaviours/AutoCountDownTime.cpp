/*
 * Enabling loads the counter, and each frame takes the frame time off it until it reaches 1, which
 * raises the event and leaves the counter there as the mark of being finished.
 */
#include "game/behaviours/AutoCountDownTime.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/behaviours/EventRelay.h"

#include <cmath>

namespace furrow {

void AutoCountDownTime::onEnabled() {
    if (!countDownTxt) countDownTxt = get<Text>();
    currentTime = counterTime;
}

void AutoCountDownTime::onFrame() {
    // Also stops on NaN. A counterTime of 1 or less never gets past this line, so its event isn't
    // raised.
    if (!(currentTime > 1)) return;
    currentTime -= time().delta();
    if (currentTime <= 1) {
        raise(OnTimeCompLete);
        return;
    }
    // Rounds down: 4.98 shows as 4, so a count from 5 runs through 4, 3, 2 and 1. An infinite
    // value can't be converted to an integer and is not shown.
    if (Text* t = countDownTxt.get(); t && std::isfinite(currentTime))
        t->text = std::to_string(static_cast<long long>(std::floor(currentTime)));
}

void AutoCountDownTime::reflect(TypeRegistry& r) {
    r.component<AutoCountDownTime>("AutoCountDownTime")
        .field("OnTimeCompLete", &AutoCountDownTime::OnTimeCompLete)
        .field("countDownTxt", &AutoCountDownTime::countDownTxt)
        .field("counterTime", &AutoCountDownTime::counterTime)
        .field("currentTime", &AutoCountDownTime::currentTime)
        .field("saveTime", &AutoCountDownTime::saveTime);
}

}  // namespace furrow
