// The visual helpers of the field work: growth scaling with its limits, material fades and the
// furrow trail.
#include "engine/input/Input.h"
#include "engine/render/Mesh.h"
#include "tests/farming/fieldwork/FieldWorkRig.h"

#include <cmath>
#include <vector>

namespace furrow::testing {
namespace {

// Seconds per frame in these tests: 15 frames make a quarter of a second, and a rate of 6 per
// second moves 0.1 in each.
constexpr float frame = 1.f / 60.f;

class GrowthTest : public ::testing::Test {
protected:
    // Sets every field before starting the growth and points plant at the new object, so each call
    // begins afresh. The returned reference dies with the component, which removes itself on
    // completion; look it up on the plant again after that.
    AutoScalingDirection& grow(glm::vec3 startScale, ScallingDirection direction, float min, float max,
                               float speed, bool forward = true) {
        plant = &field.world.createObject("Plant");
        plant->transform().setLocalScale(startScale);
        auto& g = plant->add<AutoScalingDirection>();
        g.directionType = direction;
        g.forwardScalling = forward;
        g.min_Scale = min;
        g.max_Scale = max;
        g.scalingSpeed = speed;
        g.StartScaling();
        return g;
    }
    // Frames until the component removed itself (or `limit`).
    int framesUntilRemoved(int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            field.frames(1);
            // Looked up anew after each frame, because a stored pointer would dangle once the
            // component has gone.
            if (!plant->get<AutoScalingDirection>()) return i;
        }
        return -1;
    }
    glm::vec3 scale() const { return plant->transform().localScale(); }

    FieldWorld field;
    SceneObject* plant = nullptr;
};

TEST_F(GrowthTest, WateredPlantGrowsAlongYUntilItsLimitThenTheComponentGoes) {
    grow({1, 0.05f, 1}, ScallingDirection::Y_Axis, 0, 0.23f, 0.4f);
    field.frames(15);  // a quarter of a second
    EXPECT_NEAR(scale().y, 0.05f + 0.1f, 1e-4f);
    // Compared exactly, since growth along Y must not touch the other axes at all.
    EXPECT_EQ(scale().x, 1.f);
    EXPECT_EQ(scale().z, 1.f);
    // 0.08 more at 0.4 per second: 12 frames.
    EXPECT_NEAR(framesUntilRemoved(), 12, 1);
    // Exact as well: a step is about 0.0067 and would normally overshoot, so the scale is set to
    // the limit itself. Fades are different and keep their overshoot.
    EXPECT_EQ(scale().y, 0.23f);
    field.frames(10);
    EXPECT_EQ(scale(), glm::vec3(1, 0.23f, 1)) << "the plant keeps its final scale";
}

TEST_F(GrowthTest, StartingBelowTheLowerLimitSnapsUpAndCompletesAtOnce) {
    grow({1, 0.1f, 1}, ScallingDirection::Y_Axis, 0.23f, 0.55f, 0.4f);
    // Reaching the lower limit completes the growth even though it runs upward, so the plant never
    // gets from 0.23 towards 0.55.
    EXPECT_EQ(framesUntilRemoved(), 1);
    EXPECT_EQ(scale().y, 0.23f);
}

TEST_F(GrowthTest, ShrinkingStopsAtTheLowerLimit) {
    // From 0.3 down to 0.2 at 1 per second takes 0.1 seconds, or 6 frames. The upper limit of 5 is
    // out of reach and plays no part.
    grow({1, 0.3f, 1}, ScallingDirection::Y_Axis, 0.2f, 5, 1.f, false);
    EXPECT_NEAR(framesUntilRemoved(), 6, 1);
    EXPECT_EQ(scale().y, 0.2f);
}

TEST_F(GrowthTest, AllAxesScaleAndTheFirstAxisAtItsLimitCompletesTheWhole) {
    auto& g = grow({1, 0.5f, 1.04f}, ScallingDirection::All_Axis, 0, 1.05f, 0.3f);
    field.frames(1);
    // 0.005 in each frame. After the first, z stands at 1.045, still under its limit of 1.05, so
    // the component must still be there.
    const float step = 0.3f * frame;
    EXPECT_NEAR(scale().x, 1 + step, 1e-5f);
    EXPECT_NEAR(scale().y, 0.5f + step, 1e-5f);
    EXPECT_NEAR(scale().z, 1.04f + step, 1e-5f);
    ASSERT_EQ(plant->get<AutoScalingDirection>(), &g);
    // z reaches 1.05 in the next frames; x and y stop where they are.
    const int frames = framesUntilRemoved();
    // Rounding can put the second step, 1.04 + 2 * 0.005, on either side of 1.05, so the exact
    // frame is left open.
    EXPECT_GE(frames, 1);
    EXPECT_EQ(scale().z, 1.05f);
    // With only two or three steps of 0.005 taken, x is near 1.015 and y near 0.515 when z ends
    // the growth for all of them.
    EXPECT_LT(scale().x, 1.05f);
    EXPECT_LT(scale().y, 0.6f);
}

TEST_F(GrowthTest, SingleAxesChangeOnlyTheirOwn) {
    const struct {
        ScallingDirection direction;
        glm::vec3 grows;
    } cases[] = {{ScallingDirection::X_Axis, {1, 0, 0}}, {ScallingDirection::Z_Axis, {0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // Makes a new plant for each direction, so the growth of one case cannot leak into the
        // next. The limit of 5 keeps the component from finishing within the 10 frames.
        grow({1, 1, 1}, c.direction, 0, 5, 6);
        field.frames(10);  // one unit
        const glm::vec3 expected = glm::vec3(1) + c.grows;
        EXPECT_NEAR(scale().x, expected.x, 1e-4f);
        EXPECT_NEAR(scale().y, expected.y, 1e-4f);
        EXPECT_NEAR(scale().z, expected.z, 1e-4f);
    }
}

TEST_F(GrowthTest, NoneLeavesTheObjectAloneAndTheComponentStays) {
    // Starts at 0.1, below the lower limit of 0.23, so any clamping would show as a changed
    // height.
    grow({1, 0.1f, 1}, ScallingDirection::None, 0.23f, 0.55f, 0.4f);
    field.frames(30);
    EXPECT_EQ(scale(), glm::vec3(1, 0.1f, 1)) << "not even the lower limit applies";
    EXPECT_NE(plant->get<AutoScalingDirection>(), nullptr);
}

TEST_F(GrowthTest, AnUnlistedDirectionWritesTheScaleBackAndStillChecksCompletion) {
    // 7 is none of the directions used in these tests and stands for a value that no branch
    // handles.
    auto& g = grow({1, 1, 1}, static_cast<ScallingDirection>(7), 0, 5, 1);
    field.frames(1);
    // A change from outside is lost: the component works from the scale it has stored, not from
    // the transform.
    plant->transform().setLocalScale({2, 2, 2});
    field.frames(1);
    EXPECT_EQ(scale(), glm::vec3(1)) << "the stored scale is written back unchanged";
    EXPECT_NE(plant->get<AutoScalingDirection>(), nullptr);
    // No axis moves, so no limit can be reached. Setting the flag by hand shows that the removal
    // depends on the flag alone.
    g.completed = true;
    EXPECT_EQ(framesUntilRemoved(), 1);
}

TEST_F(GrowthTest, StopScalingKeepsTheCurrentScaleAndTheComponent) {
    auto& g = grow({1, 0.05f, 1}, ScallingDirection::Y_Axis, 0, 0.23f, 0.4f);
    // Five frames bring the height to about 0.083, well short of 0.23, so the growth is stopped
    // midway and has room to go on later.
    field.frames(5);
    g.StopScaling();
    const glm::vec3 held = scale();
    EXPECT_GT(held.y, 0.05f);
    field.frames(30);
    EXPECT_EQ(scale(), held);
    EXPECT_EQ(plant->get<AutoScalingDirection>(), &g);
    // Starting again continues from the held height; it does not go back to 0.05.
    g.StartScaling();
    field.frames(1);
    EXPECT_GT(scale().y, held.y);
}

TEST_F(GrowthTest, HoldingTheUpArrowScalesWhileStopped) {
    Input input(field.world);
    field.world.addSystem(input);
    // Adding the system keeps the key states running with the frames; providing it lets components
    // find it through the world.
    field.world.provide<Input>(&input);
    auto& g = grow({1, 0.05f, 1}, ScallingDirection::Y_Axis, 0, 0.23f, 0.4f);
    g.StopScaling();
    // First without a key, to show that the growth really is stopped.
    field.frames(3);
    EXPECT_EQ(scale().y, 0.05f);
    input.keyDown("up");
    field.frames(3);
    EXPECT_GT(scale().y, 0.05f);
    // The local Input is destroyed before the fixture's world, so both links must be undone here
    // or the world would keep pointers to a dead object.
    field.world.removeSystem(input);
    field.world.provide<Input>(nullptr);
}

TEST_F(GrowthTest, ScalesAnotherObjectWhenTold) {
    SceneObject& other = field.world.createObject("Other");
    auto& g = grow({1, 1, 1}, ScallingDirection::Y_Axis, 0, 5, 6);
    // Set after the growth has started and still in force from the first frame: 10 frames at 6 per
    // second add exactly one unit to the other object.
    g.objectToScale = &other;
    field.frames(10);
    EXPECT_NEAR(other.transform().localScale().y, 2.f, 1e-4f);
    EXPECT_EQ(scale(), glm::vec3(1));
}

// ---- material fades ----

class FadeTest : public ::testing::Test {
protected:
    FadeTest() {
        patch = &field.world.createObject("Patch");
        renderer = &patch->add<MeshRenderer>();
        renderer->materials = {"soil"};
    }
    // Null once the fade has finished, which is how the tests detect its end.
    AutoMaterialFade* fade() const { return patch->get<AutoMaterialFade>(); }

    FieldWorld field;
    SceneObject* patch = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(FadeTest, FadesAtItsRateInAlphaUnitsPerSecondAndRemovesItself) {
    const struct {
        bool fadeIn;
        float rate;
        // One alpha unit divided by the rate, times 60: at 1.2 this gives 50 frames, at 0.5 it
        // gives 120.
        int frames;  // to reach the cut-off at 60 frames a second
    } cases[] = {{true, 1.0f, 60}, {false, 1.2f, 50}, {true, 2.0f, 30}, {false, 0.5f, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fadeIn ? "in at " : "out at ") + std::to_string(c.rate));
        // The previous pass ended with its component removed, so each pass adds a new one, while
        // the renderer keeps the material the last fade left. FadeNow sets its own starting alpha,
        // so that leftover does not matter.
        patch->add<AutoMaterialFade>().FadeNow(c.fadeIn, c.rate);
        const float start = c.fadeIn ? 0.f : 1.f;
        const float direction = c.fadeIn ? 1.f : -1.f;

        field.frames(c.frames / 2);
        ASSERT_NE(fade(), nullptr);
        EXPECT_NEAR(renderer->drawnMaterial().color.a, start + direction * 0.5f, 0.02f);
        EXPECT_TRUE(fade()->isFading);

        int more = 0;
        // The bound ends the loop if a fade never completes; the frame count below then fails.
        while (fade() && more < 400) {
            field.frames(1);
            ++more;
        }
        EXPECT_NEAR(c.frames / 2 + more, c.frames, 1);
        const Material& drawn = renderer->drawnMaterial();
        // Not clamped: the last step may pass the cut-off by less than one frame's change.
        const float over = (drawn.color.a - (c.fadeIn ? 1.f : 0.f)) * direction;
        // The overshoot is measured in the direction of the fade. Fading out to an alpha of -0.01
        // gives (-0.01 - 0) * -1 = 0.01, so one pair of checks serves both directions.
        EXPECT_GE(over, 0.f);
        EXPECT_LT(over, c.rate * frame + 1e-5f);
        EXPECT_EQ(drawn.color.r, FieldWorld::soilColor.r);
        EXPECT_EQ(drawn.color.g, FieldWorld::soilColor.g);
        EXPECT_EQ(drawn.color.b, FieldWorld::soilColor.b);
        // The fade works on the renderer's own copy of the material. Written to the shared one, it
        // would fade everything else that uses it.
        EXPECT_TRUE(renderer->hasOwnMaterial());
        EXPECT_EQ(renderer->sharedMaterial().color.a, FieldWorld::soilColor.a) << "the field's material stays";

        const float last = drawn.color.a;
        field.frames(10);
        EXPECT_EQ(renderer->drawnMaterial().color.a, last) << "the material keeps its last alpha";
    }
}

TEST_F(FadeTest, CutOffsEndTheFadeEarly) {
    auto& f = patch->add<AutoMaterialFade>();
    f.cutOffMax = 0.5f;
    f.FadeNow(true, 1.0f);
    // Half a unit at 1 per second takes 30 frames; one more allows for rounding in the sum.
    field.frames(31);
    EXPECT_EQ(fade(), nullptr);
    EXPECT_NEAR(renderer->drawnMaterial().color.a, 0.5f, frame);
}

TEST_F(FadeTest, ReEnablingRestartsARunningFadeFromItsStart) {
    auto& f = patch->add<AutoMaterialFade>();
    f.FadeNow(false, 1.0f);
    field.frames(30);
    ASSERT_NEAR(f.alpha, 0.5f, 0.02f);
    f.setEnabled(false);
    // Enabling resets the alpha at once, before any frame runs, and then the fade goes on in its
    // stored direction.
    f.setEnabled(true);
    EXPECT_EQ(f.alpha, 1.f);
    EXPECT_FALSE(f.isCompleted);
    field.frames(1);
    EXPECT_NEAR(renderer->drawnMaterial().color.a, 1.f - frame, 1e-5f);
}

TEST_F(FadeTest, RepeatFormsKeepTheStoredDirectionAndRate) {
    auto& f = patch->add<AutoMaterialFade>();
    f.fadeIn = false;
    f.fadeDuration = 3;
    // Without arguments it takes the direction and rate set above, so the alpha starts at 1 and
    // drops by 3 / 60 = 0.05 in the first frame.
    f.FadeNow();
    EXPECT_EQ(f.alpha, 1.f);
    EXPECT_TRUE(f.isFading);
    field.frames(1);
    EXPECT_NEAR(f.alpha, 1.f - 3 * frame, 1e-5f);
    // Turning the direction restarts the alpha at the other end and leaves the rate of 3 as it
    // was.
    f.FadeNow(true);
    EXPECT_EQ(f.alpha, 0.f);
    EXPECT_FLOAT_EQ(f.fadeDuration, 3.f);
}

TEST_F(FadeTest, NamedMaterialFormsFadeTheSharedMaterial) {
    auto& f = patch->add<AutoMaterialFade>();
    f.FadeNow(std::string("leaf"), false, 2.0f);
    field.frames(10);
    // Ten frames at 2 per second take off a third, leaving about 0.667 on the field's own
    // material.
    EXPECT_NEAR(field.materials.find("leaf")->color.a, 1.f - 20 * frame, 1e-4f);
    EXPECT_FALSE(renderer->hasOwnMaterial());
    // Switching material and rate keeps direction and alpha.
    const float alpha = f.alpha;
    // The explicit std::string matters: a bare literal converts to bool more readily than to a
    // string, and the call would choose the form that takes a direction and a rate.
    f.FadeNow(std::string("sprayed"), 1.0f);
    EXPECT_EQ(f.alpha, alpha);
    EXPECT_FALSE(f.fadeIn);
    field.frames(1);
    EXPECT_NEAR(field.materials.find("sprayed")->color.a, alpha - frame, 1e-5f);
}

TEST_F(FadeTest, FadingStepsUpwardAndStopsAtOneWithoutCompleting) {
    auto& f = patch->add<AutoMaterialFade>();
    field.frames(1);  // a frame time to step by
    f.isFading = true;
    f.fadeIn = false;  // Fading() goes up whatever the stored direction
    f.fadeDuration = 6;
    // The state is set by hand, because FadeNow would put the alpha back to one of its ends. At a
    // rate of 6, a call to Fading adds 0.1.
    f.alpha = 0.5f;
    f.Fading();
    EXPECT_NEAR(f.alpha, 0.6f, 1e-5f);
    EXPECT_TRUE(f.isFading);
    f.alpha = 0.95f;
    // From 0.95 the step goes to 1.05. That ends the fading, and the value is written to the
    // material unclamped.
    f.Fading();
    EXPECT_FALSE(f.isFading);
    EXPECT_FALSE(f.isCompleted);
    EXPECT_NEAR(renderer->drawnMaterial().color.a, 1.05f, 1e-5f);
    field.frames(5);
    EXPECT_EQ(fade(), &f) << "without the completion test it stays";
}

TEST_F(FadeTest, AnObjectWithoutARendererStillEndsItsFade) {
    SceneObject& bare = field.world.createObject("Bare");
    bare.add<AutoMaterialFade>().FadeNow(true, 2.0f);
    // 30 frames are needed at 2 per second, and two are spare. The end depends on the alpha count
    // and not on there being a material to change.
    field.frames(32);
    EXPECT_EQ(bare.get<AutoMaterialFade>(), nullptr);
}

// ---- the furrow trail ----

class TrailTest : public ::testing::Test {
protected:
    TrailTest() {
        tool = &field.world.createObject("Plough");
        filter = &tool->add<MeshFilter>();
        trail = &tool->add<AutoMeshTrail>();
        trail->trailWidth = 2;
        trail->trailLength = 10;
        field.frames(1);  // its first frame takes the mesh
    }
    // Dereferences the filter's mesh, so it may be called only once the filter has one.
    const Mesh& mesh() const { return *filter->mesh(); }

    FieldWorld field;
    SceneObject* tool = nullptr;
    MeshFilter* filter = nullptr;
    AutoMeshTrail* trail = nullptr;
};

TEST_F(TrailTest, KeepsAtMostTrailLengthSegmentsAndRetractsPairByPair) {
    trail->generate = true;
    // Far more steps than fit. Ten segments lie between 11 pairs, so the limit is 22 vertices, and
    // the check in the loop holds it at every step, not just at the end.
    for (int i = 0; i < 30; ++i) {
        field.steps(1);
        ASSERT_LE(trail->vertices.size(), 22u);
    }
    EXPECT_EQ(trail->vertices.size(), 22u);
    ASSERT_TRUE(filter->hasCustomMesh());
    EXPECT_EQ(mesh().vertexCount(), 22u);
    // Two triangles for each of the 10 segments.
    EXPECT_EQ(mesh().triangleCount(), 20u);

    trail->generate = false;
    for (int expected = 20; expected >= 0; expected -= 2) {
        field.steps(1);
        ASSERT_EQ(static_cast<int>(trail->vertices.size()), expected);
        // A lone pair spans no area, so the mesh is already empty at 2 vertices although the trail
        // still holds them.
        EXPECT_EQ(mesh().empty(), expected < 4) << expected;
    }
    // Further steps with nothing left must do no harm, such as removing a pair that is not there.
    field.steps(3);
    EXPECT_TRUE(trail->vertices.empty());
    EXPECT_TRUE(mesh().empty());
}

TEST_F(TrailTest, OlderEdgesStayWhereTheyWereLaidWhileTheToolMoves) {
    trail->generate = true;
    for (int i = 0; i < 5; ++i) {
        // Moved before the step, so the pair is laid at the new place: the five pairs lie at z = 0
        // to 4.
        tool->transform().setPosition({0, 0, static_cast<float>(i)});
        field.steps(1);
    }
    // Newest first, at the tool (z = 4), then one pair per metre behind it.
    ASSERT_EQ(trail->verticesWorld.size(), 10u);
    for (std::size_t pair = 0; pair < 5; ++pair) {
        const float z = 4.f - static_cast<float>(pair);
        // In each pair the left edge comes first, half the trail width of 2 away from the middle.
        EXPECT_NEAR(glm::distance(trail->verticesWorld[2 * pair], glm::vec3(-1, 0, z)), 0, 1e-5f) << pair;
        EXPECT_NEAR(glm::distance(trail->verticesWorld[2 * pair + 1], glm::vec3(1, 0, z)), 0, 1e-5f) << pair;
    }
    // The mesh is in the tool's space: the oldest pair lies 4 behind it.
    EXPECT_NEAR(mesh().vertices()[8].z, -4.f, 1e-5f);
    // These two are in the tool's own space, so its move to z = 4 does not show. They hold the
    // right edge first, the reverse of the order within a pair.
    EXPECT_EQ(trail->vertex0, glm::vec3(1, 0, 0));
    EXPECT_EQ(trail->vertex1, glm::vec3(-1, 0, 0));
}

TEST_F(TrailTest, StripTextureCoordinatesAndTriangles) {
    trail->generate = true;
    field.steps(1);
    EXPECT_TRUE(mesh().empty()) << "one pair draws nothing";
    field.steps(2);
    ASSERT_EQ(trail->vertices.size(), 6u);
    // The first coordinate runs along the trail from 0 at the newest pair to 1 at the oldest, so
    // three pairs give 0, 0.5 and 1. The second tells left from right.
    const std::vector<glm::vec2> uvs = {{0, 0}, {0, 1}, {0.5f, 0}, {0.5f, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(trail->uvs, uvs);
    // Vertices 0 to 3 form the first segment and 2 to 5 the second; they share the middle pair,
    // which is why 6 vertices suffice for 4 triangles.
    const std::vector<int> triangles = {0, 2, 1, 1, 3, 2, 2, 3, 4, 3, 5, 4};
    EXPECT_EQ(trail->triangles, triangles);
    EXPECT_EQ(mesh().indices(), std::vector<std::uint32_t>(triangles.begin(), triangles.end()));
    EXPECT_EQ(mesh().uvs(), uvs);
}

TEST_F(TrailTest, SetMeshRedirectsTheWrites) {
    auto other = std::make_shared<Mesh>("other");
    // The trail has already taken the filter's mesh in the fixture's first frame, so this replaces
    // a target in use.
    trail->SetMesh(other);
    trail->generate = true;
    field.steps(3);
    EXPECT_EQ(other->vertexCount(), 6u);
    // The filter's mesh gets nothing more, so three steps leave it as empty as it was.
    EXPECT_TRUE(mesh().empty());
}

}  // namespace
}  // namespace furrow::testing
