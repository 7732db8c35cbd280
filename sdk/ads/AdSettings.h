#pragma once
// How the two ad networks' stand-ins behave: how often a load gets an ad, how long loads take,
// how long a full-screen ad lasts, and which ad unit ids always fill (the networks' test ids).
// The draws are seeded, so a run with the same settings sees the same ads.
#include <cstdint>
#include <string>
#include <vector>

namespace furrow::sdk::ads {

struct NetworkSettings {
    float fillRate = 0.85f;    // share of loads that get an ad (0..1)
    float minLatency = 0.4f;   // real seconds a load takes, drawn between these two
    float maxLatency = 1.6f;
    float initSeconds = 0.25f;  // real seconds until an initialisation completes
    std::vector<std::string> testIds;  // loads of these ids always fill
};

struct AdSettings {
    std::uint32_t seed = 20261225;
    NetworkSettings primary{0.85f, 0.4f, 1.6f, 0.25f,
                            {"furrow-test-banner", "furrow-test-interstitial", "furrow-test-rewarded",
                             "furrow-test-native"}};
    NetworkSettings vantor{0.8f, 0.5f, 2.0f, 0.4f, {"furrow-test-vantor-interstitial", "furrow-test-vantor-rewarded"}};
    bool vantorSupported = true;  // what the second network's support check answers
    float showSeconds = 5;         // a full-screen ad's running time
    float closeButtonSeconds = 3;  // the close button of a full-screen ad is usable after this
    // Headless runs have nobody to press the close button: full-screen ads close by themselves
    // after showSeconds. A window clears this and leaves it to the player.
    bool closeByThemselves = true;
};

}  // namespace furrow::sdk::ads
