/*
 * Picks the platform from compiler macros at compile time and gives each value its name.
 */
#pragma once
// Which platform the game runs on, decided when it is built.
#include <string_view>

namespace furrow {

enum class Platform { Linux, Android, Windows, MacOS, Other };

constexpr Platform currentPlatform() {
#if defined(__ANDROID__)
    // Tested before __linux__, because Android compilers define both.
    return Platform::Android;
#elif defined(__linux__)
    return Platform::Linux;
#elif defined(_WIN32)
    return Platform::Windows;
#elif defined(__APPLE__)
    return Platform::MacOS;
#else
    return Platform::Other;
#endif
}

constexpr std::string_view platformName(Platform platform) {
    switch (platform) {
        case Platform::Linux: return "Linux";
        case Platform::Android: return "Android";
        case Platform::Windows: return "Windows";
        case Platform::MacOS: return "MacOS";
        case Platform::Other: return "Other";
    }
    // Reached only by a number outside the enumeration, such as one cast from an int.
    return "Other";
}

}  // namespace furrow
