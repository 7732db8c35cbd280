/*
 * Gives the game its identity, links, quitting and facts about the device. A link goes through
 * resolveLink, and only an accepted one reaches the opener. Queries for the system, memory and
 * reachability look for an override first and ask the machine only when there is none, so callers
 * need not know that a device is pretended. The reflect function publishes the same calls, with
 * lambdas where the console needs simpler arguments than the C++ setters take.
 */
#include "engine/app/Application.h"

#include "engine/app/LinkOpener.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace furrow {
namespace {

#ifndef __EMSCRIPTEN__
// Fallback for when sysinfo gives no total. A line such as "MemTotal: 16384000 kB" yields 16384000
// / 1024 = 16000; 0 means the entry was not found.
int memoryFromProcMeminfo() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        long long kilobytes = 0;
        if (fields >> key >> kilobytes && key == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}
#endif

}  // namespace

Application::Application(LinkOpener& opener, Platform platform) : opener_(opener), platform_(platform) {}

bool Application::openLink(const std::string& url) {
    const LinkDecision decision = resolveLink(url, storeLinks());
    // The refused text may hold control characters, so it is escaped for the log. The lines
    // further down print decision.url as it is, because resolveLink accepts printable ASCII only.
    if (!decision.allowed()) {
        log::warn("link refused: '{}': {}", printableForLog(url), decision.refusal);
        return false;
    }
    log::info("opening link {}", decision.url);
    if (!opener_.open(decision.url)) {
        log::warn("link could not be opened: {}", decision.url);
        return false;
    }
    return true;
}

// Going through openLink turns the store link into the web page on platforms other than Android.
// setIdentifier keeps identifier_ valid, so the id check there passes.
bool Application::openStorePage() { return openLink("market://details?id=" + identifier_); }

void Application::quit() {
    // Logged on the first request only; nothing in this class sets the flag back to false.
    if (!quitRequested_) log::info("quit requested");
    quitRequested_ = true;
}

void Application::setIdentifier(const std::string& identifier) {
    // An invalid id must not get in, because openStorePage pastes it into a link.
    if (!isValidAppId(identifier)) {
        log::warn("application id '{}' refused: use letters, digits, '.' and '_' only; keeping '{}'",
                  printableForLog(identifier), identifier_);
        return;
    }
    identifier_ = identifier;
}

std::string Application::operatingSystem() const {
    if (deviceOverride_.operatingSystem) return *deviceOverride_.operatingSystem;
#ifdef __EMSCRIPTEN__
    // The browser's own description of itself and the system it runs on.
    char* agent = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT({
        var text = typeof navigator === "undefined" ? "Node.js " + process.version : navigator.userAgent;
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        stringToUTF8(text, at, size);
        return at;
    })));
    std::string text = std::string("Web: ") + (agent ? agent : "?");
    // The script allocated the buffer with _malloc, so it is released here, once its text has been
    // copied.
    std::free(agent);
    return text;
#else
    utsname names{};
    if (uname(&names) != 0) return "Unknown";
    return fmt::format("{} {} {}", names.sysname, names.release, names.machine);
#endif
}

int Application::systemMemoryMegabytes() const {
    if (deviceOverride_.systemMemoryMegabytes) return *deviceOverride_.systemMemoryMegabytes;
#ifdef __EMSCRIPTEN__
    // navigator.deviceMemory: gigabytes, rounded, where the browser tells (0: unknown); under
    // Node.js the machine's memory.
    return EM_ASM_INT({
        if (typeof navigator !== "undefined" && navigator.deviceMemory) return navigator.deviceMemory * 1024;
        if (typeof process !== "undefined" && process.versions && process.versions.node)
            return Math.floor(require("os").totalmem() / 1048576);
        return 0;
    });
#else
    // The struct keyword is needed because a function has the same name.
    struct sysinfo info {};
    // totalram counts blocks of mem_unit bytes, so it is widened to 64 bits before multiplying:
    // 2097152 blocks of 4096 bytes give 8192 MB.
    if (sysinfo(&info) == 0 && info.totalram > 0)
        return static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit / (1024ull * 1024ull));
    return memoryFromProcMeminfo();
#endif
}

Reachability Application::reachability() const {
    return reachabilityOverride_ ? *reachabilityOverride_ : probeReachability();
}

void Application::setReachabilityOverride(std::optional<Reachability> reachability) {
    // The console may pass any number for an enumeration.
    if (reachability && (static_cast<int>(*reachability) < 0 || static_cast<int>(*reachability) > 2)) {
        // The earlier override, if there was one, stays in force. nullopt never gets here, since
        // it skips the range check.
        log::warn("network reachability override {} refused: use NotReachable, ViaCarrierData or ViaLocalAreaNetwork",
                  static_cast<int>(*reachability));
        return;
    }
    // Clearing is logged only if an override was set.
    if (reachability) log::info("network reachability overridden: {}", reachabilityName(*reachability));
    else if (reachabilityOverride_) log::info("network reachability override cleared");
    reachabilityOverride_ = reachability;
}

void Application::reflect(TypeRegistry& r) {
    // The Platform numbers follow its declaration order. A new Reachability value also needs the
    // upper bound of 2 in setReachabilityOverride raised.
    r.enumeration<Platform>("Platform", {{"Linux", 0}, {"Android", 1}, {"Windows", 2}, {"MacOS", 3}, {"Other", 4}});
    r.enumeration<Reachability>("Reachability",
                                {{"NotReachable", 0}, {"ViaCarrierData", 1}, {"ViaLocalAreaNetwork", 2}});
    r.object<Application>("Application")
        .property("identifier", &Application::identifier, &Application::setIdentifier)
        .property("platform", &Application::platform)
        .property("platformName", &Application::platformName)
        .property("operatingSystem", &Application::operatingSystem)
        .property("systemMemoryMegabytes", &Application::systemMemoryMegabytes)
        .property("apiLevel", &Application::apiLevel)
        .property("reachability", &Application::reachability)
        .property("quitRequested", &Application::quitRequested)
        .computed<bool>("reachabilityOverridden",
                        [](const Application& a) { return a.reachabilityOverride().has_value(); })
        .operation("openLink", &Application::openLink)
        .operation("openStorePage", &Application::openStorePage)
        .operation("quit", &Application::quit)
        .operationWith<void, Reachability>("setReachabilityOverride",
                                           [](Application& a, Reachability v) { a.setReachabilityOverride(v); })
        .operationWith<void, std::string, int, int>(
            "setDeviceOverride",
            [](Application& a, const std::string& os, int memory, int api) {
                // Sets all three members, so even a 0 or an empty text hides the machine's own
                // value until clearDeviceOverride empties them.
                a.setDeviceOverride({os, memory, api});
            })
        .operationWith<void>("clearDeviceOverride", [](Application& a) { a.setDeviceOverride({}); })
        .operationWith<void>("clearReachabilityOverride",
                             [](Application& a) { a.setReachabilityOverride(std::nullopt); });
}

}  // namespace furrow
