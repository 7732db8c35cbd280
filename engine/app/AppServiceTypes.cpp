/*
 * Registers the application-service types in a type registry by calling each class's own reflect
 * function in turn.
 */
#include "engine/app/AppServiceTypes.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationLinks.h"
#include "engine/app/PlatformBridge.h"

namespace furrow {

void registerAppServiceTypes(TypeRegistry& registry) {
    Application::reflect(registry);
    PlatformBridge::reflect(registry);
    ApplicationLinks::reflect(registry);
}

}  // namespace furrow
