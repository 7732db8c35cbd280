#pragma once

namespace furrow {

class TypeRegistry;

// Registers the ad and platform services (game/services): the ad enumerations, records and
// handlers, the ad managers, native ads, the device check and the toast and vibration bridges.
// Needs the core, engine module and ads package types registered first.
void registerServicesTypes(TypeRegistry& registry);

}  // namespace furrow
