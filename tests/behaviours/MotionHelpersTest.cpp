// The movers, turners and look-at helpers, the orbit-and-follow camera helper and the drag
// helpers: their rates, clocks, timed ends, and that no scene value puts NaN in a transform.
#include "../level/hud/HudFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/PointerHandler.h"
#include "game/behaviours/AutoMove.h"
#include "game/behaviours/AutoRotate.h"
#include "game/behaviours/AutoRotate_LootAt.h"
#include "game/behaviours/CamRotate.h"
#include "game/behaviours/Drage_RotateObj.h"
#include "game/behaviours/InputDetectDrag.h"
#include "game/behaviours/LookatCamsera.h"
#include "game/behaviours/LookatTarget.h"
#include "game/behaviours/LookatTargetHelper.h"

#include <cmath>

namespace furrow::hudtest {
namespace {

// Infinities are rejected along with NaN. The overload for rotations tests w by itself and passes
// x, y and z through this one.
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(glm::quat q) { return std::isfinite(q.w) && finite(glm::vec3(q.x, q.y, q.z)); }
// How far (degrees) forward is from pointing at `target`.
float aimError(const Transform& t, glm::vec3 target) {
    // The target must not lie at the object's own position: normalizing a zero vector gives NaN,
    // and the comparison with the angle would then fail.
    const glm::vec3 want = glm::normalize(target - t.position());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN. The clamp turns such a case into an angle of 0.
    return glm::degrees(std::acos(std::clamp(glm::dot(t.forward(), want), -1.f, 1.f)));
}

using MotionTest = HudTest;

TEST_F(MotionTest, AutoMoveRunsOnItsClockAndEndsAsSet) {
    struct Case {
        const char* name;
        bool ignoreTimescale, disableAfter, setActiveAfter, placeStart, paused;
        float zAfter2s;  // moving 1 unit a second along z, with a 1.5 s timed end
        bool enabledAfter, activeAfter;
    };
    // The timed end comes at 1.5 s of a 2 s run. Disabling or hiding stops the marker at 1.5,
    // while going back to the start leaves it running, so it covers another 0.5. A pause holds z
    // at 0 unless the mover ignores the time scale, and then its timed end runs on the real clock
    // too.
    const Case cases[] = {
        {"plain", false, false, false, false, false, 2, true, true},
        {"paused", false, false, false, false, true, 0, true, true},
        {"paused, real time", true, false, false, false, true, 2, true, true},
        {"disable after", false, true, false, false, false, 1.5f, false, true},
        {"hide after", false, false, true, false, false, 1.5f, true, false},
        {"back to start", false, false, false, true, false, 0.5f, true, true},
        {"paused, real time, back to start", true, false, false, true, true, 0.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = object("Marker");
        auto& move = o.add<AutoMove>();
        move.moveUnitsPerSecond.value = {0, 0, 1};
        move.ignoreTimescale = c.ignoreTimescale;
        move.disableAfter = c.disableAfter;
        move.setActiveAfter = c.setActiveAfter;
        move.placeStartOnDisbale = c.placeStart;
        move.disableDelay = 1.5f;
        if (c.paused) pause();
        seconds(2);
        // One frame moves the marker by about 0.017, so the tolerance is worth three frames.
        EXPECT_NEAR(o.transform().position().z, c.zAfter2s, 0.05f);
        // The two ways of ending are kept apart: disabling clears the component's own flag and
        // leaves the object active, while hiding does the reverse.
        EXPECT_EQ(move.enabled(), c.enabledAfter);
        EXPECT_EQ(o.activeSelf(), c.activeAfter);
        clearScene();
    }
}

TEST_F(MotionTest, AutoMoveInOwnAxesFollowsTheObjectsHeading) {
    SceneObject& o = object("Turned");
    o.transform().setEulerAngles({0, 90, 0});
    auto& move = o.add<AutoMove>();
    // With 1 as the second member the speed is taken along the object's own axes. The object is
    // turned 90 degrees about y, so its own z points along the world's x, and 2 units a second end
    // at x = 2.
    move.moveUnitsPerSecond = {{0, 0, 2}, 1};
    seconds(1);
    EXPECT_NEAR(o.transform().position().x, 2, 0.05f);
    EXPECT_NEAR(o.transform().position().z, 0, 0.05f);
}

TEST_F(MotionTest, AutoRotateStartsFromZeroAndTurnsAtItsRate) {
    SceneObject& o = object("Pickup");
    // These angles have to be discarded when the rotation starts. If they were kept, the result
    // could not match a plain quarter turn about y.
    o.transform().setLocalEulerAngles({30, 40, 50});
    o.add<AutoRotate>().rotateDegreesPerSecond.value = {0, 90, 0};
    seconds(1);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    // A quaternion and its negative stand for the same rotation, hence the absolute value. A
    // result of 1 means equal, and the tolerance of 1e-3 allows about 5 degrees of difference.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), quarterTurn)), 1, 1e-3f);
}

TEST_F(MotionTest, OrbitKeepsItsDistanceAndAZeroAxisStandsStill) {
    SceneObject& centre = object("Centre");
    centre.transform().setPosition({5, 0, 5});
    // The second axis has no length. Normalizing it would give NaN, which would spread into the
    // position and the rotation, so the orbit must leave the object exactly where it was.
    for (glm::vec3 axis : {glm::vec3(0, 90, 0), glm::vec3(0)}) {
        SceneObject& o = object("Orbiter");
        o.transform().setPosition({8, 0, 5});
        auto& orbit = o.add<AutoRotate_LootAt>();
        orbit.lookAtObject = true;
        orbit.lookObject = &centre;
        orbit.rotateDegreesPerSecond.value = axis;
        seconds(1);
        const glm::vec3 p = o.transform().position();
        ASSERT_TRUE(finite(p) && finite(o.transform().rotation()));
        // The orbiter starts at x = 8 with the centre at x = 5, so its radius is 3. After a
        // quarter turn it stands at z = 5 - 3 = 2.
        EXPECT_NEAR(glm::distance(p, glm::vec3(5, 0, 5)), 3, 0.01f);
        if (axis.y > 0) {
            EXPECT_NEAR(p.z, 2, 0.1f) << "a quarter turn about +y takes +x to -z";
        }
        else EXPECT_EQ(p, glm::vec3(8, 0, 5));
        world.destroy(o);
        frames(1);
    }
}

TEST_F(MotionTest, LookAtTurnsToTheTargetAndKeepsItsDirectionOnTopOfIt) {
    SceneObject& target = object("Target");
    target.transform().setPosition({10, 0, 0});
    SceneObject& o = object("Label");
    auto& look = o.add<LookatTarget>();
    look.targetToLookAt = &target;
    look.offset = {0, 2, 0};
    frames(1);
    // The aim point is the target's position plus the offset, which gives (10, 2, 0) here.
    EXPECT_LT(aimError(o.transform(), {10, 2, 0}), 0.5f);
    const glm::quat before = o.transform().rotation();
    // Both places are degenerate for a look-at. On the aim point the direction has no length; at
    // (10, 20, 0) it points straight down, parallel to the up axis, so the cross product for the
    // sideways axis vanishes. Either could put NaN in the rotation.
    for (glm::vec3 onTop : {glm::vec3(10, 2, 0), glm::vec3(10, 20, 0)}) {
        o.transform().setPosition(onTop);  // on the aim point, then straight below it
        frames(1);
        ASSERT_TRUE(finite(o.transform().rotation()));
    }
    o.transform().setPosition({10, 2, 0});
    frames(1);
    EXPECT_LT(glm::abs(glm::dot(o.transform().rotation(), before)) - 1, 1e-4f);
}

TEST_F(MotionTest, LookatCamseraFindsTheMainCameraAgainWhenItsCameraGoes) {
    SceneObject& first = object("FirstCamera");
    first.transform().setPosition({0, 0, 10});
    first.add<Camera>();
    SceneObject& label = object("Label");
    auto& look = label.add<LookatCamsera>();
    frames(1);
    EXPECT_LT(aimError(label.transform(), {0, 0, 10}), 0.5f);
    // The camera is switched off, not destroyed, so a reference to it would still be valid. The
    // label must give it up all the same and look for the main camera again.
    first.setActive(false);
    SceneObject& second = object("SecondCamera");
    // Seen from the label, this camera lies 90 degrees away from the first, so a label still
    // facing the old one misses the half-degree limit by far.
    second.transform().setPosition({10, 0, 0});
    second.add<Camera>();
    frames(2);  // one frame to take the new camera, one to turn
    EXPECT_EQ(look.camera.get(), second.get<Camera>());
    EXPECT_LT(aimError(label.transform(), {10, 0, 0}), 0.5f);
}

TEST_F(MotionTest, LookatTargetHelperHandsItsTargetOverAndGoes) {
    SceneObject& looker = object("Sign");
    auto& look = looker.add<LookatTarget>();
    SceneObject& helperObject = object("Tractor");
    auto& helper = helperObject.add<LookatTargetHelper>();
    helper.offset = {0, 1, 0};
    helper.destroyAfterCall = true;
    const Ref<LookatTargetHelper> alive = &helper;
    frames(2);
    // Nothing in the set-up links the two objects. The helper finds the looker in the scene by
    // itself, then gives it its own object as the target together with its offset.
    EXPECT_EQ(look.targetToLookAt.get(), &helperObject);
    EXPECT_EQ(look.offset, glm::vec3(0, 1, 0));
    // The helper removes itself once the target is handed over, and what it wrote to the looker
    // stays.
    EXPECT_FALSE(alive);
}

TEST_F(MotionTest, CamRotateFollowsAgainOnceTheTargetIsFartherThanMaxDistance) {
    SceneObject& target = object("Tractor");
    SceneObject& o = object("Follower");
    o.transform().setPosition({0, 0, -10});
    auto& follow = o.add<CamRotate>();
    follow.MoveObject = true;
    follow.followSpeed = 20;
    // With the target at z = 0 this brings the follower to rest at z = -4, and with the target at
    // z = 6 it rests at z = 2.
    follow.Offset = {0, 0, 4};
    follow.RotateAroundObject = &target;
    seconds(1);
    // Once the point is reached the follower rests until the gap grows past the maximum distance,
    // so small moves of the target do not restart it. The steps below show that a gap of 4 is
    // still within that distance and a gap of 6 is beyond it.
    EXPECT_TRUE(follow.isReached);
    // The narrow tolerance asks for arrival on the point itself. Easing that merely came close to
    // it would fail.
    EXPECT_NEAR(o.transform().position().z, -4, 1e-4f);
    target.transform().setPosition({0, 0, 4});  // 4 away from the point: still resting
    frames(1);
    EXPECT_TRUE(follow.isReached);
    EXPECT_NEAR(o.transform().position().z, -4, 1e-4f);
    target.transform().setPosition({0, 0, 6});  // 6 away: following resumes
    frames(1);
    EXPECT_FALSE(follow.isReached);
    seconds(1);
    EXPECT_TRUE(follow.isReached);
    EXPECT_NEAR(o.transform().position().z, 2, 1e-4f);
}

TEST_F(MotionTest, DragTurnsByDirectionAndEasesBack) {
    struct Case {
        DirectionType direction;
        DragType drag;
        float divider;
        bool turnsWhileDragging;
    };
    const Case cases[] = {
        {DirectionType::Up, DragType::LeftRight, 5, true},
        {DirectionType::All, DragType::LeftRight, 5, false},  // up + down + left + right is no direction
        {DirectionType::Up, DragType::None, 5, false},
        {DirectionType::Up, DragType::LeftRight, 0, true},  // a divider of 0 settles at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << static_cast<int>(c.direction) << " divider " << c.divider);
        SceneObject& showroom = object("Turntable");
        SceneObject& area = object("DragArea");
        auto& drag = area.add<Drage_RotateObj>();
        drag.objectToRotate = &showroom;
        drag.directionType = c.direction;
        drag.dragType = c.drag;
        drag.rotaTionDivider = c.divider;
        // Lets the component run once before the drag begins.
        frames(1);
        PointerEvent e;
        e.delta = {12, 0};
        // The drag begins with a movement of 12 to the right and no further event is sent. The
        // turntable has to keep turning from this one delta for as long as the drag is held.
        drag.onDragBegan(e);
        seconds(0.5f);
        // Compares the rotation with the identity, whose w comes first in this constructor. The
        // result is 0 for an unturned object and grows with the angle.
        const float turned = 1 - std::abs(glm::dot(showroom.transform().rotation(), glm::quat(1, 0, 0, 0)));
        EXPECT_EQ(turned > 1e-4f, c.turnsWhileDragging);
        drag.onDragEnded(e);
        // After the release the turntable eases back to where it began, and a divider of 5 is
        // given 20 s for that. With a divider of 0 about three frames must be enough, and the
        // division must not leave NaN behind.
        seconds(c.divider > 0 ? 20.f : 0.05f);
        EXPECT_NEAR(std::abs(glm::dot(showroom.transform().rotation(), glm::quat(1, 0, 0, 0))), 1, 1e-4f);
        ASSERT_TRUE(finite(showroom.transform().rotation()));
        clearScene();
    }
}

TEST_F(MotionTest, DragFlagIsSetByMovingAndClearedByANewDrag) {
    auto& flag = object("LevelList").add<InputDetectDrag>();
    const PointerEvent e;
    flag.onDragBegan(e);
    // Pressing alone is not yet a drag; the flag waits for the first movement.
    EXPECT_FALSE(flag.isDragging);
    flag.onDragged(e);
    EXPECT_TRUE(flag.isDragging);
    flag.onDragEnded(e);
    // The flag outlives the end of the drag, so code that runs on release can still tell a drag
    // from a tap. The next beginning clears it.
    EXPECT_TRUE(flag.isDragging);
    flag.onDragBegan(e);
    EXPECT_FALSE(flag.isDragging);
}

}  // namespace
}  // namespace furrow::hudtest
