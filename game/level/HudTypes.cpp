#include "game/level/HudTypes.h"

#include "game/behaviours/AutoDestroy.h"
#include "game/behaviours/AutoDisable.h"
#include "game/behaviours/AutoDisable_Multiple.h"
#include "game/behaviours/AutoEnable.h"
#include "game/behaviours/AutoEnableGeneral.h"
#include "game/behaviours/AutoEnableRandomeAll.h"
#include "game/behaviours/AutoEnableRepeat.h"
#include "game/behaviours/AutoEnableRepeatGeneral.h"
#include "game/behaviours/AutoEnableRepeatRandome.h"
#include "game/behaviours/AutoEnable_Multiple.h"
#include "game/behaviours/AutoObjectOnOff.h"
#include "game/behaviours/Auto_Enable_Disable_TypeT.h"
#include "game/behaviours/EnableType.h"
#include "game/level/AlertHandler.h"
#include "game/level/AlertMessgae.h"
#include "game/level/ArrowsHandler.h"
#include "game/level/AutoImageFader.h"
#include "game/level/AutoTyping.h"
#include "game/level/CounnterEffect.h"
#include "game/level/FillBarHelpingScript.h"
#include "game/level/LevelsObectiveHelper.h"
#include "game/level/ObjectiveHandler.h"
#include "game/level/ObjectiveSimple.h"

namespace furrow {

// A class comes after the classes it holds in a field (AutoTyping before ObjectiveHandler, the
// Components record before Auto_Enable_Disable_TypeT).
void registerHudTypes(TypeRegistry& r) {
    // timed enable and disable
    reflectEnableType(r);
    AutoEnable::reflect(r);
    AutoDisable::reflect(r);
    AutoEnable_Multiple::reflect(r);
    AutoDisable_Multiple::reflect(r);
    AutoDestroy::reflect(r);
    AutoEnableGeneral::reflect(r);
    Components::reflect(r);
    Auto_Enable_Disable_TypeT::reflect(r);
    AutoEnableRandomeAll::reflect(r);
    AutoEnableRepeat::reflect(r);
    AutoEnableRepeatGeneral::reflect(r);
    AutoEnableRepeatRandome::reflect(r);
    AutoObjectOnOff::reflect(r);

    // text typing and the objective display
    AutoTyping::reflect(r);
    ObjectiveHandler::reflect(r);
    ObjectiveSimple::reflect(r);
    LevelsObectiveHelper::reflect(r);

    // HUD feedback
    AutoImageFader::reflect(r);
    FillBarHelpingScript::reflect(r);
    ArrowsHandler::reflect(r);
    CounnterEffect::reflect(r);
    AlertHandler::reflect(r);
    AlertMessgae::reflect(r);
}

}  // namespace furrow
