/*
 * Picks a random picture name, gives it to the image and starts a fade if the object has a fader.
 * Enabling makes one change at once or starts a loop that repeats it. Both paths go through
 * ChangeSprite, which is also a scene operation.
 */
#include "game/behaviours/AutoIMageChaneg.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/level/AutoImageFader.h"

namespace furrow {

void AutoIMageChaneg::onEnabled() {
    if (!imagetoChange) imagetoChange = get<Image>();
    if (onEnable) ChangeSprite();
    else startRoutine(ChangeSpriteContinouse());
}

Routine AutoIMageChaneg::ChangeSpriteContinouse() {
    while (true) {
        // The wait comes first, so with a delay of 1 the first change comes about one second after
        // enabling.
        co_await wait::seconds(delay);
        ChangeSprite();
    }
}

void AutoIMageChaneg::ChangeSprite() {
    Image* image = imagetoChange.get();
    // Checked before the draw, so an index is never drawn from an empty list.
    if (spritestoChange.empty() || !image) {
        warning_.warn(*this, spritestoChange.empty() ? "AutoIMageChaneg has no pictures to show"
                                                     : "AutoIMageChaneg has no image to show its pictures in");
        return;
    }
    currentImage = static_cast<int>(randomIndex(world(), spritestoChange.size()));
    image->picture = spritestoChange[static_cast<std::size_t>(currentImage)];
    // Without a fader the picture simply swaps. A delay of 1 gives a fade time of 0.5; a negative
    // delay gives 0.
    if (auto* fader = get<AutoImageFader>()) fader->FadedEffect(Color{1, 1, 1, 1}, false, std::max(0.f, delay * 0.5f));
}

void AutoIMageChaneg::reflect(TypeRegistry& r) {
    r.component<AutoIMageChaneg>("AutoIMageChaneg")
        .field("onEnable", &AutoIMageChaneg::onEnable)
        .field("spritestoChange", &AutoIMageChaneg::spritestoChange)
        .field("delay", &AutoIMageChaneg::delay)
        .field("imagetoChange", &AutoIMageChaneg::imagetoChange)
        .field("currentImage", &AutoIMageChaneg::currentImage)
        .operation("ChangeSprite", &AutoIMageChaneg::ChangeSprite);
}

}  // namespace furrow
