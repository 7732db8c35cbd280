// The timed enable and disable behaviours: when each acts, on what, in which clock, and that
// hiding their object abandons what is pending.
#include "../level/hud/HudFixture.h"

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/behaviours/AutoDestroy.h"
#include "game/behaviours/AutoDisable.h"
#include "game/behaviours/AutoDisable_Multiple.h"
#include "game/behaviours/AutoEnable.h"
#include "game/behaviours/AutoEnableGeneral.h"
#include "game/behaviours/AutoEnableRandomeAll.h"
#include "game/behaviours/AutoEnableRepeat.h"
#include "game/behaviours/AutoEnableRepeatGeneral.h"
#include "game/behaviours/AutoEnableRepeatRandome.h"
#include "game/behaviours/AutoEnable_Multiple.h"
#include "game/behaviours/Auto_Enable_Disable_TypeT.h"

#include <functional>

namespace furrow::hudtest {
namespace {

using Objects = std::vector<SceneObject*>;

// Hides the base fixture's clearScene with one that clears the world and then puts a new
// FakeSoundManager in it. Clearing removes the old manager too, so sounds must be pointed at the
// new one before a test reads its calls again. Several tests that loop over cases call it after
// each case, so that no object or pending action carries over.
class TimedBehavioursTest : public HudTest {
protected:
    void clearScene() {
        world.clear();
        sounds = &world.createObject("Sounds").add<FakeSoundManager>();
    }
    static bool anyActive(const Objects& objects) {
        return std::any_of(objects.begin(), objects.end(), [](SceneObject* o) { return o->activeSelf(); });
    }
};

// Runs four behaviours through the same three phases: just before their delay, just after it, and
// at the hiding of their object. Each is tried with the three enable types listed, so None must do
// nothing, OnEnable must act one second after the showing, and OnDisable must act at the hiding.
TEST_F(TimedBehavioursTest, OneShotMembersActAtTheirMoment) {
    struct Member {
        const char* name;
        bool shows;  // shows its targets (else hides them)
        std::size_t targets;
        std::function<void(SceneObject& host, EnableType type, const Objects& targets)> add;
    };
    const Member members[] = {
        {"AutoEnable", true, 1, [](SceneObject& h, EnableType t, const Objects& o) {
             auto& c = h.add<AutoEnable>();
             c.enableType = t;
             c.enableDelay = 1;
             c.enablObject = o[0];
         }},
        {"AutoDisable", false, 1, [](SceneObject& h, EnableType t, const Objects& o) {
             auto& c = h.add<AutoDisable>();
             c.enableType = t;
             c.disableDelay = 1;
             c.disablObject = o[0];
         }},
        {"AutoEnable_Multiple", true, 2, [](SceneObject& h, EnableType t, const Objects& o) {
             auto& c = h.add<AutoEnable_Multiple>();
             c.enableType = t;
             c.enableDelay = 1;
             c.enablObject = {o[0], o[1]};
         }},
        {"AutoDisable_Multiple", false, 2, [](SceneObject& h, EnableType t, const Objects& o) {
             auto& c = h.add<AutoDisable_Multiple>();
             c.enableType = t;
             c.disableDelay = 1;
             c.disablObject = {o[0], o[1]};
         }},
    };
    for (const Member& m : members) {
        for (EnableType type : {EnableType::None, EnableType::OnEnable, EnableType::OnDisable}) {
            SCOPED_TRACE(::testing::Message() << m.name << " type " << static_cast<int>(type));
            // All three start in the state opposite to the one the member gives. The third is
            // handed to no behaviour, so switching too many would show in the count.
            const Objects targets{&object("A", nullptr, !m.shows), &object("B", nullptr, !m.shows),
                                  &object("Untouched", nullptr, !m.shows)};
            // How many targets have been switched.
            auto switched = [&] {
                return std::count_if(targets.begin(), targets.end(), [&](SceneObject* o) { return o->activeSelf() == m.shows; });
            };
            // Inactive until the member is set up, since OnEnable starts its countdown from the
            // showing.
            SceneObject& host = object("Host", nullptr, false);
            m.add(host, type, targets);
            host.setActive(true);
            // The checks at 0.9 and then 1.1 seconds after the showing bracket the delay of one
            // second.
            seconds(0.9f);
            EXPECT_EQ(switched(), 0);
            seconds(0.2f);
            EXPECT_EQ(switched(), type == EnableType::OnEnable ? static_cast<long>(m.targets) : 0) << "a second after";
            const long before = switched();
            host.setActive(false);
            // No time passes between hiding and counting: OnDisable acts at once, without the
            // delay, and the other types change nothing more.
            EXPECT_EQ(switched(), type == EnableType::OnDisable ? static_cast<long>(m.targets) : before) << "when hidden";
            clearScene();
        }
    }
}

TEST_F(TimedBehavioursTest, AutoDisableHidesItsOwnObjectAfterEachShowingInScaledTime) {
    SceneObject& host = object("Popup", nullptr, false);
    host.add<AutoDisable>();  // type OnEnable, 3 seconds, no target
    host.setActive(true);
    seconds(2);
    host.setActive(false);
    host.setActive(true);  // the pending hide is abandoned; the countdown starts over
    // Had the first countdown survived the hiding, it would end one second into this wait, at 3
    // seconds from the first showing.
    seconds(2.9f);
    EXPECT_TRUE(host.activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(host.activeSelf());

    host.setActive(true);
    pause();
    seconds(10);
    EXPECT_TRUE(host.activeSelf()) << "a pause holds the countdown";
    world.time().setScale(1);
    seconds(3.1f);
    EXPECT_FALSE(host.activeSelf());
}

TEST_F(TimedBehavioursTest, AutoDestroyRemovesItsTargetAfterGameSeconds) {
    for (bool ownObject : {true, false}) {
        SCOPED_TRACE(ownObject);
        SceneObject& target = object("Target");
        SceneObject& host = object("Host", nullptr, false);
        auto& destroyer = host.add<AutoDestroy>();
        destroyer.disableDelay = 1;
        if (!ownObject) destroyer.disablObject = &target;
        // These go false when their objects are destroyed, where a plain pointer would be left
        // dangling.
        const Ref<SceneObject> hostRef = &host, targetRef = &target;
        host.setActive(true);
        seconds(0.9f);
        EXPECT_TRUE(hostRef && targetRef);
        seconds(0.2f);
        EXPECT_EQ(static_cast<bool>(hostRef), !ownObject);
        EXPECT_EQ(static_cast<bool>(targetRef), ownObject);
        clearScene();
    }
}

TEST_F(TimedBehavioursTest, AutoEnableGeneralSwitchesItsComponentOff) {
    SceneObject& lamp = object("Lamp");
    Image& glow = lamp.add<Image>();
    SceneObject& host = object("Host", nullptr, false);
    auto& general = host.add<AutoEnableGeneral>();
    general.component = &glow;
    log::clear();
    host.setActive(true);
    // No frame has run: the switch happens within setActive, and the component acted on is kept in
    // behaviour.
    EXPECT_FALSE(glow.enabled());
    EXPECT_EQ(general.behaviour.get(), &glow);
    const auto lines = log::lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Lamp") != std::string::npos; }));

    SceneObject& broken = object("Broken", nullptr, false);
    broken.add<AutoEnableGeneral>();
    log::clear();
    broken.setActive(true);
    ASSERT_FALSE(log::lines().empty());
    EXPECT_NE(log::lines().back().find("component"), std::string::npos) << log::lines().back();
}

// Starts three entries during a pause and reads their states just before and after each switch.
// The delays add up, each counted from the switch before it: 1, 1 + 1 = 2 and 2 + 2 = 4 seconds.
TEST_F(TimedBehavioursTest, EntriesSwitchInTurnInRealTime) {
    SceneObject& host = object("Sequence", nullptr, false);
    std::vector<Image*> parts;
    for (const char* name : {"One", "Two", "Three"}) parts.push_back(&object(name).add<Image>());
    auto& sequence = host.add<Auto_Enable_Disable_TypeT>();
    // Each entry is a component, its delay and the state it ends in.
    sequence.components = {{parts[0], 1, true}, {parts[1], 1, false}, {parts[2], 2, true}};
    sequence.destroyAfterUse = true;
    // Kept to see the behaviour go; sequence itself must not be used after that.
    const Ref<Component> sequenceRef = &sequence;
    auto states = [&] {
        return std::vector<bool>{parts[0]->enabled(), parts[1]->enabled(), parts[2]->enabled()};
    };

    pause();  // real time: the pause changes nothing
    host.setActive(true);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false})) << "every entry starts opposite its end state";
    EXPECT_EQ(sequence.behaviour.size(), 3u);
    struct Check {
        float at;
        std::vector<bool> states;
    };
    float now = 0;
    for (const Check& c : {Check{0.95f, {false, true, false}}, Check{1.05f, {true, true, false}},
                           Check{1.95f, {true, true, false}}, Check{2.05f, {true, false, false}},
                           Check{3.95f, {true, false, false}}, Check{4.05f, {true, false, true}}}) {
        SCOPED_TRACE(c.at);
        seconds(c.at - now);
        now = c.at;
        EXPECT_EQ(states(), c.states);
    }
    frames(1);
    EXPECT_FALSE(sequenceRef) << "destroyed after use";

    // An entry without a component: a clear message and nothing switched.
    SceneObject& other = object("Broken", nullptr, false);
    auto& broken = other.add<Auto_Enable_Disable_TypeT>();
    // Entry 0 is complete and would switch the first part off with no delay; the part stays on
    // because the empty entry 1 stops the whole sequence.
    broken.components = {{parts[0], 0, false}, {nullptr, 0, true}};
    log::clear();
    other.setActive(true);
    EXPECT_TRUE(parts[0]->enabled());
    ASSERT_FALSE(log::lines().empty());
    EXPECT_NE(log::lines().back().find("entry 1"), std::string::npos) << log::lines().back();
}

TEST_F(TimedBehavioursTest, RandomOrderBringsOneInAtOnceAndTheRestInSteps) {
    SceneObject& host = object("Crowd", nullptr, false);
    Objects people;
    for (const char* name : {"A", "B", "C"}) people.push_back(&object(name, &host, false));
    auto& crowd = host.add<AutoEnableRandomeAll>();
    // Fills objectsToEnable from the host's children, inactive ones included.
    crowd.GetAll();
    ASSERT_EQ(crowd.objectsToEnable.size(), 3u);
    EXPECT_EQ(crowd.objectsToEnable[1].get(), people[1]) << "the children in order";

    host.setActive(true);
    auto active = [&] { return std::count_if(people.begin(), people.end(), [](SceneObject* o) { return o->activeSelf(); }); };
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(crowd.counter, 1);
    seconds(0.7f);
    EXPECT_EQ(crowd.counter, 1) << "the next one comes 0.8 seconds later";
    seconds(0.2f);
    // A lower bound only: the picks are random, and one that lands on an object already active is
    // counted and may bring an extra run.
    EXPECT_GE(crowd.counter, 2);
    seconds(4);
    const int final = crowd.counter;
    EXPECT_GE(final, 3);
    EXPECT_LE(crowd.loopCounter, 3);
    seconds(3);
    EXPECT_EQ(crowd.counter, final) << "the sequence has ended";
    // Not three, because picks can repeat and leave some of the crowd hidden.
    EXPECT_GE(active(), 1);
}

TEST_F(TimedBehavioursTest, RandomOrderCountsAPickOfAnActiveObject) {
    SceneObject& host = object("Single", nullptr, false);
    SceneObject& shown = object("Shown");
    auto& one = host.add<AutoEnableRandomeAll>();
    // The only object is active from the start, so each pick is bound to land on an active one
    // whatever the seed.
    one.objectsToEnable = {&shown};
    host.setActive(true);
    seconds(2);
    // The pick lands on an active object: an extra run counts it, and so does the first run.
    EXPECT_EQ(one.loopCounter, 1);
    EXPECT_EQ(one.counter, 2);

    // Enabling starts counter again but leaves loopCounter at 1. The first showing therefore
    // counted 1 + 1 = 2 and this one counts 1.
    host.setActive(false);
    host.setActive(true);
    seconds(2);
    EXPECT_EQ(one.loopCounter, 1) << "never reset, so no extra run this time";
    EXPECT_EQ(one.counter, 1);
}

// ---- the blink cycle ----

class RepeatBlinkTest : public TimedBehavioursTest {
protected:
    // Polls `shown` every frame for `duration` seconds; notes the time of every change.
    std::vector<std::pair<bool, float>> timeline(const std::function<bool()>& shown, float duration) {
        std::vector<std::pair<bool, float>> changes;
        bool last = shown();
        // A frame is a sixtieth of a second, so a change seen after frame 30 is noted at 0.5.
        for (int i = 1; i <= static_cast<int>(duration * 60.f); ++i) {
            frames(1);
            if (shown() != last) changes.emplace_back(last = shown(), static_cast<float>(i) / 60.f);
        }
        return changes;
    }
    static void expectTimeline(const std::vector<std::pair<bool, float>>& got,
                               const std::vector<std::pair<bool, float>>& expected) {
        // Stops here on a different length, since the loop below indexes both lists by the length
        // of the first.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].first, expected[i].first);
            // The 0.04 seconds allow a change to be a little over two frames early or late.
            EXPECT_NEAR(got[i].second, expected[i].second, 0.04f);
        }
    }
};

// Checks the blink cycle against times worked out by hand. With a start delay of 0.5, an on phase
// of 0.5 and an off phase of 0.25, the image comes on at 0.5 and goes off at 1, then repeats every
// 0.75 seconds. A limited cycle ends in an on phase.
TEST_F(RepeatBlinkTest, RepeatCycleRunsInRealTimeAndEndsShownWhenLimited) {
    struct Case {
        const char* what;
        bool useMaxRepeat;
        float maxRepeat;
        bool playOnEnd;
        std::vector<std::pair<bool, float>> timeline;  // over 3.3 seconds
        int finalCounter;
        std::vector<float> soundsAt;  // approximate times of the alert sounds
    };
    // In a limited cycle counter ends at one per off phase, and the showing that finds it above
    // maxRepeat is the last: a limit of 0 gives one off phase, a limit of 2 gives three. An
    // endless cycle leaves it at 0. The alert comes with the first showing, or with the last one
    // if playOnEnd is set, so an endless cycle with playOnEnd is silent.
    const Case cases[] = {
        {"limit 0", true, 0, false, {{true, 0.5f}, {false, 1}, {true, 1.25f}}, 1, {0.5f}},
        {"limit 2, sound at the end", true, 2, true,
         {{true, 0.5f}, {false, 1}, {true, 1.25f}, {false, 1.75f}, {true, 2}, {false, 2.5f}, {true, 2.75f}}, 3, {2.75f}},
        {"endless, sound on end never plays", false, 2, true,
         {{true, 0.5f}, {false, 1}, {true, 1.25f}, {false, 1.75f}, {true, 2}, {false, 2.5f}, {true, 2.75f}, {false, 3.25f}},
         0, {}},
        {"endless, sound at the start", false, 2, false,
         {{true, 0.5f}, {false, 1}, {true, 1.25f}, {false, 1.75f}, {true, 2}, {false, 2.5f}, {true, 2.75f}, {false, 3.25f}},
         0, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& host = object("Warning", nullptr, false);
        Image& image = host.add<Image>();
        image.setEnabled(false);
        auto& blink = host.add<AutoEnableRepeat>();
        blink.startDelay = 0.5f;
        blink.repeatDelay = 0.5f;
        blink.offDelay = 0.25f;
        blink.useMaxRepeat = c.useMaxRepeat;
        blink.maxRepeat = c.maxRepeat;
        blink.playOnEnd = c.playOnEnd;
        // The cycle runs in real time, so the table's times must hold during a pause.
        pause();
        host.setActive(true);
        EXPECT_EQ(blink.enableObject.get(), &image) << "its own image by default";
        std::vector<float> soundTimes;  // seconds after the enabling
        const double start = world.time().realTime();
        const auto changes = timeline([&] {
            // timeline calls this after every frame, so it also serves to note the time at which a
            // new sound call first shows up.
            if (sounds->calls.size() > soundTimes.size()) soundTimes.push_back(static_cast<float>(world.time().realTime() - start));
            return image.enabled();
        }, 3.3f);
        expectTimeline(changes, c.timeline);
        EXPECT_EQ(blink.counter, c.finalCounter);
        ASSERT_EQ(soundTimes.size(), c.soundsAt.size());
        for (std::size_t i = 0; i < soundTimes.size(); ++i) EXPECT_NEAR(soundTimes[i], c.soundsAt[i], 0.04f);
        EXPECT_EQ(sounds->count(alertSound), static_cast<long>(c.soundsAt.size()));
        EXPECT_TRUE(host.activeSelf()) << "the element blinks, its object stays";

        host.setActive(false);
        host.setActive(true);
        EXPECT_EQ(blink.counter, 0) << "each enabling starts the cycle over";
        clearScene();
        world.time().setScale(1);
    }
}

// Lets the blinker switch a whole object instead of one component. By default that is its own
// object, so the first off phase, at 0.5 + 0.5 = 1 second, hides the blinker too and abandons the
// rest of its cycle. A target on another object leaves the driver active and the cycle goes on.
TEST_F(RepeatBlinkTest, ObjectBlinkerOnItsOwnObjectStopsAtItsFirstOffPhase) {
    SceneObject& host = object("Beacon", nullptr, false);
    auto& blink = host.add<AutoEnableRepeatGeneral>();
    blink.startDelay = 0.5f;
    blink.repeatDelay = 0.5f;
    blink.effectClip = "beep";
    host.setActive(true);
    EXPECT_EQ(blink.enableObject.get(), &host);
    seconds(0.6f);
    EXPECT_EQ(sounds->calls, (std::vector<std::string>{"PlayCustomeSoundClip(beep,false)"}));
    seconds(0.5f);
    EXPECT_FALSE(host.activeSelf()) << "the first off phase hides its own object";
    seconds(3);
    EXPECT_FALSE(host.activeSelf()) << "and that ended the cycle";

    // A separate target blinks on.
    SceneObject& light = object("Light", nullptr, false);
    SceneObject& driver = object("Driver", nullptr, false);
    auto& other = driver.add<AutoEnableRepeatGeneral>();
    other.enableObject = &light;
    other.startDelay = 0.5f;
    other.repeatDelay = 0.5f;
    other.offDelay = 0.25f;
    driver.setActive(true);
    expectTimeline(timeline([&] { return light.activeSelf(); }, 2.1f),
                   {{true, 0.5f}, {false, 1}, {true, 1.25f}, {false, 1.75f}, {true, 2}});
}

TEST_F(RepeatBlinkTest, RandomBlinkerShowsOneAtATimeAndEndsOnTheFirst) {
    Objects lamps;
    for (const char* name : {"L1", "L2", "L3"}) lamps.push_back(&object(name, nullptr, false));
    SceneObject& driver = object("Driver", nullptr, false);
    auto& blink = driver.add<AutoEnableRepeatRandome>();
    for (SceneObject* lamp : lamps) blink.enableObject.push_back(lamp);
    blink.startDelay = 0.5f;
    blink.repeatDelay = 0.5f;
    blink.offDelay = 0.25f;
    blink.useMaxRepeat = true;
    // A limit of 0 ends the cycle with the showing after the first off phase; that one is not
    // picked at random but is the first object.
    blink.maxRepeat = 0;
    driver.setActive(true);
    // The checks at 0.75, 1.15 and 1.65 seconds fall in the first on phase (0.5 to 1), the off
    // phase (1 to 1.25) and the last showing.
    seconds(0.75f);
    EXPECT_EQ(std::count_if(lamps.begin(), lamps.end(), [](SceneObject* o) { return o->activeSelf(); }), 1);
    seconds(0.4f);
    EXPECT_FALSE(anyActive(lamps)) << "off phase";
    seconds(0.5f);
    EXPECT_TRUE(lamps[0]->activeSelf()) << "the limited cycle ends on the first object";
    EXPECT_FALSE(lamps[1]->activeSelf() || lamps[2]->activeSelf());
    EXPECT_EQ(sounds->count(alertSound), 1);

}

TEST_F(RepeatBlinkTest, RandomBlinkerFilledFromItsOwnObjectEndsAtItsFirstOffPhaseForEverySeed) {
    // Whichever object the picks show, the off phase hides the owner and nothing shows it again.
    for (std::uint64_t seed = 0; seed < 24; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        world.random().reseed(seed);
        SceneObject& self = object("SelfLit", nullptr, false);
        object("Child", &self);
        // Inactive, to show that only active children join the list.
        object("Hidden", &self, false);
        auto& own = self.add<AutoEnableRepeatRandome>();
        own.startDelay = 0.5f;
        own.repeatDelay = 0.5f;
        own.offDelay = 0.25f;
        self.setActive(true);
        ASSERT_EQ(own.enableObject.size(), 2u) << "its own object and its active child";
        EXPECT_EQ(own.enableObject[0].get(), &self);
        // Past the off phase at 1 second and past 1.25, when a cycle still running would show an
        // object again.
        seconds(1.5f);
        EXPECT_FALSE(self.activeSelf());
        seconds(3);
        EXPECT_FALSE(self.activeSelf()) << "the cycle ended with it";
        world.destroy(self);
        seconds(0.1f);
    }
}

}  // namespace
}  // namespace furrow::hudtest
