// The frame calls each moment only on components that use it, in the order they went live, and
// a component whose class skips a moment still receives the others, also after being re-enabled.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace furrow;

namespace {

std::vector<std::string> calls;

class FrameOnly : public Component {
public:
    std::string label;

protected:
    void onFrame() override { calls.push_back(label + ":frame"); }
};

class LateOnly : public Component {
public:
    std::string label;

protected:
    void onLateFrame() override { calls.push_back(label + ":late"); }
};

class PhysicsOnly : public Component {
public:
    std::string label;

protected:
    void onPhysicsStep() override { calls.push_back(label + ":physics"); }
};

class Scenery : public Component {};

class MomentListsTest : public ::testing::Test {
protected:
    MomentListsTest() : world(registry) {
        registerCoreTypes(registry);
        calls.clear();
    }
    template <class T>
    T& add(const std::string& label) {
        T& c = world.createObject(label).add<T>();
        c.label = label;
        return c;
    }
    // The calls of one frame; physics steps, which come as the fixed step falls due, are left
    // out unless asked for.
    std::vector<std::string> frame(float seconds = 1.f / 60, bool withPhysics = false) {
        calls.clear();
        world.runFrame(seconds);
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (withPhysics || c.find(":physics") == std::string::npos) out.push_back(c);
        return out;
    }
    TypeRegistry registry;
    World world;
};

using Calls = std::vector<std::string>;

TEST_F(MomentListsTest, EachMomentReachesItsUsersInLiveOrderThroughDisablesAndReenables) {
    auto& a = add<FrameOnly>("a");
    world.createObject("rock").add<Scenery>();
    auto& late = add<LateOnly>("l");
    auto& b = add<FrameOnly>("b");
    auto& p = add<PhysicsOnly>("p");
    for (int i = 0; i < 200; ++i) world.createObject("grass").add<Scenery>();
    frame();
    // The second frame has dropped the components that skip a moment; the users remain.
    const Calls steady{"a:frame", "b:frame", "l:late"};
    EXPECT_EQ(frame(), steady);
    EXPECT_EQ(frame(), steady);
    EXPECT_EQ(world.liveComponentCount(), 205u);

    // Re-enabled, a goes after b, as a component going live joins the end.
    a.setEnabled(false);
    EXPECT_EQ(frame(), (Calls{"b:frame", "l:late"}));
    a.setEnabled(true);
    EXPECT_EQ(frame(), (Calls{"b:frame", "a:frame", "l:late"}));
    late.object().setActive(false);
    late.object().setActive(true);
    EXPECT_EQ(frame(), (Calls{"b:frame", "a:frame", "l:late"}));

    // A frame with physics steps calls the physics user first, once a step; the others skip it.
    const Calls stepped = frame(Time::physicsStep * 2.5f, true);
    ASSERT_GE(stepped.size(), 5u);
    const auto steps = static_cast<std::ptrdiff_t>(stepped.size() - 3);
    EXPECT_EQ(std::count(stepped.begin(), stepped.begin() + steps, std::string("p:physics")), steps);
    EXPECT_EQ(Calls(stepped.begin() + steps, stepped.end()), (Calls{"b:frame", "a:frame", "l:late"}));
    p.setEnabled(false);
    EXPECT_EQ(frame(Time::physicsStep * 2.5f, true), (Calls{"b:frame", "a:frame", "l:late"}));
    b.setEnabled(false);
    EXPECT_EQ(world.liveComponentCount(), 203u);
}

TEST_F(MomentListsTest, AComponentDisabledByAnEarlierOneInThePassIsSkipped) {
    struct Disabler : Component {
        Component* target = nullptr;
        void onFrame() override { target->setEnabled(false); }
    };
    auto& d = world.createObject("d").add<Disabler>();
    auto& victim = add<FrameOnly>("v");
    d.target = &victim;
    frame();
    EXPECT_TRUE(calls.empty());
    victim.setEnabled(true);
    d.target = &d;  // it now disables itself
    EXPECT_EQ(frame(), (Calls{"v:frame"}));
    EXPECT_EQ(frame(), (Calls{"v:frame"}));
}

TEST_F(MomentListsTest, LiveComponentsOfATypeComeFromAListKeptAsTheyGoLiveAndStop) {
    struct Special : FrameOnly {};
    auto& a = add<FrameOnly>("a");
    auto& parent = world.createObject("parent");
    auto& child = world.createObject("child", &parent);
    auto& b = child.add<Special>();
    b.label = "b";
    world.createObject("rock").add<Scenery>();
    auto labels = [&] {
        std::vector<std::string> out;
        world.forEachLive<FrameOnly>([&](FrameOnly* f) { out.push_back(f->label); });
        return out;
    };
    EXPECT_EQ(labels(), (Calls{"a", "b"})) << "derived types count";
    parent.setActive(false);
    EXPECT_EQ(labels(), (Calls{"a"}));
    auto& c = add<FrameOnly>("c");
    parent.setActive(true);
    EXPECT_EQ(labels(), (Calls{"a", "c", "b"}));
    a.setEnabled(false);
    world.destroy(c.object());
    frame();
    EXPECT_EQ(labels(), (Calls{"b"}));
    std::vector<std::string> scenery;
    world.forEachLive<Scenery>([&](Scenery*) { scenery.push_back("rock"); });
    EXPECT_EQ(scenery.size(), 1u);
}

// Components that stop being live leave the by-type lists in one pass later (a scene's teardown
// takes thousands out at once): until then they are not visited, a re-enabled one is listed once,
// and one destroyed before the pass is gone from the lists (run under valgrind, nothing reads it).
TEST_F(MomentListsTest, ComponentsLeavingTheTypeListsTogetherAreNeitherVisitedNorListedTwice) {
    struct Watcher : Component {
        std::vector<std::string>* seen = nullptr;
        World* in = nullptr;
        void onDisabled() override {
            in->forEachLive<FrameOnly>([&](FrameOnly* f) { seen->push_back(f->label); });
        }
    };
    auto& a = add<FrameOnly>("a");
    auto& b = add<FrameOnly>("b");
    auto& c = add<FrameOnly>("c");
    auto labels = [&] {
        std::vector<std::string> out;
        world.forEachLive<FrameOnly>([&](FrameOnly* f) { out.push_back(f->label); });
        return out;
    };
    EXPECT_EQ(labels(), (Calls{"a", "b", "c"}));
    a.setEnabled(false);
    EXPECT_EQ(labels(), (Calls{"b", "c"}));
    a.setEnabled(true);
    EXPECT_EQ(labels(), (Calls{"b", "c", "a"})) << "re-enabled before the pass: listed once, at the end";
    b.setEnabled(false);
    c.setEnabled(false);
    world.destroy(b.object());  // between frames: destroyed at once, before any pass
    EXPECT_EQ(labels(), (Calls{"a"}));
    c.setEnabled(true);
    EXPECT_EQ(labels(), (Calls{"a", "c"}));

    // A scene switch tears every one down; a component's last moment sees only those still live.
    std::vector<std::string> seenByWatcher;
    auto& watcher = world.createObject("watcher").add<Watcher>();
    watcher.seen = &seenByWatcher;
    watcher.in = &world;
    std::unique_ptr<Scene> next = world.makeScene("next");
    next->createObject("d").add<FrameOnly>().label = "d";
    world.switchScene(std::move(next));
    EXPECT_TRUE(seenByWatcher.empty()) << "a and c were taken down before the watcher";
    EXPECT_EQ(labels(), (Calls{"d"}));
    frame();
    EXPECT_EQ(labels(), (Calls{"d"}));
}

}  // namespace
