// The animator's state machine, configured as a scene configures it (through the registry).
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

using namespace furrow;

namespace {

// Drives an Animator frame by frame in a small World and checks the poses it writes to transforms,
// its current state and its parameters. Small helpers build nested record values for keys, states,
// conditions and transitions, and configure writes them through the registry's field writers, so
// value conversion is exercised along with the state machine. The fixture builds one of two scenes
// and remembers the object that moves. A test then sets parameters or triggers, runs frames of
// 1/60 s, and reads the position back, since a change of parameter moves nothing until a frame
// runs.
Value record(std::vector<std::pair<std::string, Value>> fields) { return Value(RecordValue{nullptr, std::move(fields)}); }

Value key(const char* target, const char* channel, glm::vec3 v) {
    return record({{"target", target}, {"channel", channel}, {"value", v}});
}
Value state(const char* name, float duration, const char* curve, ValueList keys) {
    return record({{"name", name}, {"duration", duration}, {"curve", curve}, {"keys", Value(std::move(keys))}});
}
// Trigger conditions leave the threshold out; their record still carries it, as 0.
Value condition(const char* parameter, const char* mode, float threshold = 0) {
    return record({{"parameter", parameter}, {"mode", mode}, {"threshold", threshold}});
}
Value transition(const char* from, const char* to, ValueList conditions) {
    return record({{"from", from}, {"to", to}, {"conditions", Value(std::move(conditions))}});
}

// Sets animator fields from values, failing the test on any refusal.
void configure(TypeRegistry& r, Animator& a, std::vector<std::pair<const char*, Value>> fields) {
    const ClassInfo* info = r.find("Animator");
    ASSERT_NE(info, nullptr);
    for (const auto& [name, value] : fields) {
        const FieldInfo* f = r.findField(*info, name);
        // ASSERT leaves only this function, so after a refusal the remaining fields stay unwritten
        // and the calling test carries on, already marked as failed.
        ASSERT_NE(f, nullptr) << name;
        // write returns the reason for a refusal, so an empty string means the value was taken.
        ASSERT_EQ(f->write(static_cast<Component*>(&a), value, r), "") << name;
    }
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : world(registry) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
    }
    // Durations turn into frame counts at 60 per second: a 0.5 s state takes 30 frames, a 0.25 s
    // one 15.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.f / 60);
    }

    // A tractor whose plough rises (y 0.5, tilted 20 degrees) and lowers (y 0) with "tool".
    Animator& plough() {
        SceneObject& tractor = world.createObject("Tractor");
        SceneObject& tool = world.createObject("Plough", &tractor);
        // The height already matches the Raised key but the rotation is left alone, so the 20
        // degree tilt is what shows that the entry pose was applied.
        tool.transform().setLocalPosition({0, 0.5f, 0});
        auto& a = tractor.add<Animator>();
        configure(registry, a, {
            {"parameters", ValueList{record({{"name", "tool"}, {"kind", "Int"}})}},
            {"states", ValueList{
                state("Raised", 0.5f, "Linear", {key("Plough", "Position", {0, 0.5f, 0}), key("Plough", "Rotation", {20, 0, 0})}),
                state("Lowered", 0.5f, "Linear", {key("Plough", "Position", {0, 0, 0}), key("Plough", "Rotation", {0, 0, 0})}),
            }},
            {"transitions", ValueList{
                transition("Raised", "Lowered", {condition("tool", "Equals", 1)}),
                transition("Lowered", "Raised", {condition("tool", "Equals", 0)}),
            }},
            {"entryState", "Raised"},
        });
        // The keys move the child, not the object that holds the animator, so the child is the one
        // to measure.
        ploughObject = &tool;
        return a;
    }
    float ploughY() const { return ploughObject->transform().localPosition().y; }

    // A panel that slides in from x = -300 on trigger "On" and out on "Off".
    Animator& panel() {
        SceneObject& p = world.createObject("Panel");
        p.transform().setLocalPosition({-300, 0, 0});
        auto& a = p.add<Animator>();
        // No parameters or entryState are given: the tests rely on the machine starting in Hidden,
        // the first state listed, and on triggers that only the conditions name.
        configure(registry, a, {
            {"states", ValueList{
                state("Hidden", 0.25f, "Smooth", {key("", "Position", {-300, 0, 0})}),
                state("Shown", 0.25f, "Smooth", {key("", "Position", {0, 0, 0})}),
            }},
            {"transitions", ValueList{
                transition("Hidden", "Shown", {condition("On", "Trigger")}),
                transition("Shown", "Hidden", {condition("Off", "Trigger")}),
            }},
        });
        panelObject = &p;
        return a;
    }
    float panelX() const { return panelObject->transform().localPosition().x; }

    // Declared before world, which takes it in its constructor: members are built in this order
    // and destroyed in reverse, so the registry outlives the world.
    TypeRegistry registry;
    World world;
    SceneObject* ploughObject = nullptr;
    SceneObject* panelObject = nullptr;
};

TEST_F(AnimatorTest, ToolParameterLowersAndRaisesTheChildOverTheStatesDuration) {
    Animator& a = plough();
    frames(1);
    EXPECT_EQ(a.currentState(), "Raised");
    EXPECT_FLOAT_EQ(ploughY(), 0.5f);
    // eulerAngles gives radians, and the trip through a quaternion rounds, hence the conversion
    // and the tolerance.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(ploughObject->transform().localRotation()).x), 20, 1e-3)
        << "the entry pose is taken at once";

    a.setInteger("tool", 1);
    // The frame that takes the transition already counts towards the move: 15 of 30 frames give
    // 0.5 * (1 - 15/30) = 0.25. One frame more or less would be off by about 0.017, far outside
    // the tolerance.
    frames(15);
    EXPECT_EQ(a.currentState(), "Lowered");
    EXPECT_NEAR(ploughY(), 0.25f, 1e-4) << "halfway after half the duration (linear)";
    EXPECT_TRUE(a.isMoving());
    frames(15);
    EXPECT_FLOAT_EQ(ploughY(), 0.f);
    EXPECT_FALSE(a.isMoving());
    EXPECT_NEAR(glm::length(glm::eulerAngles(ploughObject->transform().localRotation())), 0, 1e-4);

    a.setInteger("tool", 0);
    frames(30);
    EXPECT_FLOAT_EQ(ploughY(), 0.5f);
    // Changing its mind part way down, the plough goes back up from where it is.
    a.setInteger("tool", 1);
    frames(6);
    a.setInteger("tool", 0);
    // Read before the next frame, so this is the height after 6 of 30 frames, about 0.5 * (1 -
    // 6/30) = 0.4.
    const float turnedAt = ploughY();
    frames(1);
    EXPECT_GT(ploughY(), turnedAt) << "going back up at once";
    EXPECT_EQ(a.getInteger("tool"), 0);
}

TEST_F(AnimatorTest, TriggersSlideThePanelAndAreConsumedByTheTransitionTheyFire) {
    Animator& a = panel();
    frames(1);
    EXPECT_FLOAT_EQ(panelX(), -300);

    a.setTrigger("On");
    // A pending trigger reads as a true bool until a transition takes it.
    EXPECT_TRUE(a.getBool("On"));
    frames(1);
    EXPECT_EQ(a.currentState(), "Shown");
    EXPECT_FALSE(a.getBool("On")) << "consumed by the transition";
    // With the frame that fired the transition this makes 15, exactly the 0.25 s of the slide.
    frames(14);
    EXPECT_FLOAT_EQ(panelX(), 0);

    // A trigger no transition takes waits: "Off" set twice is still one slide out.
    a.setTrigger("Off");
    a.setTrigger("Off");
    frames(20);
    EXPECT_EQ(a.currentState(), "Hidden");
    EXPECT_FLOAT_EQ(panelX(), -300);
    frames(5);
    EXPECT_EQ(a.currentState(), "Hidden") << "no second slide from the same trigger";

    // A reset trigger fires nothing.
    a.setTrigger("On");
    // Reset before a frame runs, so no transition gets to see the trigger.
    a.resetTrigger("On");
    frames(5);
    EXPECT_EQ(a.currentState(), "Hidden");
}

TEST_F(AnimatorTest, SmoothCurveEasesAndSpeedScalesTimeWithZeroFreezing) {
    Animator& a = panel();
    frames(1);
    a.setTrigger("On");
    frames(3);  // 0.05 s of 0.25 s: linear would be 20% of the way, smooth is less
    const float early = panelX();
    // Adding 300 turns the position into the distance travelled, which must stay under the linear
    // 60.
    EXPECT_LT(early + 300, 0.2f * 300);
    EXPECT_GT(early, -300);

    a.speed = 0;
    // Twice the length of the whole slide, so time that still ran would have finished it.
    frames(30);
    EXPECT_FLOAT_EQ(panelX(), early) << "speed 0 holds the pose";
    EXPECT_TRUE(a.isMoving());

    // The 0.05 s already played is kept, so the move ends at 0.05 + 0.1 * 2 = 0.25 s.
    a.speed = 2;
    frames(6);  // 0.1 s at double speed covers the remaining 0.2 s
    EXPECT_FLOAT_EQ(panelX(), 0);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndRestartsAtEntryWhenLiveAgain) {
    Animator& a = plough();
    frames(1);
    a.setInteger("tool", 1);
    frames(10);
    const float held = ploughY();
    a.setEnabled(false);
    // Enough frames to finish lowering, had the animator still been running; it stopped a third of
    // the way down, near 0.333.
    frames(30);
    EXPECT_FLOAT_EQ(ploughY(), held);
    a.setEnabled(true);
    frames(1);
    EXPECT_EQ(a.currentState(), "Raised") << "parameters and state start over";
    // Were "tool" still 1, the restarted machine would have a reason to leave Raised again.
    EXPECT_EQ(a.getInteger("tool"), 0);
    EXPECT_FLOAT_EQ(ploughY(), 0.5f);
}

TEST_F(AnimatorTest, ConsoleOperationsReachTheParametersAndUnknownNamesAreHarmless) {
    Animator& a = plough();
    const ClassInfo* info = registry.find("Animator");
    std::string error;
    const Value args[] = {Value("tool"), Value(1)};
    registry.call(*info, static_cast<Component*>(&a), "setInteger", args, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(a.getInteger("tool"), 1);
    a.setBool("tool", false);
    EXPECT_EQ(a.getInteger("tool"), 0) << "bools and ints share the number";

    EXPECT_FALSE(a.hasParameter("speedy"));
    // "speedy" is neither a declared parameter nor named in a condition, so the 3 is dropped and
    // reads give 0.
    a.setFloat("speedy", 3);
    EXPECT_FLOAT_EQ(a.getFloat("speedy"), 0);
    frames(1);
    EXPECT_EQ(a.currentState(), "Raised");
}

}  // namespace
