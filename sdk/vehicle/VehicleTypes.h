#pragma once

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {
// Registers the driving package: vehicle controller, nitro, driving camera, the scene-wide vehicle
// manager and the on-screen controls, with their enumerations. Call after registerPhysicsTypes.
void registerVehicleTypes(TypeRegistry& registry);
}  // namespace furrow::sdk
