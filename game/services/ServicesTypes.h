#pragma once

namespace furrow {

class TypeRegistry;

// Registers the ad and platform services (game/services): the ad enumerations, records and
// handlers, the ad managers, native ads, the device check, the toast and vibration bridges, the
// consent dialog and the rate-us panel.
// Needs the core, UI, game-state, engine module and ads package types registered first.
void registerServicesTypes(TypeRegistry& registry);

}  // namespace furrow
