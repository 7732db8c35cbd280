#pragma once

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {
// Registers the Analytics service class for the console and scene events.
void registerAnalyticsTypes(TypeRegistry& registry);
}  // namespace furrow::sdk
