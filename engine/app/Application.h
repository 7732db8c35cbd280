#pragma once
// The application as the game sees it: opening links, quitting, its identity, the platform and
// the machine it runs on, and whether the network can be reached. The executable makes one and
// provides it to the world (world.provide<Application>(&application)).
#include "engine/app/LinkPolicy.h"
#include "engine/app/Platform.h"
#include "engine/app/Reachability.h"

#include <optional>
#include <string>

namespace furrow {

class LinkOpener;
class TypeRegistry;

class Application {
public:
    static constexpr const char* defaultIdentifier = "com.furrow.tractorfarming";

    // `opener` must outlive the application.
    explicit Application(LinkOpener& opener, Platform platform = currentPlatform());

    // Opens an http, https or market link through the opener; refuses any other link with a log
    // line saying why. Store links open the store's web page on platforms without a store app.
    // Never goes through a shell. True when the link was handed to the opener.
    bool openLink(const std::string& url);
    // The store page of this application (market://details?id=<identifier>).
    bool openStorePage();

    // Asks the main loop to end after the current frame.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // The application id (the store's package name). An id that is not valid is refused, logged,
    // and the old one stays.
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(const std::string& identifier);

    Platform platform() const { return platform_; }
    std::string platformName() const { return std::string(furrow::platformName(platform_)); }
    // "Linux 6.1.0-18-amd64 x86_64" (system, release, machine).
    std::string operatingSystem() const;
    // Physical memory in megabytes; 0 when it cannot be read.
    int systemMemoryMegabytes() const;
    // The platform's API level (Android's SDK number); 0 where the platform has none (desktop).
    int apiLevel() const { return deviceOverride_.apiLevel.value_or(0); }

    // For tests and the console: pretend to be another device. Unset members read the machine.
    struct DeviceOverride {
        std::optional<std::string> operatingSystem;
        std::optional<int> systemMemoryMegabytes;
        std::optional<int> apiLevel;
    };
    void setDeviceOverride(DeviceOverride device) { deviceOverride_ = std::move(device); }
    const DeviceOverride& deviceOverride() const { return deviceOverride_; }

    // The override when one is set, else the machine's interfaces right now.
    Reachability reachability() const;
    // For tests and the console: pretend a reachability (nullopt: back to the real one).
    void setReachabilityOverride(std::optional<Reachability> reachability);
    std::optional<Reachability> reachabilityOverride() const { return reachabilityOverride_; }

    StoreLinks storeLinks() const {
        return platform_ == Platform::Android ? StoreLinks::Native : StoreLinks::WebPage;
    }

    // The enumerations Platform and Reachability and the class Application for the console.
    static void reflect(TypeRegistry& registry);

private:
    LinkOpener& opener_;
    Platform platform_;
    std::string identifier_ = defaultIdentifier;
    bool quitRequested_ = false;
    std::optional<Reachability> reachabilityOverride_;
    DeviceOverride deviceOverride_;
};

}  // namespace furrow
