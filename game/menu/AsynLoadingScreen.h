#pragma once
// The loading screen whose bar is an image drawn as a partial fill.
#include "engine/base/Ref.h"
#include "game/menu/AsynLoadingScreenBase.h"

namespace furrow {

class Image;
class TypeRegistry;

class AsynLoadingScreen : public AsynLoadingScreenBase {
public:
    Ref<Image> LoadingFillImage;

    float barValue() const override;
    void setBarValue(float value) override;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
