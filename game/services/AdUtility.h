#pragma once
// The device requirement check of the ad code and the device facts it reads, from the engine's
// application service (operating-system description, API level, memory, reachability). A world
// without that service reads as an unknown device with network.
#include <string>
#include <string_view>

namespace furrow {

class TypeRegistry;
class World;

class AdUtility {
public:
    static constexpr int unknownApiLevel = -1;

    // The one object, made on first use. It reads the world it is given at each call.
    static AdUtility& instance();

    // True when ads may run: API level not 27, not "Android OS 8.1.0", more than 1024 MB of
    // memory, and the network reachable; tested in that order. An unknown API level passes.
    bool CallCallAds(const World& world) const;
    // The engine's API level when it knows one, else the number after the first "-" of the
    // description (an Android description such as "Android OS 9 / API-28 (PPR1/...)"), else
    // unknownApiLevel.
    int GetapiLevel(const World& world) const;
    bool IsValidSDK(const World& world) const;
    float GetRamSizeSystem(const World& world) const;
    bool IsInternetAvailable(const World& world) const;
    std::string GetDeviceName(const World& world) const;
    std::string GetDeviceModel(const World& world) const;

    // The parsing alone, for any description: digits (blanks around allowed) within the three
    // characters after the first "-"; unknownApiLevel when there are none.
    static int apiLevelFromDescription(std::string_view description);
    // False when the description begins with "Android OS 8.1.0" (a shorter one cannot).
    static bool validSdkDescription(std::string_view description);

    static void reflect(TypeRegistry& registry);

private:
    AdUtility() = default;
    static std::string operatingSystem(const World& world);
};

}  // namespace furrow
