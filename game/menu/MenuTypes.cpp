#include "game/menu/MenuTypes.h"

#include "game/menu/AsynLoadingScreen.h"
#include "game/menu/AsynLoadingScreenBase.h"
#include "game/menu/AsynLoadingScreenSlider.h"

namespace furrow {

void registerMenuTypes(TypeRegistry& r) {
    AsynLoadingScreenBase::reflect(r);
    AsynLoadingScreen::reflect(r);
    AsynLoadingScreenSlider::reflect(r);
}

}  // namespace furrow
