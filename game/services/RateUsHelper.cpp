/*
 * Handles a tap on the rating stars and the link to more games. RateUs limits the count first, and
 * both the colouring and the store page decision use that limited count.
 */
#include "game/services/RateUsHelper.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

#include <algorithm>

namespace furrow {

void RateUsHelper::RateUs(int starts) {
    // With five stars, 9 becomes 5 and -2 becomes 0; the loop below relies on this to stay inside
    // startButtons.
    const int stars = std::clamp(starts, 0, count(startButtons));
    if (Text* text = infoText.get()) {
        text->color = Color{0, 1, 0, 1};
        text->text = thanksText;
    }
    menuSounds(world()).PlayButtonSound(false);
    for (int i = 0; i < stars; ++i)
        if (Image* star = imageOf(startButtons[static_cast<std::size_t>(i)])) star->picture = rateUsGoldStart;
    // With three or fewer star buttons the count cannot exceed 3, so the page does not open.
    if (stars > 3) openStorePage(world());
    // Recorded for every count, 0 included.
    GameManager::Instance().SetRateUsCalled();
}

void RateUsHelper::MoreApps(const std::string& url) {
    openLink(world(), url);
    menuSounds(world()).PlayButtonSound(false);
}

void RateUsHelper::reflect(TypeRegistry& r) {
    using R = RateUsHelper;
    r.component<R>("RateUsHelper")
        .field("startButtons", &R::startButtons)
        .field("rateUsGoldStart", &R::rateUsGoldStart)
        .field("infoText", &R::infoText)
        .operation("RateUs", &R::RateUs)
        .operation("MoreApps", &R::MoreApps);
}

}  // namespace furrow
