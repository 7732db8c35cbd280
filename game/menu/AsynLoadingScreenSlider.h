#pragma once
// The loading screen whose bar is a slider; the level flow's replay, next and home use it.
#include "engine/base/Ref.h"
#include "game/menu/AsynLoadingScreenBase.h"

namespace furrow {

class Slider;
class TypeRegistry;

class AsynLoadingScreenSlider : public AsynLoadingScreenBase {
public:
    Ref<Slider> LoadingFillImage;

    float barValue() const override;
    void setBarValue(float value) override;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
