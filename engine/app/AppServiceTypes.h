#pragma once

namespace furrow {
class TypeRegistry;
// Registers the application services for scenes, scene events and the console: Application,
// PlatformBridge, the ApplicationLinks component and their enumerations (Platform, Reachability,
// ToastLength). Call after registerCoreTypes.
void registerAppServiceTypes(TypeRegistry& registry);
}  // namespace furrow
