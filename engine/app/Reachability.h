#pragma once
// Whether the internet can be reached, and how: the machine's network interfaces tell.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace furrow {

enum class Reachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalAreaNetwork = 2 };

const char* reachabilityName(Reachability reachability);

struct InterfaceAddress {
    enum class Family { IPv4, IPv6 };
    std::string interfaceName;
    bool up = false;
    bool running = false;
    bool loopback = false;
    Family family = Family::IPv4;
    std::array<std::uint8_t, 16> bytes{};  // network order; IPv4 uses the first four
};

// Every IPv4 and IPv6 address of the machine's interfaces (getifaddrs); empty when it fails.
std::vector<InterfaceAddress> listInterfaceAddresses();

// An address counts when its interface is up, running and not loopback and the address reaches
// past its own link (link-local addresses don't). Cellular interfaces (rmnet, ccmni, wwan) give
// carrier data; any other counted address gives the local network, which wins over carrier data.
Reachability classifyReachability(std::span<const InterfaceAddress> addresses);

// The machine's reachability right now.
Reachability probeReachability();

}  // namespace furrow
