#include "app/TypeRegistration.h"

#include "engine/app/AppServiceTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/SoundTypes.h"
#include "game/behaviours/BehaviourTypes.h"
#include "game/farming/FarmingTypes.h"
#include "game/level/HudTypes.h"
#include "game/level/LevelFlowTypes.h"
#include "game/menu/MenuTypes.h"
#include "game/state/GameStateTypes.h"
#include "game/services/ServicesTypes.h"
#include "sdk/ads/AdsTypes.h"
#include "sdk/analytics/AnalyticsTypes.h"
#include "sdk/minimap/MinimapTypes.h"
#include "sdk/vehicle/VehicleTypes.h"

#include <cassert>

namespace furrow {

// One call per folder, lower layers first: a class must be registered before classes that
// derive from it or hold it in a field (the registry's orderErrors() lists breaches).
void registerAllTypes(TypeRegistry& r) {
    registerCoreTypes(r);
    // engine
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerAudioTypes(r);
    registerUiTypes(r);
    registerInputTypes(r);
    registerAppServiceTypes(r);
    // packages
    sdk::registerVehicleTypes(r);
    sdk::registerMinimapTypes(r);
    sdk::registerAnalyticsTypes(r);
    sdk::registerAdsTypes(r);
    // game
    registerGameStateTypes(r);
    registerBehaviourTypes(r);
    registerFarmingTypes(r);
    registerSoundTypes(r);
    registerMenuTypes(r);
    registerHudTypes(r);
    registerLevelFlowTypes(r);
    registerServicesTypes(r);
    assert(r.orderErrors().empty() && "a class is registered before its base or a record it holds");
}

}  // namespace furrow
