/*
 * Gives the ad enumerators their text names and describes the enumerations to the type registry.
 * The names are spelled out separately in the switches and in the registration tables, so a new
 * enumerator has to be added in each place.
 */
#include "game/services/AdsEnums.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

const char* initializeAdSOnName(InitializeAdSOn moment) {
    switch (moment) {
        case InitializeAdSOn::None: return "None";
        case InitializeAdSOn::Created: return "Created";
        case InitializeAdSOn::FirstFrame: return "FirstFrame";
        case InitializeAdSOn::Enabled: return "Enabled";
    }
    // Reached by a number outside the enumeration, such as 7 cast to InitializeAdSOn.
    return "None";
}

const char* adsPriceTypeName(AdsPriceType price) {
    switch (price) {
        case AdsPriceType::None: return "None";
        case AdsPriceType::Hight: return "Hight";
        case AdsPriceType::Medium: return "Medium";
        case AdsPriceType::AllPrices: return "AllPrices";
    }
    return "None";
}

void reflectAdsEnums(TypeRegistry& r) {
    // The numbers must equal those in the header, because scenes store values by number.
    r.enumeration<InitializeAdSOn>("InitializeAdSOn", {{"None", 0}, {"Created", 1}, {"FirstFrame", 2}, {"Enabled", 3}});
    r.enumeration<AdsPriceType>("AdsPriceType", {{"None", 0}, {"Hight", 1}, {"Medium", 2}, {"AllPrices", 3}});
    r.enumeration<AdsType>("AdsType", {{"None", 0}, {"Banner", 1}, {"InterStitial", 2}, {"Rewarded", 3}});
}

}  // namespace furrow
