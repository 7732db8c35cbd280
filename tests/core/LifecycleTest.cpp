// The order of moments, first frames, destruction and activation rules of the object model.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Checks the order in which components receive their moments, and how activation, destruction,
// scene switches and copying affect that order. Probes write label:moment lines into the shared
// journal, the fixture gives a test its own world and an empty journal, and take() hands over the
// lines gathered so far. A test builds objects, drops the set-up lines with take() where they
// would get in the way, acts on the world and compares what was written. Hooks on probes, and
// small component classes, make changes from inside a moment, while the world is in the middle of
// a pass.
std::vector<std::string> journal;

// Records every moment it receives, tagged with its label.
class Probe : public Component {
public:
    std::string label = "probe";
    // Empty unless a test sets them, hence the checks before the calls: calling an empty
    // std::function throws.
    std::function<void(Probe&)> onCreatedHook, onEnabledHook, onFrameHook;

protected:
    // The line is written before the hook runs, so whatever the hook sets off appears after it in
    // the journal.
    void onCreated() override { note("created"); if (onCreatedHook) onCreatedHook(*this); }
    void onEnabled() override { note("enabled"); if (onEnabledHook) onEnabledHook(*this); }
    void onDisabled() override { note("disabled"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override { note("frame"); if (onFrameHook) onFrameHook(*this); }
    void onPhysicsStep() override { note("physics"); }
    void onLateFrame() override { note("late"); }
    void onDestroyed() override { note("destroyed"); }

private:
    void note(const char* moment) { journal.push_back(label + ":" + moment); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives a single test, so it is emptied here; otherwise lines left by an
    // earlier test would fail the exact comparisons.
    LifecycleTest() : world(registry) {
        registerCoreTypes(registry);
        registry.component<Probe>("Probe").field("label", &Probe::label);
        journal.clear();
    }
    // Sets the label before handing the probe over, because on an active object addComponent runs
    // created and enabled at once and both lines carry the label. The object owns the probe
    // afterwards; the reference is good until the probe is destroyed.
    Probe& probe(SceneObject& o, std::string label) {
        auto p = std::make_unique<Probe>();
        p->label = std::move(label);
        return static_cast<Probe&>(o.addComponent(std::move(p)));
    }
    // Empties the journal as it reads it, so two calls in a row split the lines into before and
    // after an action.
    std::vector<std::string> take() { auto j = journal; journal.clear(); return j; }

    // Must stay declared before world: members are built in this order, and world's constructor
    // takes the registry. They are destroyed in reverse, so the registry outlives the world.
    TypeRegistry registry;
    World world;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, SceneStartVisitsObjectsInFileOrderComponentByComponent) {
    auto scene = world.makeScene("test");
    SceneObject& a = scene->createObject("A");
    SceneObject& child = scene->createObject("A1", &a);
    SceneObject& b = scene->createObject("B");
    probe(a, "a1");
    // Disabled before the scene starts, so a2 gets created but not enabled, and is missing from
    // the frame passes below.
    probe(a, "a2").setEnabled(false);
    probe(child, "c");
    probe(b, "b");
    EXPECT_TRUE(journal.empty()) << "nothing runs while a scene is being filled";

    world.switchScene(std::move(scene));
    // The walk goes depth first: child A1 comes before the second root B. A component gets created
    // and enabled together before the next one is touched, so a1 is already enabled when a2 is
    // created.
    EXPECT_EQ(take(), (Lines{"a1:created", "a1:enabled", "a2:created", "c:created", "c:enabled", "b:created", "b:enabled"}));

    world.runFrame(1.f / 60);  // no physics step yet: 1/60 s < 0.02 s
    EXPECT_EQ(take(), (Lines{"a1:first", "c:first", "b:first", "a1:frame", "c:frame", "b:frame",
                             "a1:late", "c:late", "b:late"}));
    // Now 2/60 s, about 0.033 s, has built up: enough for one physics step of 0.02 s, with about
    // 0.013 s left over. The step comes before the frame pass.
    world.runFrame(1.f / 60);
    EXPECT_EQ(take(), (Lines{"a1:physics", "c:physics", "b:physics", "a1:frame", "c:frame", "b:frame",
                             "a1:late", "c:late", "b:late"}));
}

TEST_F(LifecycleTest, FirstFrameRunsOnceAndNeverForANeverEnabledComponent) {
    SceneObject& o = world.createObject("O");
    Probe& p = probe(o, "p");
    Probe& never = probe(o, "never");
    // Adding it to an active object has already run created and enabled; switching it off before
    // any frame has run is what keeps first away.
    never.setEnabled(false);
    world.runFrame(0.01f);
    // Turns p off and on by both routes, its own flag and its object's, after its first frame has
    // run. Neither may bring first back.
    p.setEnabled(false);
    p.setEnabled(true);
    o.setActive(false);
    o.setActive(true);
    world.runFrame(0.01f);
    const Lines j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:first"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "never:first"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "never:created"), 1) << "created does not need the enabled flag";
}

TEST_F(LifecycleTest, ComponentEnabledDuringAFrameStartsInTheNextOne) {
    SceneObject& o = world.createObject("O");
    Probe& starter = probe(o, "starter");
    SceneObject& late = world.createObject("Late");
    late.setActive(false);
    probe(late, "late");
    // Activates the other object from within the frame pass. Its created and enabled run on the
    // spot, but it gets neither frame nor late in this frame.
    starter.onFrameHook = [&](Probe&) { late.setActive(true); };
    take();
    // Two frames of 0.005 s stay below the 0.02 s step, so no physics lines mix into the
    // comparison.
    world.runFrame(0.005f);
    Lines j = take();
    EXPECT_EQ(j, (Lines{"starter:first", "starter:frame", "late:created", "late:enabled", "starter:late"}));
    starter.onFrameHook = nullptr;
    world.runFrame(0.005f);
    j = take();
    // The postponed first comes ahead of the frame pass, so it precedes even the older starter's
    // frame line.
    EXPECT_EQ(j.front(), "late:first");
}

TEST_F(LifecycleTest, ActivationCascadesAndRespectsOwnFlags) {
    SceneObject& parent = world.createObject("P");
    SceneObject& child = world.createObject("C", &parent);
    SceneObject& hidden = world.createObject("H", &parent);
    // Switched off before its probe is added, so that probe is not even created and h stays out of
    // the journal throughout.
    hidden.setActive(false);
    probe(child, "c");
    probe(hidden, "h");
    take();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(take(), (Lines{"c:disabled"}));
    parent.setActive(true);
    EXPECT_EQ(take(), (Lines{"c:enabled"})) << "an object inactive on its own stays inactive";
    EXPECT_FALSE(hidden.activeInHierarchy());
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrameChildrenFirst) {
    SceneObject& parent = world.createObject("P");
    SceneObject& child = world.createObject("C", &parent);
    probe(parent, "p");
    Probe& c = probe(child, "c");
    world.runFrame(0.01f);
    take();
    // Handles rather than the plain references, which dangle once the frame has ended.
    Ref<SceneObject> parentRef(&parent);
    Ref<Probe> childProbe(&c);
    // The child's own frame moment asks for its parent's destruction. Both still receive late, and
    // the child is taken down completely before the parent.
    c.onFrameHook = [&](Probe&) { world.destroy(parent); };
    world.runFrame(0.005f);
    EXPECT_EQ(take(), (Lines{"p:frame", "c:frame", "p:late", "c:late", "c:disabled", "c:destroyed",
                             "p:disabled", "p:destroyed"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childProbe) << "handles to destroyed objects read as none";
    EXPECT_EQ(world.findByName("P"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForGameTime) {
    SceneObject& o = world.createObject("O");
    Ref<SceneObject> ref(&o);
    world.runFrame(0.1f);
    // Counted from here, two frames of 0.1 s reach 0.2 s, short of 0.25, so the object stays; the
    // third reaches 0.3 s and it goes.
    world.destroy(o, 0.25f);
    world.runFrame(0.1f);
    world.runFrame(0.1f);
    EXPECT_TRUE(ref);
    world.runFrame(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentAddedToAnActiveObjectIsCreatedAtOnce) {
    SceneObject& o = world.createObject("O");
    probe(o, "late");
    EXPECT_EQ(take(), (Lines{"late:created", "late:enabled"}));
    SceneObject& off = world.createObject("Off");
    off.setActive(false);
    probe(off, "off");
    EXPECT_TRUE(take().empty()) << "waits until its object is active";
    off.setActive(true);
    EXPECT_EQ(take(), (Lines{"off:created", "off:enabled"}));
}

TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveASceneSwitch) {
    SceneObject& kept = world.createObject("Kept");
    SceneObject& dropped = world.createObject("Dropped");
    probe(kept, "kept");
    probe(dropped, "dropped");
    world.keepAcrossLoads(kept);
    take();
    world.switchScene(world.makeScene("next"));
    // The kept probe writes nothing at all: it is carried over without being disabled and enabled
    // again.
    EXPECT_EQ(take(), (Lines{"dropped:disabled", "dropped:destroyed"}));
    EXPECT_NE(world.findByName("Kept"), nullptr);
    EXPECT_EQ(world.findByName("Dropped"), nullptr);
}

TEST_F(LifecycleTest, AComponentThatDisablesItselfWhenCreatedIsNeitherEnabledNorDisabled) {
    SceneObject& o = world.createObject("Self");
    const std::size_t before = world.liveComponentCount();
    auto made = std::make_unique<Probe>();
    made->label = "self";
    // Has to be set before addComponent, since created runs inside that call. Switching off there
    // skips enabled, and disabled too, as the component had not gone live.
    made->onCreatedHook = [](Probe& self) { self.setEnabled(false); };
    Probe& p = static_cast<Probe&>(o.addComponent(std::move(made)));
    EXPECT_EQ(take(), (Lines{"self:created"}));
    EXPECT_FALSE(p.isLive());
    EXPECT_EQ(world.liveComponentCount(), before);
    p.setEnabled(true);
    // Created is not repeated: enabling later picks up where the first attempt stopped.
    EXPECT_EQ(take(), (Lines{"self:enabled"}));
    EXPECT_EQ(world.liveComponentCount(), before + 1);
}

TEST_F(LifecycleTest, ALastMomentThatMovesAnObjectToTheRootEndsWithTheScene) {
    // A component that lets go of a child when it is disabled (a heap left on the ground, say)
    // grows the root list of the scene being torn down; every root still gets its last moments.
    struct LetGo : Component {
        Ref<SceneObject> held;
        void onDisabled() override {
            if (SceneObject* o = held.get()) o->setParent(nullptr, true);
        }
    };
    registry.component<LetGo>("LetGo");
    for (int i = 0; i < 8; ++i) {
        SceneObject& holder = world.createObject("Holder" + std::to_string(i));
        SceneObject& child = world.createObject("Held" + std::to_string(i), &holder);
        probe(child, "held" + std::to_string(i));
        auto letGo = std::make_unique<LetGo>();
        letGo->held = Ref<SceneObject>(&child);
        holder.addComponent(std::move(letGo));
    }
    take();
    world.switchScene(world.makeScene("next"));
    const Lines moments = take();
    // Looks for the label anywhere in the lines, since the order of teardown is not the point
    // here, just that no held object is missed.
    for (int i = 0; i < 8; ++i) {
        const std::string label = "held" + std::to_string(i);
        EXPECT_NE(std::find(moments.begin(), moments.end(), label + ":destroyed"), moments.end()) << label;
    }
    EXPECT_EQ(world.findByName("Held0"), nullptr);
}

TEST_F(LifecycleTest, CopiesRemapReferencesIntoTheCopy) {
    struct Linker : Component {
        Ref<SceneObject> target;
        Ref<Probe> probe;
        Ref<SceneObject> outside;
    };
    registry.component<Linker>("Linker")
        .field("target", &Linker::target)
        .field("probe", &Linker::probe)
        .field("outside", &Linker::outside);
    SceneObject& world_object = world.createObject("Elsewhere");
    SceneObject& original = world.createObject("Tractor");
    SceneObject& wheel = world.createObject("Wheel", &original);
    Probe& wheelProbe = probe(wheel, "wheel");
    // Changed after the probe was added, so the copy has to carry the current value, neither the
    // one given at creation nor the class default.
    wheelProbe.label = "wheel-label";
    auto& link = original.add<Linker>();
    link.target = &wheel;
    link.probe = &wheelProbe;
    link.outside = &world_object;

    SceneObject& copy = world.instantiate(original);
    auto* copyLink = copy.get<Linker>();
    ASSERT_NE(copyLink, nullptr);
    SceneObject* copyWheel = copy.find("Wheel");
    ASSERT_NE(copyWheel, nullptr);
    // References to objects and to components within the copied tree point at the counterparts in
    // the copy: the new wheel and the new wheel's probe.
    EXPECT_EQ(copyLink->target.get(), copyWheel);
    EXPECT_EQ(copyLink->probe.get(), copyWheel->get<Probe>());
    EXPECT_EQ(copyLink->outside.get(), &world_object) << "references outside the copy stay";
    EXPECT_EQ(copyWheel->get<Probe>()->label, "wheel-label");
    EXPECT_NE(copyWheel, &wheel);
}

}  // namespace

namespace {
// Destroys itself from its created moment, as components that remove themselves after set-up do.
class SelfRemover : public Component {
protected:
    // Runs while the starting scene is still going through this object's components, so the
    // removal has to wait until that is done.
    void onCreated() override { world().destroy(*this); }
};

// Makes an object when it is disabled, as a manager made on demand by a teardown hook would be.
class MakesAnObjectWhenDisabled : public Component {
protected:
    void onDisabled() override { world().createObject("made at teardown"); }
};

TEST_F(LifecycleTest, ClearingTheWorldCopesWithAHookThatMakesAnObject) {
    registry.component<MakesAnObjectWhenDisabled>("MakesAnObjectWhenDisabled");
    // Eight roots fill the list's room, so the new root moves it in memory.
    world.createObject("R0").add<MakesAnObjectWhenDisabled>();
    // Starts at 1 because R0 above is the first of the eight. R0's hook adds the ninth root, with
    // r1 to r7 there to show that the walk goes on properly.
    for (int i = 1; i < 8; ++i) probe(world.createObject("R" + std::to_string(i)), "r" + std::to_string(i));
    take();
    world.clear();
    const Lines lines = take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r7:destroyed"), 1) << "every root is still torn down once";
    EXPECT_EQ(world.findByPath("made at teardown"), nullptr);
}

TEST_F(LifecycleTest, AComponentDestroyingItselfWhileItsSceneStartsIsRemovedAfterwards) {
    registry.component<SelfRemover>("SelfRemover");
    auto scene = world.makeScene("test");
    SceneObject& o = scene->createObject("O");
    o.add<SelfRemover>();
    // Added after the remover, so its created and enabled lines show that the walk carried on past
    // the component that asked to go.
    probe(o, "after");
    world.switchScene(std::move(scene));  // outside a frame: the scene starts at once
    SceneObject* started = world.findByName("O");
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->get<SelfRemover>(), nullptr) << "removed once the scene had started";
    EXPECT_NE(started->get<Probe>(), nullptr);
    EXPECT_EQ(take(), (Lines{"after:created", "after:enabled"}));
}
}  // namespace

namespace {
// Takes another root object down with it, as a component that made a helper object does.
class TakesPartnerAlong : public Component {
public:
    Ref<SceneObject> partner;

protected:
    void onDestroyed() override {
        // The handle reads as none if the partner has already gone, and then nothing is asked for.
        if (SceneObject* p = partner.get()) world().destroy(*p);
    }
};

TEST_F(LifecycleTest, DestroyHooksThatDestroyMoreWaitWhileAWholeSceneGoes) {
    // Outside a frame, destruction happens at once; a scene going away (a switch, the world's
    // clear) walks its roots, and a hook asking for more must not pull one out from under it.
    for (const bool clearTheWorld : {false, true}) {
        SCOPED_TRACE(clearTheWorld ? "clear" : "switch");
        auto scene = world.makeScene("test");
        for (int i = 0; i < 8; ++i) {
            SceneObject& owner = scene->createObject("Owner");
            auto& taker = owner.add<TakesPartnerAlong>();
            // Owner and partner are separate roots, sixteen in total, so the hook's request
            // concerns an entry of the very list being walked, not a child of the owner.
            SceneObject& partner = scene->createObject("Partner");
            probe(partner, "partner");
            taker.partner = &partner;
        }
        world.switchScene(std::move(scene));
        take();
        if (clearTheWorld) world.clear();
        else world.switchScene(world.makeScene("next"));
        EXPECT_EQ(world.findByName("Partner"), nullptr);
        const Lines lines = take();
        // One line for each of the eight partners: fewer would mean one was skipped, more that one
        // was torn down both by the walk and by its owner's request.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "partner:destroyed"), 8);
    }
}
}  // namespace
