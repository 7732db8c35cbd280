// Quitting, the machine's description, network reachability, and the application services as the
// console and scene events reach them.
#include "engine/app/AppServiceTypes.h"
#include "engine/app/Application.h"
#include "engine/app/ApplicationLinks.h"
#include "engine/app/LinkOpener.h"
#include "engine/app/Reachability.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace furrow {
namespace {

// Checks the application object first directly in C++, then by name through the type registry, as
// a console or a button would reach it. The plain tests build their own Application over a
// recording link opener, so links are noted in a list instead of being opened. The fixture tests
// share one registry, world, opener and application, and compare what goes in through a registry
// call with what the application and the opener hold afterwards. This helper searches the shared
// log for a line with a given level prefix and text, so a test clears the log before relying on
// it.
bool logged(std::string_view level, std::string_view part) {
    auto lines = log::lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with(level) && line.find(part) != std::string::npos;
    });
}

// quit() ends nothing by itself: the test keeps running after the call and reads the request back
// as a flag.
TEST(ApplicationTest, QuitSetsTheFlagTheMainLoopReads) {
    RecordingLinkOpener opener;
    Application app(opener);
    EXPECT_FALSE(app.quitRequested());
    app.quit();
    EXPECT_TRUE(app.quitRequested());
}

TEST(ApplicationTest, DescribesThePlatformAndTheMachine) {
    RecordingLinkOpener opener;
    // No platform is passed here, so the application reports the one it runs on, and the
    // expectations below hold on Linux. The fixture further down passes Platform::Linux
    // explicitly.
    Application app(opener);
    EXPECT_EQ(app.platform(), Platform::Linux);
    EXPECT_EQ(app.platformName(), "Linux");
    EXPECT_TRUE(app.operatingSystem().starts_with("Linux ")) << app.operatingSystem();
    EXPECT_GT(app.systemMemoryMegabytes(), 16);
}

using Family = InterfaceAddress::Family;

// Builds one interface entry. The bytes go to the front of the address array, so an IPv4 address
// fills the first four places and an IPv6 address all sixteen. The defaults describe a working
// interface that is not loopback, and a case names only what differs.
InterfaceAddress address(std::string name, Family family, std::initializer_list<std::uint8_t> bytes,
                         bool up = true, bool running = true, bool loopback = false) {
    InterfaceAddress a;
    a.interfaceName = std::move(name);
    a.family = family;
    std::copy(bytes.begin(), bytes.end(), a.bytes.begin());
    a.up = up;
    a.running = running;
    a.loopback = loopback;
    return a;
}

TEST(ApplicationTest, ReachabilityFollowsTheInterfaces) {
    const auto lo = address("lo", Family::IPv4, {127, 0, 0, 1}, true, true, true);
    const auto lan = address("eth0", Family::IPv4, {192, 168, 1, 20});
    // Down and without carrier are separate cases: this one has both flags off, the next is up but
    // not running. Either must be enough to rule the interface out.
    const auto lanDown = address("eth0", Family::IPv4, {192, 168, 1, 20}, false, false);
    const auto lanNoCarrier = address("eth0", Family::IPv4, {192, 168, 1, 20}, true, false);
    const auto linkLocal4 = address("eth0", Family::IPv4, {169, 254, 3, 4});
    const auto linkLocal6 = address("wlan0", Family::IPv6, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    const auto global6 = address("wlan0", Family::IPv6, {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    // Up, running and IPv4 like lan, so only the name and the address bytes can tell the two
    // apart.
    const auto cellular = address("rmnet_data0", Family::IPv4, {10, 64, 2, 9});

    // Order matters in the last rows: the address that should decide comes second, so a classifier
    // that stopped at the first entry would fail. For example {cellular, lan} must give
    // ViaLocalAreaNetwork although the cellular entry is met first.
    struct Case {
        const char* label;
        std::vector<InterfaceAddress> addresses;
        Reachability expected;
    } cases[] = {
        {"no interfaces", {}, Reachability::NotReachable},
        {"loopback only", {lo}, Reachability::NotReachable},
        {"LAN up and running", {lo, lan}, Reachability::ViaLocalAreaNetwork},
        {"LAN down", {lo, lanDown}, Reachability::NotReachable},
        {"LAN without carrier", {lanNoCarrier}, Reachability::NotReachable},
        {"link-local only", {linkLocal4, linkLocal6}, Reachability::NotReachable},
        {"global IPv6", {linkLocal6, global6}, Reachability::ViaLocalAreaNetwork},
        {"cellular", {lo, cellular}, Reachability::ViaCarrierData},
        {"LAN wins over cellular", {cellular, lan}, Reachability::ViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(classifyReachability(c.addresses), c.expected);
    }
}

TEST(ApplicationTest, RealReachabilityAnswersAndTheOverrideWinsUntilCleared) {
    RecordingLinkOpener opener;
    Application app(opener);
    const Reachability real = app.reachability();
    EXPECT_TRUE(real == Reachability::NotReachable || real == Reachability::ViaCarrierData ||
                real == Reachability::ViaLocalAreaNetwork);
    // Without an override the answer is the classification of the machine's current interfaces, so
    // this compares two readings taken one after the other.
    EXPECT_EQ(real, classifyReachability(listInterfaceAddresses()));

    app.setReachabilityOverride(Reachability::NotReachable);
    EXPECT_EQ(app.reachability(), Reachability::NotReachable);
    app.setReachabilityOverride(Reachability::ViaCarrierData);
    EXPECT_EQ(app.reachability(), Reachability::ViaCarrierData);
    // The refused value must leave the earlier override in force, neither clearing it nor
    // replacing it.
    app.setReachabilityOverride(static_cast<Reachability>(7));
    EXPECT_EQ(app.reachability(), Reachability::ViaCarrierData) << "a number that is no reachability is refused";
    // An empty optional removes the override, and the answer comes from the interfaces again.
    app.setReachabilityOverride(std::nullopt);
    EXPECT_FALSE(app.reachabilityOverride());
    EXPECT_EQ(app.reachability(), real);
}

// Member order is part of the setup: the world is built from the registry and the application from
// the opener, so each must be declared after what it refers to. The types are registered in the
// constructor body, after the world already has its registry.
class AppServicesInWorld : public ::testing::Test {
protected:
    AppServicesInWorld() : world(registry), app(opener, Platform::Linux) {
        registerCoreTypes(registry);
        registerAppServiceTypes(registry);
        log::clear();
    }
    // The type must be registered, since the lookup result is dereferenced unchecked. Self travels
    // as an untyped pointer, so the caller must pass the address the registered type expects. A
    // call error fails the test but does not stop it.
    Value call(std::string_view type, void* self, std::string_view operation, std::vector<Value> args = {}) {
        std::string error;
        Value result = registry.call(*registry.find(type), self, operation, args, error);
        EXPECT_EQ(error, "");
        return result;
    }
    Value read(std::string_view type, const void* self, std::string_view field) {
        return registry.findField(*registry.find(type), field)->read(self, registry);
    }

    TypeRegistry registry;
    World world;
    RecordingLinkOpener opener;
    Application app;
};

TEST_F(AppServicesInWorld, ConsoleReachesTheApplicationByName) {
    call("Application", &app, "setReachabilityOverride", {Value("ViaCarrierData")});
    const Value reach = read("Application", &app, "reachability");
    // Stops the test here if the field is no enum, because the next line dereferences the
    // converted value.
    ASSERT_TRUE(reach.is<EnumValue>());
    EXPECT_EQ(reach.as<EnumValue>()->value, static_cast<int>(Reachability::ViaCarrierData));
    EXPECT_EQ(read("Application", &app, "reachabilityOverridden").describe(), "true");
    call("Application", &app, "clearReachabilityOverride");
    EXPECT_FALSE(app.reachabilityOverride());

    // A refused link is not a call error: call() still expects an empty error text, and the
    // refusal shows in the opener's empty list.
    call("Application", &app, "openLink", {Value("file:///etc/shadow")});
    call("Application", &app, "quit");
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(AppServicesInWorld, LinkButtonsGoThroughTheApplicationService) {
    SceneObject& button = world.createObject("RateButton");
    auto& links = button.add<ApplicationLinks>();
    links.url = "https://example.com/credits";

    links.open();  // no service yet: logged, nothing breaks
    EXPECT_TRUE(logged("[error]", "no Application service"));
    EXPECT_TRUE(opener.opened.empty());

    world.provide<Application>(&app);
    // The pointer is turned into a Component pointer before it becomes void*, because an untyped
    // pointer can no longer be adjusted between base and derived class.
    call("ApplicationLinks", static_cast<Component*>(&links), "Open");
    call("ApplicationLinks", static_cast<Component*>(&links), "OpenURL", {Value("javascript:void(0)")});
    call("ApplicationLinks", static_cast<Component*>(&links), "OpenStorePage");
    call("ApplicationLinks", static_cast<Component*>(&links), "Quit");
    // Four calls leave two links, in call order: Open gives the component's url, the javascript
    // link is refused, OpenStorePage gives the web address because the platform is Linux, and Quit
    // opens nothing.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{
                                 "https://example.com/credits",
                                 "https://play.google.com/store/apps/details?id=com.furrow.tractorfarming"}));
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace furrow
