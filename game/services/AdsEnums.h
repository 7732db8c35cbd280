#pragma once
// The enumerations of the ad code. Scenes store their values by number.
namespace furrow {

class TypeRegistry;

// The moment at which a manager initialises a network.
enum class InitializeAdSOn { None = 0, Created = 1, FirstFrame = 2, Enabled = 3 };
// The price tier of an ad unit; written into test messages only.
enum class AdsPriceType { None = 0, Hight = 1, Medium = 2, AllPrices = 3 };
enum class AdsType { None = 0, Banner = 1, InterStitial = 2, Rewarded = 3 };

const char* initializeAdSOnName(InitializeAdSOn moment);
const char* adsPriceTypeName(AdsPriceType price);

void reflectAdsEnums(TypeRegistry& registry);

}  // namespace furrow
