#pragma once
// Blinks an image element by enabling and disabling it (its object stays active), with a random
// alert sound. See RepeatCycle for the cycle.
#include "game/behaviours/RepeatCycle.h"

namespace furrow {

class Image;

class AutoEnableRepeat : public RepeatCycle {
public:
    Ref<Image> enableObject;  // default: the image on its own object

    static void reflect(TypeRegistry& registry);

protected:
    void prepare() override;
    void showPhase() override;
    void hidePhase() override;
    void finish() override;
    void playCycleSound() override;

private:
    void show(bool on);
};

}  // namespace furrow
