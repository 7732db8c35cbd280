// Rectangles from anchors through the parent chain, canvas scaling, and the draw order that
// hit-testing shares with the front end.
#include "UiFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiTree.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// Checks where UI objects end up: rectangles computed from anchors, pivots and parents, canvas
// units scaled to screen pixels, and the order in which collectUi lists what is drawn. The first
// two parts use tables of cases, and the rest build small scenes by hand. No test here runs a
// frame: rectangles, scale factors and draw order are read straight after the fields are set, so
// they have to reflect the current state at once.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect expected;  // inside a parent at (100, 50) sized 800x400
};

// Each case runs in a fixture of its own, so a test starts with a new world and screen.
class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, ComputesTheRectangleInsideItsParent) {
    const LayoutCase& c = GetParam();
    SceneObject& root = canvas();
    // The parent spans x 100..900 and y 50..450; the expected rectangles are in canvas units and
    // include this offset.
    SceneObject& parent = placed(root, "Parent", {{100, 50}, {800, 400}});
    SceneObject& child = world.createObject("Child", &parent);
    auto& layout = child.add<RectLayout>();
    layout.anchorMin = c.anchorMin;
    layout.anchorMax = c.anchorMax;
    layout.pivot = c.pivot;
    layout.anchoredPosition = c.position;
    layout.sizeDelta = c.sizeDelta;
    // Compared member by member with a float tolerance, so a failure shows which edge or extent is
    // wrong.
    const UiRect r = layout.rect();
    EXPECT_FLOAT_EQ(r.min.x, c.expected.min.x);
    EXPECT_FLOAT_EQ(r.min.y, c.expected.min.y);
    EXPECT_FLOAT_EQ(r.size.x, c.expected.size.x);
    EXPECT_FLOAT_EQ(r.size.y, c.expected.size.y);
}

// With equal anchors, sizeDelta is the size. CentredFixed has its anchor at (500, 250), and half
// of 200x100 taken off gives (400, 200). BottomRightCornerPivot starts from (900, 450), moves by
// -10 to (890, 440) and loses its whole size, giving (840, 380). With stretched anchors, sizeDelta
// is added to the span: StretchWithMargin has 800 - 40 = 760 and 400 - 20 = 380, centred by its
// pivot at (120, 60).
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredFixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{400, 200}, {200, 100}}},
        LayoutCase{"FixedOffsetFromCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {200, 100}, {{430, 180}, {200, 100}}},
        LayoutCase{"TopLeftCornerPivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {{110, 70}, {50, 60}}},
        LayoutCase{"BottomRightCornerPivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 60}, {{840, 380}, {50, 60}}},
        LayoutCase{"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{100, 50}, {800, 400}}},
        LayoutCase{"StretchWithMargin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {{120, 60}, {760, 380}}},
        LayoutCase{"StretchTopStripFixedHeight", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {{100, 50}, {800, 80}}},
        LayoutCase{"StretchRightHalf", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{500, 50}, {400, 400}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, NestedLayoutsFollowTheirParentsAndObjectsWithoutLayoutFillTheirs) {
    SceneObject& root = canvas();
    SceneObject& panel = world.createObject("Panel", &root);
    panel.add<RectLayout>().stretch(20);  // 20..1900 x 20..1060
    SceneObject& group = world.createObject("Group", &panel);  // no layout: fills the panel
    SceneObject& bar = world.createObject("Bar", &group);
    // The anchor is the panel's top-right corner, (1900, 20). Moved by (-10, 10) it becomes (1890,
    // 30), and the pivot (1, 0) puts the bar's right edge there, so its left edge is 1890 - 300 =
    // 1590.
    bar.add<RectLayout>().pin({1, 0}, {300, 40}, {-10, 10}, {1, 0});  // top-right corner
    SceneObject& fill = world.createObject("Fill", &bar);
    auto& fillLayout = fill.add<RectLayout>();
    fillLayout.anchorMin = {0, 0};
    // A quarter of the bar's width: 0.25 * 300 = 75. With sizeDelta at zero the anchors alone set
    // the size.
    fillLayout.anchorMax = {0.25f, 1};
    fillLayout.sizeDelta = {0, 0};

    EXPECT_EQ(layoutRectOf(group), (UiRect{{20, 20}, {1880, 1040}}));
    EXPECT_EQ(layoutRectOf(bar), (UiRect{{1590, 30}, {300, 40}}));
    EXPECT_EQ(layoutRectOf(fill), (UiRect{{1590, 30}, {75, 40}}));

    // Moving the panel moves everything under it.
    panel.get<RectLayout>()->anchoredPosition = {5, 7};
    // The shift of (5, 7) passes through the group, which has no layout of its own, and the bar.
    // The sizes stay the same.
    EXPECT_EQ(layoutRectOf(fill), (UiRect{{1595, 37}, {75, 40}}));
}

// scale is pixels per canvas unit, so canvasSize is the screen size divided by it.
struct ScaleCase {
    glm::vec2 screen;
    float match;
    float scale;
    glm::vec2 canvasSize;
};

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesTheReferenceResolutionToTheScreen) {
    const ScaleCase& c = GetParam();
    events.setScreenSize(c.screen);
    auto& cv = *canvas().get<Canvas>();
    cv.matchWidthOrHeight = c.match;
    // The comparisons allow a small error because the blended scale need not come out exact in
    // floating point.
    EXPECT_NEAR(cv.scaleFactor(), c.scale, 1e-4);
    EXPECT_NEAR(cv.size().x, c.canvasSize.x, 0.05);
    EXPECT_NEAR(cv.size().y, c.canvasSize.y, 0.05);
}

// On the square screen the width ratio is 1080 / 1920 = 0.5625 and the height ratio is 1. Half-way
// in log space is their geometric mean, sqrt(0.5625 * 1) = 0.75, which gives 1080 / 0.75 = 1440
// units. A plain average would give 0.78125.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{{1920, 1080}, 0.5f, 1, {1920, 1080}},
                                           ScaleCase{{960, 540}, 0.5f, 0.5f, {1920, 1080}},
                                           ScaleCase{{3840, 2160}, 0, 2, {1920, 1080}},
                                           // A square screen: match width keeps 1920 across, height keeps 1080 up.
                                           ScaleCase{{1080, 1080}, 0, 0.5625f, {1920, 1920}},
                                           ScaleCase{{1080, 1080}, 1, 1, {1080, 1080}},
                                           // Half-way in log space between 0.5625 and 1.
                                           ScaleCase{{1080, 1080}, 0.5f, 0.75f, {1440, 1440}}));

TEST_F(UiFixture, WidgetsGiveScreenRectanglesInPixels) {
    events.setScreenSize({960, 540});
    SceneObject& root = canvas();
    auto& image = widget<Image>(root, "Image", {{100, 200}, {300, 100}});
    EXPECT_EQ(image.rect(), (UiRect{{100, 200}, {300, 100}}));
    // Position and size are both multiplied by the scale of 0.5, while rect() above stays in
    // canvas units.
    EXPECT_EQ(image.screenRect(), (UiRect{{50, 100}, {150, 50}}));
}

TEST_F(UiFixture, DrawOrderGoesBySortingOrderThenDepthFirst) {
    // Created first but with the higher sorting order, so creation order alone would put it in the
    // wrong place.
    SceneObject& front = canvas("Front", 5);
    placed(front, "F1", {{0, 0}, {10, 10}});
    SceneObject& back = canvas("Back", 0);
    SceneObject& b1 = placed(back, "B1", {{0, 0}, {10, 10}});
    placed(b1, "B1a", {{0, 0}, {10, 10}});
    placed(back, "B2", {{0, 0}, {10, 10}});
    SceneObject& hidden = placed(back, "Hidden", {{0, 0}, {10, 10}});
    hidden.setActive(false);
    SceneObject& off = canvas("Off", 9);
    // A disabled canvas is left out together with its order of 9; otherwise it would come last.
    off.get<Canvas>()->setEnabled(false);

    std::vector<std::string> order;
    for (const UiNode& n : collectUi(world)) order.push_back(n.object->name());
    // Later entries are drawn over earlier ones. B1a follows its parent B1 and comes before the
    // sibling B2, and the inactive Hidden is missing.
    EXPECT_EQ(order, (Lines{"Back", "B1", "B1a", "B2", "Front", "F1"}));
}

// Ties in sorting order go in scene order (the active scene first, depth first), not in the
// order the canvases went live; a canvas under a live canvas is drawn with it, not as a root.
TEST_F(UiFixture, CanvasesOfEqualSortingOrderGoInSceneOrderWhateverOrderTheyWentLiveIn) {
    SceneObject& kept = canvas("Kept", 1);
    // Kept is the first canvas created, yet keeping it across loads takes it out of the active
    // scene's order, so it comes last among equals.
    world.keepAcrossLoads(kept);
    SceneObject& first = canvas("First", 1);
    SceneObject& holder = world.createObject("Holder");
    // The canvas sits two levels below a plain object, so finding its place takes a walk through
    // the scene and not just a look at the top-level objects.
    SceneObject& deep = world.createObject("Deep", &world.createObject("Middle", &holder));
    deep.add<Canvas>().sortingOrder = 1;
    SceneObject& second = canvas("Second", 1);
    SceneObject& inner = world.createObject("Inner", &second);
    // As a root, -5 would put Inner before all the others. Under Second, its order does not move
    // it out of its parent's place.
    inner.add<Canvas>().sortingOrder = -5;
    // Re-enabled: now the last of them to go live.
    first.get<Canvas>()->setEnabled(false);
    first.get<Canvas>()->setEnabled(true);
    // Switching the holder off and on makes Deep go live again as well, after First, which mixes
    // up the live order further.
    holder.setActive(false);
    holder.setActive(true);

    std::vector<std::string> order;
    for (const UiNode& n : collectUi(world)) order.push_back(n.object->name());
    // Holder and Middle are not listed, since they are under no canvas.
    EXPECT_EQ(order, (Lines{"First", "Deep", "Second", "Inner", "Kept"}));
}

}  // namespace
