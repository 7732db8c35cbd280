/*
 * Answers whether ads may run on this device, from facts the world's Application service gives at
 * each call: system description, API level, memory and reachability. CallCallAds is the gate: it
 * runs the other queries in turn and stops at the first that fails. The API level comes from the
 * service when it is positive and is otherwise parsed out of the description. No state is kept
 * between calls, so the one object can serve different worlds.
 */
#include "game/services/AdUtility.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <cctype>

namespace furrow {

AdUtility& AdUtility::instance() {
    static AdUtility one;
    return one;
}

std::string AdUtility::operatingSystem(const World& world) {
    const Application* app = world.service<Application>();
    return app ? app->operatingSystem() : std::string();
}

int AdUtility::apiLevelFromDescription(std::string_view description) {
    const auto dash = description.find('-');
    if (dash == std::string_view::npos) return unknownApiLevel;
    // For "Android OS 9 / API-28 (PPR1" the window is "28 ", trimmed to "28", and the loop below
    // gives 2 * 10 + 8 = 28. Three characters also cap the result at 999, so the sum cannot
    // overflow. A dash at the very end gives an empty window.
    std::string_view window = description.substr(dash + 1, 3);  // shorter near the end: no read past it
    while (!window.empty() && window.front() == ' ') window.remove_prefix(1);
    while (!window.empty() && window.back() == ' ') window.remove_suffix(1);
    if (window.empty()) return unknownApiLevel;
    int level = 0;
    for (char c : window) {
        // One stray character rejects the whole window instead of returning the digits before it.
        // The cast is needed because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c))) return unknownApiLevel;
        level = level * 10 + (c - '0');
    }
    return level;
}

bool AdUtility::validSdkDescription(std::string_view description) {
    return !description.starts_with("Android OS 8.1.0");
}

int AdUtility::GetapiLevel(const World& world) const {
    if (const Application* app = world.service<Application>(); app && app->apiLevel() > 0) return app->apiLevel();
    return apiLevelFromDescription(operatingSystem(world));
}

bool AdUtility::IsValidSDK(const World& world) const { return validSdkDescription(operatingSystem(world)); }

float AdUtility::GetRamSizeSystem(const World& world) const {
    const Application* app = world.service<Application>();
    return app ? static_cast<float>(app->systemMemoryMegabytes()) : 0.f;
}

bool AdUtility::IsInternetAvailable(const World& world) const {
    const Application* app = world.service<Application>();
    // A missing service counts as online, yet CallCallAds still refuses such a world, because its
    // memory reads as 0.
    return !app || app->reachability() != Reachability::NotReachable;
}

std::string AdUtility::GetDeviceName(const World& world) const {
    const Application* app = world.service<Application>();
    return app ? app->platformName() : std::string("Unknown");
}

std::string AdUtility::GetDeviceModel(const World& world) const { return operatingSystem(world); }

bool AdUtility::CallCallAds(const World& world) const {
    if (GetapiLevel(world) == 27) return false;
    if (!IsValidSDK(world)) return false;
    // Memory that cannot be read (0) is not evidence of a small device... but the check asks for
    // more than 1024 MB, so an unreadable size fails it, as a small device would.
    if (GetRamSizeSystem(world) <= 1024.f) return false;
    return IsInternetAvailable(world);
}

void AdUtility::reflect(TypeRegistry& r) {
    r.object<AdUtility>("AdUtility")
        .operationWith<int, std::string>("apiLevelFromDescription",
                                         [](AdUtility&, const std::string& d) { return apiLevelFromDescription(d); })
        .operationWith<bool, std::string>("validSdkDescription",
                                          [](AdUtility&, const std::string& d) { return validSdkDescription(d); });
}

}  // namespace furrow
