// Which collider pairs talk, when their messages come, and where they go.
#include "PhysicsTestKit.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// `None` means that no RigidBody is added at all, while the other two add one and differ only in
// its `isKinematic` flag.
enum class BodyKind { None, Kinematic, Dynamic };

struct PairCase {
    const char* name;
    bool aTrigger;
    BodyKind aBody;
    bool bTrigger;
    BodyKind bBody;
    const char* expected;  // what A's probe hears first, or "" for nothing
};

class PairingTest : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairingTest, OverlappingPairTalksOnlyWhenTheRuleSaysSo) {
    const PairCase& c = GetParam();
    // Body, collider and probe all go on the same object, so here the collider's object and the
    // body's object are one. The probe's label is the object's name, which is why a line reads the
    // same way from both ends, as in "A:entered:B" and "B:entered:A".
    auto place = [&](const char* name, glm::vec3 at, bool trigger, BodyKind kind) -> SceneObject& {
        SceneObject& o = object(name, at);
        if (kind != BodyKind::None) body(o, kind == BodyKind::Kinematic);
        box(o, glm::vec3(1), trigger);
        probe(o, name);
        return o;
    };
    place("A", glm::vec3(0), c.aTrigger, c.aBody);
    // Boxes 1 m wide with origins 0.5 m apart overlap by half a metre in every case. Silence can
    // therefore come only from the pairing rule, never from the distance.
    place("B", glm::vec3(0.5f, 0, 0), c.bTrigger, c.bBody);
    // The second step would show a repeated message: the count of 1 for B below fails if the first
    // message is sent again while the pair still overlaps.
    steps(2);
    const Lines lines = take();
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(lines.empty()) << c.name << ": " << (lines.empty() ? "" : lines.front());
    } else {
        // This has to be an ASSERT, because `front()` on an empty vector is undefined.
        ASSERT_FALSE(lines.empty()) << c.name;
        // A's line must come first of all. B's line is only counted, so it may stand anywhere
        // after it, for instance before or after a "staying" line of the second step.
        EXPECT_EQ(lines.front(), std::string("A:") + c.expected + ":B") << c.name;
        EXPECT_EQ(count(lines, std::string("B:") + c.expected + ":A"), 1) << c.name << ": both sides hear it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PairingTest,
    ::testing::Values(
        PairCase{"trigger zone and kinematic body", true, BodyKind::None, false, BodyKind::Kinematic, "entered"},
        PairCase{"trigger zone and dynamic body", true, BodyKind::None, false, BodyKind::Dynamic, "entered"},
        PairCase{"trigger on a body and a bodiless trigger", true, BodyKind::Kinematic, true, BodyKind::None, "entered"},
        PairCase{"trigger and solid, neither with a body", true, BodyKind::None, false, BodyKind::None, ""},
        PairCase{"two triggers without bodies", true, BodyKind::None, true, BodyKind::None, ""},
        PairCase{"solid dynamic body against a wall", false, BodyKind::Dynamic, false, BodyKind::None, "collided"},
        PairCase{"two solid dynamic bodies", false, BodyKind::Dynamic, false, BodyKind::Dynamic, "collided"},
        PairCase{"solid kinematic body against a wall", false, BodyKind::Kinematic, false, BodyKind::None, ""},
        PairCase{"two solid kinematic bodies", false, BodyKind::Kinematic, false, BodyKind::Kinematic, ""},
        PairCase{"two solid colliders without bodies", false, BodyKind::None, false, BodyKind::None, ""}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in the names of parameterised
        // tests, and they must differ. "two triggers without bodies" becomes
        // "two_triggers_without_bodies"; a comma followed by a space gives two underscores.
        std::string n = info.param.name;
        // `std::isalnum` is undefined for negative values, which a plain `char` can hold, hence
        // the cast.
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

using ContactTest = PhysicsFixture;

// The tool has no body of its own, so its collider counts as part of the vehicle's body above it
// in the hierarchy. A trigger overlapping a solid box on a dynamic body would otherwise be a
// talking pair, as the table above shows.
TEST_F(ContactTest, CollidersOfOneBodyNeverPair) {
    SceneObject& vehicle = object("Vehicle");
    body(vehicle, false);
    box(vehicle, glm::vec3(2));
    SceneObject& tool = object("Tool", glm::vec3(0.5f, 0, 0), &vehicle);
    box(tool, glm::vec3(1), true);
    probe(vehicle, "vehicle");
    probe(tool, "tool");
    steps(3);
    EXPECT_TRUE(take().empty());
    // The pair is not even held as a contact, which is more than its being held without messages.
    EXPECT_EQ(physics.contactCount(), 0u);
}

TEST_F(ContactTest, EnteredOnceThenStayingEveryStepThenLeftOnce) {
    SceneObject& zone = object("Zone");
    box(zone, glm::vec3(2), true);
    probe(zone, "zone");
    SceneObject& cart = object("Cart", glm::vec3(0.5f, 0, 0));
    body(cart, true);
    box(cart);

    // 0.1 s of game time at 60 frames a second is five physics steps.
    for (int i = 0; i < 6; ++i) world.runFrame(1.f / 60);
    Lines lines = take();
    EXPECT_EQ(count(lines, "zone:entered:Cart"), 1);
    // Five steps make one "entered" and four "staying": the step that enters a contact does not
    // also report it as staying.
    EXPECT_EQ(count(lines, "zone:staying:Cart"), 4);
    EXPECT_EQ(lines.front(), "zone:entered:Cart");

    // The cart now spans x 4.5 to 5.5 and the zone ends at 1. Comparing the whole journal below
    // also proves that the step that ends a contact sends no "staying".
    cart.transform().setPosition(glm::vec3(5, 0, 0));
    steps(1);
    EXPECT_EQ(take(), Lines{"zone:left:Cart"});
    steps(3);
    EXPECT_TRUE(take().empty());
}

// The vehicle has a body but no collider, and the tool has a collider but no body, so a message
// for the tool's collider has two different objects to reach.
TEST_F(ContactTest, MessagesReachTheColliderObjectAndTheBodyObject) {
    SceneObject& vehicle = object("Vehicle");
    body(vehicle, true);
    probe(vehicle, "vehicle");
    SceneObject& tool = object("Tool", glm::vec3(0), &vehicle);
    box(tool, glm::vec3(1), true);
    probe(tool, "tool");
    // This probe shares the journal, so a "sleeping:" line would break the exact comparison below
    // if disabled components were called.
    probe(tool, "sleeping").setEnabled(false);
    SceneObject& patch = object("Patch", glm::vec3(0.2f, 0, 0));
    patch.setTag("seeding");
    box(patch, glm::vec3(0.5f), true);
    probe(patch, "patch");
    steps(1);
    const Lines lines = take();
    // The order is part of the rule: the collider's own object, then the object of its body, then
    // the other side. The patch is told of "Tool", the object that carries the collider, and not
    // of "Vehicle", which carries the body.
    EXPECT_EQ(lines, (Lines{"tool:entered:Patch", "vehicle:entered:Patch", "patch:entered:Tool"}));
}

TEST_F(ContactTest, SolidBodyIsStoppedByAWallAndCollidesOnce) {
    SceneObject& wall = object("Wall", glm::vec3(0, 0, 10));
    box(wall, glm::vec3(10, 2, 1));
    SceneObject& cart = object("Cart");
    RigidBody& rb = body(cart, false);
    box(cart, glm::vec3(1));
    // The cab's box is raised but flush with the cart's in z, so both meet the wall in the same
    // step and the body has two contacts to be pushed out of.
    box(object("Cab", glm::vec3(0, 0.2f, 0), &cart), glm::vec3(1));  // a second collider of the body
    probe(cart, "cart");
    rb.velocity = glm::vec3(0, 0, 5);
    for (int i = 0; i < 150; ++i) {
        // The contact takes the speed away in each step, as the check on `velocity.z` shows, so it
        // must be set again to keep the cart pressing.
        rb.velocity.z = 5;  // keeps pushing, like a driver on the gas
        steps(1);
        // The cart has 9 m to go at 5 m/s, which is 1.8 s or about 90 steps of 0.02 s. From step
        // 101 on it must be at rest.
        if (i > 100) {
            // The wall's near face is at z = 10 - 0.5 = 9.5 and the cart reaches 0.5 ahead of its
            // centre, which gives 9.0. A step at 5 m/s goes about 0.1 m into the wall; adding up
            // the corrections of both colliders would leave the cart near 8.9.
            ASSERT_NEAR(cart.transform().position().z, 9.0f, 2e-3f) << "front face stays at the wall, pushed out once";
            ASSERT_NEAR(rb.velocity.z, 0, 1e-4f);
        }
    }
    // One line is for the cart's own box and one for the cab's, both heard by the probe on the
    // body's object. The cart presses on for some fifty steps, so a contact that was lost and
    // found again would add more lines.
    EXPECT_EQ(take(), (Lines{"cart:collided:Wall", "cart:collided:Wall"})) << "one contact per collider, held by the slop";
}

TEST_F(ContactTest, DisabledColliderIsLeftAtOnceAndEnabledAgainIsEnteredAgain) {
    SceneObject& zone = object("Zone");
    BoxCollider& zoneBox = box(zone, glm::vec3(2), true);
    probe(zone, "zone");
    SceneObject& cart = object("Cart");
    body(cart, true);
    box(cart);
    probe(cart, "cart");
    steps(2);
    // Thrown away so that the next `take` holds only what `setEnabled` itself causes.
    take();

    zoneBox.setEnabled(false);
    // No step runs between the switch and this check, so the messages must be sent from within the
    // `setEnabled` call.
    EXPECT_EQ(take(), (Lines{"zone:left:Cart", "cart:left:Zone"})) << "left right away, both sides";
    steps(3);
    EXPECT_TRUE(take().empty()) << "a disabled collider makes no more messages";

    zoneBox.setEnabled(true);
    steps(1);
    EXPECT_EQ(take(), (Lines{"zone:entered:Cart", "cart:entered:Zone"}));
}

TEST_F(ContactTest, DeactivatedOrDestroyedSideEndsTheContact) {
    SceneObject& zone = object("Zone");
    box(zone, glm::vec3(4), true);
    probe(zone, "zone");
    SceneObject& cart = object("Cart");
    body(cart, true);
    box(cart);
    // The zone spans x -2 to 2, so the cart at 0 and the wagon at 1 both stand well inside it and
    // each has its own contact to lose.
    SceneObject& wagon = object("Wagon", glm::vec3(1, 0, 0));
    body(wagon, true);
    box(wagon);
    steps(2);
    take();

    cart.setActive(false);
    EXPECT_EQ(take(), Lines{"zone:left:Cart"});
    // The probe reads the other object's name while it is being told, so "left" has to go out
    // while the wagon can still be read.
    world.destroy(wagon);
    EXPECT_EQ(take(), Lines{"zone:left:Wagon"});
    steps(2);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(physics.contactCount(), 0u);
}

TEST_F(ContactTest, ColliderDisabledByAMessageHandlerIsLeftRightAfterThatMessage) {
    // A seeder that switches off each patch it counts, as the field tools do.
    SceneObject& tool = object("Tool");
    body(tool, true);
    box(tool, glm::vec3(2), true);
    ContactProbe& seeder = probe(tool, "tool");
    // This changes the set of contacts while messages are still being delivered. The probe writes
    // its own line before it calls the handler, so "entered" stands ahead of the "left" that the
    // switch causes.
    seeder.onEntered = [](ContactProbe&, Collider& other) { other.setEnabled(false); };
    for (int i = 0; i < 2; ++i) {
        SceneObject& patch = object("Patch" + std::to_string(i), glm::vec3(0.5f * i, 0, 0));
        box(patch, glm::vec3(0.5f), true);
    }
    steps(1);
    // Both patches are met in the same step, yet Patch0 is left before Patch1 is entered. The end
    // of a contact is told at once, and not saved up until the step's other messages are out.
    EXPECT_EQ(take(), (Lines{"tool:entered:Patch0", "tool:left:Patch0", "tool:entered:Patch1", "tool:left:Patch1"}));
    steps(3);
    EXPECT_TRUE(take().empty()) << "each patch counted once";
}

TEST_F(ContactTest, PatchDisabledBeforeItsEnteredMessageIsNeverAnnounced) {
    SceneObject& tool = object("Tool");
    body(tool, true);
    box(tool, glm::vec3(2), true);
    ContactProbe& p = probe(tool, "tool");
    SceneObject& first = object("First");
    box(first, glm::vec3(0.5f), true);
    SceneObject& second = object("Second", glm::vec3(0.5f, 0, 0));
    BoxCollider& secondBox = box(second, glm::vec3(0.5f), true);
    // This relies on the first box being announced before the second, in the order they were made.
    // The second pair overlaps in the same step, but its collider is off by the time its turn
    // comes.
    p.onEntered = [&](ContactProbe&, Collider&) { secondBox.setEnabled(false); };
    steps(1);
    EXPECT_EQ(take(), Lines{"tool:entered:First"}) << "no entered and no left for the second one";
}

TEST_F(ContactTest, RestingPairKeepsStayingAndAMovedStaticColliderIsFound) {
    SceneObject& cart = object("Cart");
    body(cart, true);
    box(cart);
    probe(cart, "cart");
    SceneObject& zone = object("Zone", glm::vec3(0.5f, 0, 0));
    box(zone, glm::vec3(1), true);
    SceneObject& gate = object("Gate", glm::vec3(20, 0, 0));
    box(gate, glm::vec3(1), true);
    steps(1);
    EXPECT_EQ(take(), Lines{"cart:entered:Zone"});
    steps(10);
    EXPECT_EQ(count(take(), "cart:staying:Zone"), 10) << "neither moves, the contact lasts";
    // The figures are those of the last step alone. A cart with a body that stands still does not
    // count as moving, and its contact goes on without the shapes being tested again.
    EXPECT_EQ(physics.lastStep().movingColliders, 0);
    EXPECT_EQ(physics.lastStep().narrowTests, 0);

    gate.transform().setPosition(glm::vec3(0, 0, 0.5f));  // a static collider moved by a script
    steps(1);
    const Lines lines = take();
    // The gate now spans z 0 to 1 against the cart's -0.5 to 0.5. The contact with the zone has to
    // carry on undisturbed in the same step.
    EXPECT_EQ(count(lines, "cart:entered:Gate"), 1);
    EXPECT_EQ(count(lines, "cart:staying:Zone"), 1);
}

TEST_F(ContactTest, BroadPhaseTestsOnlyAroundTheMovingColliders) {
    // A field of small static triggers and one tool crossing it.
    for (int x = 0; x < 40; ++x)
        for (int z = 0; z < 40; ++z) {
            SceneObject& o = object("Crop", glm::vec3(x, 0, z));
            box(o, glm::vec3(0.4f), true);
        }
    SceneObject& tool = object("Tool", glm::vec3(10, 0, -2));
    RigidBody& rb = body(tool, false);
    // The neighbouring columns stay clear by 0.2 m: the crops at x = 9 end at 9.2 and those at x =
    // 11 begin at 10.8.
    box(tool, glm::vec3(1.2f, 1, 0.5f), true);
    probe(tool, "tool");
    steps(1);  // the first step places every new collider
    take();
    // At 10 m/s, 100 steps of 0.02 s cover 20 m. The tool ends at z 17.75 to 18.25, over row 18
    // (17.8 to 18.2) and short of row 19, which begins at 18.8.
    rb.velocity = glm::vec3(0, 0, 10);
    int entered = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        EXPECT_EQ(physics.lastStep().movingColliders, 1);
        EXPECT_LE(physics.lastStep().candidatePairs, 32) << "only what shares the tool's few cells, not 1,600";
        // `rfind` with position 0 can match only at the start of the line, and the comparison adds
        // 1 or 0. The crops all share one name, so the lines are counted and not told apart.
        for (const auto& line : take()) entered += line.rfind("tool:entered:", 0) == 0;
    }
    // The tool (x 9.4..10.6) sweeps the column x = 10 from z = -2 to z = 18: rows 0 to 18.
    EXPECT_EQ(entered, 19);
}

TEST_F(ContactTest, CellsEmptiedAndMadeAgainKeepFindingWhatStandsInThem) {
    // A row of posts 3 m apart (own cells), a tool driving there and back over them and over
    // empty ground past both ends (cells made and emptied every few steps), while some posts are
    // switched off and on again between passes (their cells emptied, their lists given to others).
    std::vector<SceneObject*> posts;
    for (int i = 0; i < 12; ++i) {
        SceneObject& post = object("Post" + std::to_string(i), glm::vec3(3.f * static_cast<float>(i), 0, 0));
        box(post, glm::vec3(0.5f), true);
        posts.push_back(&post);
    }
    SceneObject& tool = object("Tool", glm::vec3(-10, 0, 0));
    RigidBody& rb = body(tool, false);
    box(tool, glm::vec3(1, 1, 1), true);
    probe(tool, "tool");
    steps(1);
    take();
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass switches off a different third of the posts: 0, 3, 6, 9 in pass 0, then 2, 5,
        // 8, 11, then 1, 4, 7, 10. The tool stands beyond the row at this moment, so the switching
        // itself sends no "left".
        for (int i = 0; i < 12; ++i) posts[static_cast<std::size_t>(i)]->setActive((i + pass) % 3 != 0);
        // A step moves the tool 0.4 m, while tool and post overlap over 1.5 m of travel, so no
        // post can be jumped over.
        rb.velocity = glm::vec3(pass % 2 == 0 ? 20.f : -20.f, 0, 0);
        const float goal = pass % 2 == 0 ? 45.f : -10.f;
        // 55 m at 0.4 m a step take about 138 steps; `guard` only ends the loop if the tool should
        // stop moving.
        for (int guard = 0; guard < 1000 && (pass % 2 == 0 ? tool.transform().position().x < goal
                                                            : tool.transform().position().x > goal);
             ++guard)
            steps(1);
        const Lines lines = take();
        for (int i = 0; i < 12; ++i) {
            const bool on = (i + pass) % 3 != 0;
            const std::string name = "Post" + std::to_string(i);
            EXPECT_EQ(count(lines, "tool:entered:" + name), on ? 1 : 0) << "pass " << pass << ", " << name;
            EXPECT_EQ(count(lines, "tool:left:" + name), on ? 1 : 0) << "pass " << pass << ", " << name;
        }
    }
    EXPECT_EQ(physics.contactCount(), 0u);
}

}  // namespace

namespace {

TEST_F(ContactTest, ColliderMovedUnseenIsFoundAtOnceNearMovingOnesAndWithinTheSweepElsewhere) {
    // The fixture has already installed its own system, which must go first so that only
    // `sweeping` serves this world.
    physics.uninstall();
    PhysicsSystem::Settings settings;
    settings.restingSweepSteps = 20;
    PhysicsSystem sweeping(settings);
    sweeping.install(world);
    // These touch nothing and stand far from the rest. They only give the sweep more resting
    // colliders to get round.
    for (int i = 0; i < 100; ++i) box(object("Filler", glm::vec3(100 + 2 * i, 0, 100)), glm::vec3(0.5f));

    SceneObject& cart = object("Cart");  // resting: only the sweep notices what moves onto it
    body(cart, true);
    box(cart);
    probe(cart, "cart");
    SceneObject& zone = object("Zone", glm::vec3(50, 0, 0));
    box(zone, glm::vec3(1), true);
    SceneObject& tool = object("Tool", glm::vec3(10, 0, 0));  // dynamic: looks around every step
    body(tool, false);
    box(tool, glm::vec3(1), true);
    probe(tool, "tool");
    // The patch begins at x 11.25 and the tool ends at 10.5, so they are apart until the patch is
    // moved.
    SceneObject& patch = object("Patch", glm::vec3(11.5f, 0, 0));
    box(patch, glm::vec3(0.5f), true);
    steps(2);
    take();

    patch.transform().setPosition(glm::vec3(10.2f, 0, 0));
    steps(1);
    EXPECT_EQ(take(), Lines{"tool:entered:Patch"}) << "met by the tool's query, placed anew at once";

    zone.transform().setPosition(glm::vec3(0));
    int waited = 0;
    // Each `take` empties the journal, so only the newest step is searched and `waited` is the
    // number of steps run. The limit of 40, twice the sweep's length, turns a zone that is never
    // found into a failed check and not an endless loop.
    while (count(take(), "cart:entered:Zone") == 0 && waited < 40) {
        steps(1);
        ++waited;
    }
    EXPECT_GT(waited, 1) << "no one looked at once";
    EXPECT_LE(waited, settings.restingSweepSteps) << "but the sweep came by in time";
    EXPECT_EQ(sweeping.contactsOf(*cart.get<Collider>()), std::vector<Collider*>{zone.get<Collider>()});
    // `sweeping` is a local and is gone before the fixture's destructor clears the world. Clearing
    // here lets the colliders go while the system that serves them still exists.
    world.clear();
}

}  // namespace
