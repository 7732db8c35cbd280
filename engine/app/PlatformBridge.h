#pragma once
// What the game asks of the phone's own system: short messages over the game (toasts) and
// vibration. The phone port implements it with the platform's calls; desktop and headless runs
// use DesktopPlatformBridge. The executable provides one to the world
// (world.provide<PlatformBridge>(&bridge)).
#include <string>

namespace furrow {

class TypeRegistry;

enum class ToastLength { Short, Long };

class PlatformBridge {
public:
    virtual ~PlatformBridge() = default;
    virtual void showToast(const std::string& text, ToastLength length) = 0;
    void showToast(const std::string& text) { showToast(text, ToastLength::Short); }
    virtual void vibrate(int milliseconds) = 0;

    // The enumeration ToastLength and the class PlatformBridge for the console and scene events.
    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
