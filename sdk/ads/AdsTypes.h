#pragma once

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {
// Registers the ad networks' banner positions and the AdNetworks service for the console.
void registerAdsTypes(TypeRegistry& registry);
}  // namespace furrow::sdk
