#include "game/behaviours/BehaviourTypes.h"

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

namespace furrow {

// The registry checks the order: a class after its base and after the records it holds in fields
// (the Components record before Auto_Enable_Disable_TypeT).
void registerBehaviourTypes(TypeRegistry& r) {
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
}

}  // namespace furrow
