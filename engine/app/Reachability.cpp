/*
 * Turns the machine's network interfaces into one verdict on how the internet can be reached. Off
 * the browser, a probe takes a fresh snapshot of the addresses and hands it to the classifier,
 * which works only on the list it is given and so can be run on made-up addresses. In a browser
 * the interfaces aren't consulted: the online flag decides, and being online counts as the local
 * network. A failed listing gives an empty list, which classifies as not reachable.
 */
#include "engine/app/Reachability.h"

#include "engine/log/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace furrow {
namespace {

// Matches by prefix because interface names carry a number: "rmnet0" and "wwan1" both count.
bool isCellular(std::string_view name) {
    for (std::string_view prefix : {"rmnet", "ccmni", "wwan"})
        if (name.starts_with(prefix)) return true;
    return false;
}

bool reachesBeyondLink(const InterfaceAddress& a) {
    const auto& b = a.bytes;
    if (a.family == InterfaceAddress::Family::IPv4) {
        if (b[0] == 127) return false;                 // loopback
        if (b[0] == 169 && b[1] == 254) return false;  // link-local
        if (b[0] == 0) return false;                   // 0.0.0.0/8, "this network"
        return true;
    }
    // The mask keeps the top two bits of the second byte, so fe80 to febf match: 0xbf & 0xc0 is
    // 0x80, while 0xc0 & 0xc0 is 0xc0.
    if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return false;  // fe80::/10 link-local
    bool zeroPrefix = true;
    for (int i = 0; i < 15; ++i) zeroPrefix = zeroPrefix && b[i] == 0;
    if (zeroPrefix && (b[15] == 0 || b[15] == 1)) return false;  // :: and ::1
    return true;
}

}  // namespace

const char* reachabilityName(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable: return "NotReachable";
        case Reachability::ViaCarrierData: return "ViaCarrierData";
        case Reachability::ViaLocalAreaNetwork: return "ViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "NotReachable";
}

std::vector<InterfaceAddress> listInterfaceAddresses() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::warn("network: cannot list the interfaces: {}", std::strerror(errno));
        return out;
    }
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // getifaddrs may list an interface that has no address, so the pointer is checked before
        // the family is read.
        if (!i->ifa_addr) continue;
        InterfaceAddress a;
        const int family = i->ifa_addr->sa_family;
        if (family == AF_INET) {
            a.family = InterfaceAddress::Family::IPv4;
            const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            std::memcpy(a.bytes.data(), &in->sin_addr, 4);
        } else if (family == AF_INET6) {
            a.family = InterfaceAddress::Family::IPv6;
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            std::memcpy(a.bytes.data(), &in6->sin6_addr, 16);
        } else {
            continue;
        }
        a.interfaceName = i->ifa_name ? i->ifa_name : "";
        a.up = (i->ifa_flags & IFF_UP) != 0;
        a.running = (i->ifa_flags & IFF_RUNNING) != 0;
        a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        out.push_back(std::move(a));
    }
    freeifaddrs(list);
    return out;
}

Reachability classifyReachability(std::span<const InterfaceAddress> addresses) {
    Reachability best = Reachability::NotReachable;
    for (const InterfaceAddress& a : addresses) {
        if (!a.up || !a.running || a.loopback || !reachesBeyondLink(a)) continue;
        // The local network wins, so the first such address settles it. A cellular one is only
        // remembered, since a later entry may still beat it.
        if (!isCellular(a.interfaceName)) return Reachability::ViaLocalAreaNetwork;
        best = Reachability::ViaCarrierData;
    }
    return best;
}

Reachability probeReachability() {
#ifdef __EMSCRIPTEN__
    // In a browser: its online state (outside one, under node, the network is taken as there).
    const int online = EM_ASM_INT({ return (typeof navigator === "undefined" || navigator.onLine) ? 1 : 0; });
    return online ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
#else
    const auto addresses = listInterfaceAddresses();
    return classifyReachability(addresses);
#endif
}

}  // namespace furrow
