/*
 * Passes the registry on to Analytics::reflect(), which describes the class.
 */
#include "sdk/analytics/AnalyticsTypes.h"

#include "sdk/analytics/Analytics.h"

namespace furrow::sdk {

void registerAnalyticsTypes(TypeRegistry& registry) { Analytics::reflect(registry); }

}  // namespace furrow::sdk
