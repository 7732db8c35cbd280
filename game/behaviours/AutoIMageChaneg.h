#pragma once
// Shows a random picture of a list in a UI image, fading it in through the AutoImageFader on the
// same object: once per enabling, or again every `delay` game seconds. The fade takes half the
// delay. An empty list does nothing (with one warning).
#include "engine/core/Component.h"
#include "game/behaviours/BehaviourSupport.h"

#include <string>
#include <vector>

namespace furrow {

class Image;

class AutoIMageChaneg : public Component {
public:
    bool onEnable = false;
    std::vector<std::string> spritestoChange;  // picture names
    float delay = 1;
    Ref<Image> imagetoChange;  // default: the image on its own object
    int currentImage = 0;

    void ChangeSprite();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    Routine ChangeSpriteContinouse();
    OnceWarning warning_;
};

}  // namespace furrow
