/*
 * Gathers the reflection of the farming classes behind one call. Each class describes its own
 * fields, properties and operations in a static reflect(), and this function runs those one after
 * another on the registry it is given. The calls share nothing but that registry, so their
 * sequence is the only thing that decides which types are already known when a class registers. A
 * new component needs both its include and a call here, placed after the classes its fields hold.
 */
#include "game/farming/FarmingTypes.h"

#include "game/farming/AutoMaterialFade.h"
#include "game/farming/AutoMeshTrail.h"
#include "game/farming/AutoScalingDirection.h"
#include "game/farming/AutoScallingCrop.h"
#include "game/farming/CropStage.h"
#include "game/farming/EngineStartButton.h"
#include "game/farming/FieldAreaTrigger.h"
#include "game/farming/FieldPaint.h"
#include "game/farming/FieldPainter.h"
#include "game/farming/GrainManager.h"
#include "game/farming/GrainStream.h"
#include "game/farming/GrassController.h"
#include "game/farming/HarvestingController.h"
#include "game/farming/LevelHandlerFarming.h"
#include "game/farming/PlayerCheckPointCustome.h"
#include "game/farming/PlowingController.h"
#include "game/farming/RotateTireHelper.h"
#include "game/farming/SeedingController.h"
#include "game/farming/SprayController.h"
#include "game/farming/ToolJoinerHelper.h"
#include "game/farming/ToolsController.h"
#include "game/farming/ToolsHolder.h"
#include "game/farming/TriggerAnimation.h"
#include "game/farming/TrollyManager.h"
#include "game/farming/TrollyStoper.h"
#include "game/farming/TruckAnimatorController.h"
#include "game/farming/VehicleCameraOffset.h"
#include "game/farming/VehicleCameraSetting.h"
#include "game/farming/VehicleCameraTriggerEffect.h"
#include "game/farming/VehicleCameraWork.h"
#include "game/farming/WateringController.h"
#include "game/farming/noscontroller.h"

namespace furrow {

// A class comes after the classes it holds in a field (AutoMeshTrail before PlowingController,
// AutoScallingCrop before GrainManager).
void registerFarmingTypes(TypeRegistry& r) {
    // level set-up and task sequencer
    ToolsController::reflect(r);
    ToolsHolder::reflect(r);
    LevelHandlerFarming::reflect(r);

    // field work
    AutoMaterialFade::reflect(r);
    AutoMeshTrail::reflect(r);
    AutoScalingDirection::reflect(r);
    // Registers the CropGrowth enumeration as well, ahead of the component whose `stage` property
    // has that type.
    CropStage::reflect(r);
    PlowingController::reflect(r);
    SeedingController::reflect(r);
    WateringController::reflect(r);
    SprayController::reflect(r);
    HarvestingController::reflect(r);
    GrassController::reflect(r);
    // Brings in the FieldWorkState enumeration too. Its values are single bits, so one sample can
    // carry several kinds of work: ploughed (1) and watered (4) are stored as 5.
    FieldPaint::reflect(r);
    FieldPainter::reflect(r);

    // grain, trolley and parking
    AutoScallingCrop::reflect(r);
    GrainManager::reflect(r);
    GrainStream::reflect(r);
    // Its enter and exit events are records from the game state, one reason those types have to be
    // registered before this function runs.
    FieldAreaTrigger::reflect(r);
    TrollyStoper::reflect(r);
    TrollyManager::reflect(r);
    ToolJoinerHelper::reflect(r);
    TriggerAnimation::reflect(r);
    TruckAnimatorController::reflect(r);
    PlayerCheckPointCustome::reflect(r);

    // vehicle glue
    EngineStartButton::reflect(r);
    VehicleCameraSetting::reflect(r);
    VehicleCameraOffset::reflect(r);
    VehicleCameraTriggerEffect::reflect(r);
    VehicleCameraWork::reflect(r);
    RotateTireHelper::reflect(r);
    noscontroller::reflect(r);
}

}  // namespace furrow
