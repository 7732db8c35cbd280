// The device requirement check: API level, version prefix, memory and network, at their limits.
#include "tests/services/AdsFixture.h"

#include "game/services/AdUtility.h"

namespace furrow::adstest {
namespace {

// Pins down the check that decides whether a device may run ads: first its two text rules alone,
// then the whole decision. The text rules are plain calls on a string and need no world.
// CallCallAds judges the device and network found in the world, so the overrides have to be set
// before each call, and one broken condition is enough for a refusal.
TEST(AdUtilityDescriptionTest, ApiLevelIsReadAfterTheFirstDashOrIsUnknown) {
    // In the Linux row the first dash is the one after 6.1.0, and its 18 runs straight into
    // another dash, so the level is unknown and not 18.
    struct Case {
        const char* description;
        int level;
    } cases[] = {
        {"Android OS 9 / API-28 (PPR1.180610.011/G960FXXU2CRLI)", 28},
        {"Android OS 8.1.0 / API-27 (OPM1.171019.026)", 27},
        {"API- 27", 27},           // blanks around the number
        {"API-7", 7},              // a description that ends early
        {"Linux 6.1.0-18-amd64 x86_64", AdUtility::unknownApiLevel},  // "18-" is no number
        {"API-", AdUtility::unknownApiLevel},
        {"-", AdUtility::unknownApiLevel},
        {"", AdUtility::unknownApiLevel},
        {"Windows 10", AdUtility::unknownApiLevel},
    };
    for (const Case& c : cases) EXPECT_EQ(AdUtility::apiLevelFromDescription(c.description), c.level) << c.description;
}

TEST(AdUtilityDescriptionTest, OnlyARealPrefixOfTheBadVersionFails) {
    // True means the description is acceptable. Text that begins with the bad version fails
    // whether it ends there or goes on, while 8.1 stops short of it and 8.1.1 differs in the last
    // digit. An empty description passes.
    EXPECT_FALSE(AdUtility::validSdkDescription("Android OS 8.1.0 / API-26"));
    EXPECT_FALSE(AdUtility::validSdkDescription("Android OS 8.1.0"));
    EXPECT_TRUE(AdUtility::validSdkDescription("Android OS 8.1"));  // shorter: not the prefix
    EXPECT_TRUE(AdUtility::validSdkDescription("Android OS 8.1.1 / API-27x"));
    EXPECT_TRUE(AdUtility::validSdkDescription(""));
    EXPECT_TRUE(AdUtility::validSdkDescription("Linux 6.1.0-18-amd64 x86_64"));
}

class RequirementTest : public AdsTest {};

TEST_F(RequirementTest, FailsAtEachLimitAndPassesJustPastIt) {
    // The device values are description, memory in MB and an optional API level; with nullopt the
    // level has to come from the text. The limits are tested from both sides: 1024 fails and 1025
    // passes, level 27 fails and 28 passes. An unknown level is no obstacle, as the desktop and
    // short descriptions show, but a memory of 0 is.
    struct Case {
        const char* what;
        Application::DeviceOverride device;
        Reachability network;
        bool passes;
    } cases[] = {
        {"good phone", goodPhone(), Reachability::ViaLocalAreaNetwork, true},
        {"carrier data counts", goodPhone(), Reachability::ViaCarrierData, true},
        {"no network", goodPhone(), Reachability::NotReachable, false},
        {"1024 MB", {"Android OS 10 / API-29", 1024, std::nullopt}, Reachability::ViaLocalAreaNetwork, false},
        {"1025 MB", {"Android OS 10 / API-29", 1025, std::nullopt}, Reachability::ViaLocalAreaNetwork, true},
        {"API level 27 in the text", {"Android OS 8.1.1 / API-27 (x)", 4096, std::nullopt}, Reachability::ViaLocalAreaNetwork, false},
        {"API level 27 from the engine", {"Android OS", 4096, 27}, Reachability::ViaLocalAreaNetwork, false},
        {"API level 28", {"Android OS 9 / API-28 (x)", 4096, std::nullopt}, Reachability::ViaLocalAreaNetwork, true},
        {"8.1.0 prefix", {"Android OS 8.1.0 / API-26 (x)", 4096, std::nullopt}, Reachability::ViaLocalAreaNetwork, false},
        {"desktop description", {"Linux 6.1.0-18-amd64 x86_64", 16000, std::nullopt}, Reachability::ViaLocalAreaNetwork, true},
        {"short description", {"And", 2048, std::nullopt}, Reachability::ViaLocalAreaNetwork, true},
        {"memory unreadable", {"Linux 6.1.0", 0, std::nullopt}, Reachability::ViaLocalAreaNetwork, false},
    };
    for (const Case& c : cases) {
        // Both overrides are set for every row, so no row depends on the one before it.
        app().setDeviceOverride(c.device);
        app().setReachabilityOverride(c.network);
        EXPECT_EQ(AdUtility::instance().CallCallAds(world()), c.passes) << c.what;
    }
}

TEST_F(RequirementTest, ThisMachineRunsAdsOnItsLocalNetwork) {
    // An empty override lets the machine's own values through, so the host running this test needs
    // more than 1024 MB of memory.
    app().setDeviceOverride({});
    EXPECT_EQ(AdUtility::instance().GetapiLevel(world()), AdUtility::unknownApiLevel);
    EXPECT_GT(AdUtility::instance().GetRamSizeSystem(world()), 1024.f);
    EXPECT_TRUE(AdUtility::instance().CallCallAds(world()));
}

}  // namespace
}  // namespace furrow::adstest
