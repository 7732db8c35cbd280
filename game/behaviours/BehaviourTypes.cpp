/*
 * Enters the behaviour classes, with the records and enumerations they use, into the type
 * registry, one reflect call after another. The calls are grouped by purpose, but within a group
 * the order also carries dependencies: a type used as a field is registered before the class that
 * holds it. A new behaviour needs its include, its reflect call here and, ahead of that call, the
 * registration of any record or enumeration it introduces.
 */
#include "game/behaviours/BehaviourTypes.h"

#include "game/behaviours/AnimatorEventsHolder.h"
#include "game/behaviours/AutoAnimatorspeed.h"
#include "game/behaviours/AutoColliderEvents.h"
#include "game/behaviours/AutoCountDownTime.h"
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
#include "game/behaviours/AutoIKToPos.h"
#include "game/behaviours/AutoIMageChaneg.h"
#include "game/behaviours/AutoMaterialArrowMove.h"
#include "game/behaviours/AutoMaterialChange.h"
#include "game/behaviours/AutoMove.h"
#include "game/behaviours/AutoObjectOnOff.h"
#include "game/behaviours/AutoRotate.h"
#include "game/behaviours/AutoRotate_LootAt.h"
#include "game/behaviours/AutoTimerHandler.h"
#include "game/behaviours/AutoTriggerEvents.h"
#include "game/behaviours/AutoTriggerHide.h"
#include "game/behaviours/AutoTriggerShow.h"
#include "game/behaviours/AutoTriggerStay.h"
#include "game/behaviours/Auto_Enable_Disable_TypeT.h"
#include "game/behaviours/AutoanimatorRepeat.h"
#include "game/behaviours/ButtonAutoEnableDisable.h"
#include "game/behaviours/ButtonClickEventRunTime.h"
#include "game/behaviours/ButtonPressHelper.h"
#include "game/behaviours/CallEventOn.h"
#include "game/behaviours/CamRotate.h"
#include "game/behaviours/Drage_RotateObj.h"
#include "game/behaviours/DrawGizmos.h"
#include "game/behaviours/EnableType.h"
#include "game/behaviours/EventRelay.h"
#include "game/behaviours/GoUTility.h"
#include "game/behaviours/InputDetectDrag.h"
#include "game/behaviours/LightMapScript.h"
#include "game/behaviours/LookatCamsera.h"
#include "game/behaviours/LookatTarget.h"
#include "game/behaviours/LookatTargetHelper.h"
#include "game/behaviours/MotionTypes.h"
#include "game/behaviours/ObjectPoolerHelper.h"
#include "game/behaviours/OnEnable_Event.h"
#include "game/behaviours/SkyBoxGeneric.h"
#include "game/behaviours/Tiling.h"
#include "game/behaviours/UI_SlideIn.h"

namespace furrow {

// A class comes after the classes it holds in a field (records and enumerations first).
void registerBehaviourTypes(TypeRegistry& r) {
    // timed enabling and disabling
    reflectEnableType(r);
    AutoEnable::reflect(r);
    AutoDisable::reflect(r);
    AutoEnable_Multiple::reflect(r);
    AutoDisable_Multiple::reflect(r);
    AutoDestroy::reflect(r);
    AutoEnableGeneral::reflect(r);
    // Components is the element type of the list in Auto_Enable_Disable_TypeT, so this record has
    // to stay ahead of the class on the next line.
    Components::reflect(r);
    Auto_Enable_Disable_TypeT::reflect(r);
    AutoEnableRandomeAll::reflect(r);
    AutoEnableRepeat::reflect(r);
    AutoEnableRepeatGeneral::reflect(r);
    AutoEnableRepeatRandome::reflect(r);
    AutoObjectOnOff::reflect(r);


    // fades and material animation
    AutoMaterialArrowMove::reflect(r);
    AutoIMageChaneg::reflect(r);
    AutoMaterialChange::reflect(r);

    // motion and look-at helpers
    reflectMotionTypes(r);
    AutoMove::reflect(r);
    AutoRotate::reflect(r);
    AutoRotate_LootAt::reflect(r);
    LookatCamsera::reflect(r);
    LookatTarget::reflect(r);
    LookatTargetHelper::reflect(r);
    // CamRotate's fields are plain values, vectors and an object reference, so it needs none of
    // the motion enumerations registered first, although its code uses the look-at helper.
    CamRotate::reflect(r);
    // Drage_RotateObj has fields of the enumerations DragType and DirectionType, so both have to
    // be registered by the time this runs.
    Drage_RotateObj::reflect(r);
    InputDetectDrag::reflect(r);

    // event relays and animator helpers
    reflectEventRelayTypes(r);
    AutoColliderEvents::reflect(r);
    AutoTriggerEvents::reflect(r);
    AutoTriggerHide::reflect(r);
    AutoTriggerShow::reflect(r);
    OnEnable_Event::reflect(r);
    // The fields here are numbers, a string and an animator reference; nothing else in this group
    // has to come before it.
    AutoanimatorRepeat::reflect(r);
    AutoAnimatorspeed::reflect(r);
    IkPositions::reflect(r);
    AutoIKToPos::reflect(r);
    ButtonClickEventRunTime::reflect(r);
    // Registers no fields, so its place in the list is free.
    AutoTriggerStay::reflect(r);
    AnimatorEventsHolder::reflect(r);

    // UI helpers
    reflectCallEventOn(r);
    UI_SlideIn::reflect(r);
    // The field callEventOn has the enumeration type CallEventOn, which is why reflectCallEventOn
    // opens this group. Moving this call above it would break the order rule.
    ButtonPressHelper::reflect(r);
    // Unlike the helper before it, this one has no enumeration field, only flags, a delay and a
    // button reference, so it could stand anywhere in the group.
    ButtonAutoEnableDisable::reflect(r);
    AutoTimerHandler::reflect(r);
    AutoCountDownTime::reflect(r);

    // pooling
    reflectPoolObjectType(r);
    Pooler::reflect(r);
    ObjectPoolerHelper::reflect(r);

    // scene utilities
    SkyBoxGeneric::reflect(r);
    Tiling::reflect(r);
    RendererInfo::reflect(r);
    LightMapScript::reflect(r);
    reflectGizmoType(r);
    // DrawGizmos keeps its shape choice in a GizmoType field, so the enumeration is registered
    // just before it.
    DrawGizmos::reflect(r);
    GoUTility::reflect(r);
}

}  // namespace furrow
