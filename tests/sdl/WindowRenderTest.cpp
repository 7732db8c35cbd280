// The desktop front end in a real window: the 3D view, the HUD, batching, mesh uploads, the
// mini-map, clipping and screenshots, checked on the pictures it draws. Needs a display; without
// one these skip (run them under xvfb-run, where Mesa draws in software).
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/DesktopFrontEnd.h"
#include "backends/sdl/PngFile.h"
#include "engine/app/DesktopPlatformBridge.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/minimap/MinimapTypes.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace furrow;
using namespace furrow::sdl;

namespace {

// Draws small scenes in a real window and checks the pixels that come out, along with the
// renderer's own counts. The fixture owns a world with input and UI events, and a front end
// created on that world. A test fills the world through helpers such as box, camera and image,
// then calls shoot, which steps the world, reads the picture back and returns it for sampling.
// Clicks and keys go through SDL's event queue and take effect on the next frame drawn. Objects
// are cleared before the front end at the end of each test.
class SdlWindowTest : public ::testing::Test {
protected:
    SdlWindowTest() : world(registry), input(world), events(world) {
        // Types are registered before any test creates an object, so the components it adds are
        // already known to the registry.
        registerCoreTypes(registry);
        registerRenderTypes(registry);
        registerUiTypes(registry);
        registerInputTypes(registry);
        sdk::registerMinimapTypes(registry);
        world.addSystem(input);
        world.provide<Input>(&input);
        world.addSystem(events);
        world.provide<EventSystem>(&events);
    }
    void SetUp() override {
        if (!SdlWindow::displayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run -a";
        open();
    }
    // (Re)opens the 640x360 window, its 3D view drawn at `renderScale`.
    void open(float renderScale = 1) {
        // Only the front end is replaced. The world and its objects stay, so a test can draw the
        // same scene again at another scale.
        front.reset();
        FrontEndSettings settings;
        settings.window.width = 640;
        settings.window.height = 360;
        // With neither vsync nor pacing the frames follow each other without waiting, which keeps
        // the tests quick.
        settings.window.vsync = false;
        settings.paceWithoutVsync = false;
        settings.renderScale = renderScale;
        std::string error;
        front = DesktopFrontEnd::create(world, settings, error);
        // ASSERT_TRUE returns from the function it stands in, which is why open has to return
        // void.
        ASSERT_TRUE(front) << error;
    }
    void TearDown() override {
        // The objects go while the front end still exists; the front end then goes before the
        // world it was created with.
        world.clear();
        front.reset();
    }

    // Runs `frames` frames and returns the last picture.
    Pixels shoot(int frames = 2) {
        Pixels p;
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(front->step([&](float dt) { world.runFrame(dt); }));
            // Must come before present: after the swap the contents of the back buffer are
            // undefined.
            if (i + 1 == frames) p = front->window().readBackBuffer();
            front->present();
        }
        // $FURROW_TEST_SHOTS keeps the pictures, to look at what a failing check saw.
        if (const char* dir = std::getenv("FURROW_TEST_SHOTS"); dir && *dir)
            savePng(std::filesystem::path(dir) /
                        (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                         std::to_string(++shots) + ".png"),
                    p);
        return p;
    }
    // Takes fractions of the picture, 0 to 1, so a test needn't know its size. Scaling by width -
    // 1 keeps 1.0 on the last pixel; in a picture 640 wide, 0.5 reads column 319.
    static glm::ivec3 at(const Pixels& p, float fx, float fy) {
        const std::uint8_t* px = p.at(static_cast<int>(fx * (p.width - 1)), static_cast<int>(fy * (p.height - 1)));
        return {px[0], px[1], px[2]};
    }

    // The object is returned so that a test can go on to swap its mesh or use it as a target.
    SceneObject& box(glm::vec3 position, glm::vec3 scale, Color color, PrimitiveShape shape = PrimitiveShape::Cube) {
        SceneObject& o = world.createObject("Box");
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        o.add<MeshFilter>().shape = shape;
        o.add<MeshRenderer>().material().color = color;
        return o;
    }
    Camera& camera(glm::vec3 position, glm::vec3 target) {
        SceneObject& o = world.createObject("Camera");
        o.transform().setPosition(position);
        // The view must not point straight up or down: along the up vector there is no sideways
        // axis to build the rotation from.
        o.transform().setRotation(glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0)));
        return o.add<Camera>();
    }
    // A canvas over a black backdrop, so what widgets draw stands out from the empty sky.
    SceneObject& canvas() {
        SceneObject& o = world.createObject("Canvas");
        o.add<Canvas>();
        o.add<Image>().color = {0, 0, 0, 1};
        return o;
    }
    // A widget object at `r` (reference units, 1920x1080, from the top left) under `parent`.
    SceneObject& placed(SceneObject& parent, UiRect r) {
        SceneObject& o = world.createObject("Widget", &parent);
        o.add<RectLayout>().pin(glm::vec2(0), r.size, r.min, glm::vec2(0));
        return o;
    }
    Image& image(SceneObject& parent, UiRect r, Color c) {
        Image& img = placed(parent, r).add<Image>();
        img.color = c;
        return img;
    }
    // Pushes a left click press or release at a point in window points through SDL's queue.
    void mouse(bool down, glm::vec2 point) {
        // Only queues the event; the button sees it when the next frame runs, so a call to shoot
        // has to follow. The window id ties it to this test's window.
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(point.x);
        e.button.y = static_cast<Sint32>(point.y);
        e.button.windowID = front->window().id();
        SDL_PushEvent(&e);
    }

    // Declared before the world, which is built from it: members are constructed in the order they
    // are declared and destroyed in reverse.
    TypeRegistry registry;
    // The camera looking at a red cube on green ground under a sun.
    void sunlitGroundAndRedCube() {
        camera({0, 4, -9}, {0, 0.5f, 0});
        SceneObject& sun = world.createObject("Sun");
        // The sun shines down and slightly along x and z, so the faces of a cube get different
        // amounts of light.
        sun.transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.4f, -1, 0.6f)), glm::vec3(0, 1, 0)));
        sun.add<Light>();
        box({0, 0, 0}, {30, 1, 30}, {0.35f, 0.6f, 0.25f, 1}, PrimitiveShape::Plane);
        box({0, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, {0.85f, 0.2f, 0.15f, 1});
    }

    World world;
    Input input;
    EventSystem events;
    std::unique_ptr<DesktopFrontEnd> front;
    // Numbers the saved pictures, so several from one test don't overwrite each other.
    int shots = 0;
};

TEST_F(SdlWindowTest, DrawsASceneOfShapesUnderTheSky) {
    sunlitGroundAndRedCube();
    box({-2.5f, 0.5f, 1}, {1, 1, 1}, {0.2f, 0.3f, 0.9f, 1});
    box({2.5f, 0.5f, 1}, {1, 1, 1}, {0.95f, 0.85f, 0.2f, 1}, PrimitiveShape::Sphere);

    const Pixels p = shoot();
    // A blank picture would have no deviation at all, so this catches a window that shows nothing.
    EXPECT_GT(brightnessDeviation(p), 15);
    EXPECT_GT(distinctColours(p), 200u) << "lit faces, the sky gradient and clouds shade smoothly";
    const glm::ivec3 sky = at(p, 0.5f, 0.02f), ground = at(p, 0.5f, 0.97f), cube = at(p, 0.5f, 0.55f);
    EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
    EXPECT_GT(ground.g, ground.r) << "green ground at the bottom";
    EXPECT_GT(cube.r, cube.g + 60) << "the red cube in the middle (faces that front the camera are not culled)";
    // The sky, the plane, the two cubes as one batch, and the sphere.
    EXPECT_GE(front->renderStats().drawCalls, 4);
}

// sizeFor is called without a front end, so this test needs no display.
TEST(SceneTarget, ItsSizeIsTheWindowsTimesTheScaleWithinBounds) {
    struct Case {
        float scale;
        glm::ivec2 window, expected;
    };
    // A scale of 1.5 counts as 1, and 0.1 is raised to a quarter: 1280 x 0.25 = 320. Half of 1x3
    // becomes 1x2, so no side drops to 0, and a scale that is not a number gives the full size.
    const Case cases[] = {
        {1, {1280, 720}, {1280, 720}},     {1.5f, {1280, 720}, {1280, 720}}, {0.75f, {1280, 720}, {960, 540}},
        {0.1f, {1280, 720}, {320, 180}},   {0.5f, {1, 3}, {1, 2}},            {std::nanf(""), {640, 360}, {640, 360}},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneTarget::sizeFor(c.window, c.scale), c.expected) << c.scale;
}

// A smaller 3D view is stretched over the whole window, under a HUD drawn at the window's own size.
TEST_F(SdlWindowTest, ARenderScaleDrawsTheSceneSmallerAndTheHudAtTheWindowsSize) {
    sunlitGroundAndRedCube();
    SceneObject& ui = world.createObject("Canvas");
    ui.add<Canvas>();
    image(ui, {{0, 0}, {300, 1080}}, {1, 1, 1, 1});  // a white bar over the left 100 pixels

    const Pixels full = shoot();
    // The new front end draws the same world, so any difference between the pictures comes from
    // the scale.
    open(0.5f);
    const Pixels half = shoot();
    EXPECT_NE(front->budgetReport().find("render scale 0.50 (320x180)"), std::string::npos) << front->budgetReport();
    // The cube, the sky and two spots of ground, all well to the right of the white bar.
    for (const glm::vec2 point : {glm::vec2(0.5f, 0.55f), glm::vec2(0.6f, 0.02f), glm::vec2(0.6f, 0.97f), glm::vec2(0.9f, 0.9f)}) {
        const glm::ivec3 a = at(full, point.x, point.y), b = at(half, point.x, point.y);
        const glm::ivec3 d = glm::abs(a - b);
        // The largest difference over the three channels. Some is allowed, since stretching a
        // 320x180 view softens its edges and shading.
        EXPECT_LE(std::max({d.r, d.g, d.b}), 24) << "the same scene at (" << point.x << ", " << point.y << ")";
    }
    for (const Pixels* p : {&full, &half}) {
        // 300 of 1920 units is 100 pixels, so column 99 is the bar's last and column 100 is
        // ground. A HUD enlarged along with the scene would smear that edge.
        EXPECT_EQ(glm::ivec3(p->at(99, 340)[0], p->at(99, 340)[1], p->at(99, 340)[2]), glm::ivec3(255)) << "the bar to its edge";
        EXPECT_LT(p->at(100, 340)[0], 200) << "and the ground right beside it: the HUD is not stretched";
    }
    const glm::ivec3 cube = at(half, 0.5f, 0.55f);
    EXPECT_GT(cube.r, cube.g + 60) << "the red cube where it was";
}

TEST_F(SdlWindowTest, ThousandsOfObjectsCostAFewDrawCalls) {
    camera({0, 30, -40}, {0, 0, 0});
    // 50 by 40 boxes make 2000, alike but for their positions, so they can share a batch.
    for (int x = 0; x < 50; ++x)
        for (int z = 0; z < 40; ++z)
            box({x - 25.f, 0.25f, z - 20.f}, glm::vec3(0.4f), {0.9f, 0.8f, 0.3f, 1});
    shoot(1);
    const RenderStats& s = front->renderStats();
    // Each box must be counted once, as drawn or as culled. The next check makes sure that the low
    // number of draw calls isn't due to most of them being culled.
    EXPECT_EQ(s.instances + s.culled, 2000);
    EXPECT_GT(s.instances, 1000);
    EXPECT_LE(s.drawCalls, 3) << "the sky and one instanced batch (per-object colours ride in the instances)";
}

TEST_F(SdlWindowTest, MeshesFarFromTheEyeDrawTheirFarVersion) {
    Camera& eye = camera({0, 2, -5}, {0, 0, 20});
    auto detailed = std::make_shared<Mesh>(Mesh::makeSphere());
    detailed->setFarVersion(std::make_shared<const Mesh>(Mesh::makeCube()));
    // The far version is a cube: six faces of two triangles each. That count is small enough to
    // tell the two versions apart in the total.
    const std::int64_t near = static_cast<std::int64_t>(detailed->triangleCount()), far = 12;
    for (float z : {5.f, 15.f, 40.f, 60.f}) {  // 10 and 20 m from the eye; 45 and 65 m
        SceneObject& o = box({0, 1, z}, glm::vec3(1.5f), {0.8f, 0.3f, 0.2f, 1});
        o.get<MeshFilter>()->setMesh(detailed);
    }
    shoot(1);
    // The boxes at 10 and 20 m must use the sphere, those at 45 and 65 m the cube, so the switch
    // lies somewhere between 20 and 45 m.
    EXPECT_EQ(front->renderStats().triangles, 2 * near + 2 * far);
    EXPECT_EQ(front->renderStats().drawCalls, 3) << "the sky, the near batch and the far batch";

    // Only the position changes, so the eye still looks along +z. The boxes at z 40 and 60 are now
    // about 5 and 25 m away, and those at 5 and 15 lie behind it.
    eye.object().transform().setPosition({0, 2, 35});  // the far two are near now
    shoot(1);
    EXPECT_EQ(front->renderStats().triangles, 2 * near) << "the near two are behind the eye, culled";
}

TEST_F(SdlWindowTest, CustomMeshesUploadAgainOnlyWhenTheyChange) {
    camera({0, 2, -5}, {0, 0, 0});
    SceneObject& o = world.createObject("Trail");
    auto& filter = o.add<MeshFilter>();
    o.add<MeshRenderer>().material().color = {0.9f, 0.3f, 0.1f, 1};
    const std::vector<glm::vec3> v{{-1, 0, 0}, {-1, 1, 0}, {1, 1, 0}};
    const std::vector<std::uint32_t> tri{0, 1, 2};
    filter.customMesh().set(v, {}, tri);
    // One frame at a time, because the counts are those of the latest frame: a second one would
    // already report 0 uploads.
    shoot(1);
    EXPECT_EQ(front->renderStats().meshesUploaded, 1);
    shoot(1);
    EXPECT_EQ(front->renderStats().meshesUploaded, 0) << "unchanged: nothing to upload";
    const std::vector<glm::vec3> wider{{-2, 0, 0}, {-2, 1.5f, 0}, {2, 1.5f, 0}};
    // The same number of vertices and the same indices, so the change has to be noticed from the
    // new set call, not from a different size.
    filter.customMesh().set(wider, {}, tri);
    const Pixels p = shoot(1);
    EXPECT_EQ(front->renderStats().meshesUploaded, 1);
    EXPECT_GT(at(p, 0.35f, 0.3f).r, at(p, 0.35f, 0.3f).g + 50) << "the new triangle is what is drawn";
}

TEST_F(SdlWindowTest, DrawsAHudPanelWithTextAndAButtonThatShowsItsPress) {
    SceneObject& ui = canvas();
    image(ui, {{0, 0}, {1920, 1080}}, {0.15f, 0.35f, 0.2f, 1});
    Image& panel = image(ui, {{160, 120}, {800, 500}}, {0.1f, 0.1f, 0.12f, 0.9f});
    Text& label = placed(panel.object(), {{0, 0}, {800, 200}}).add<Text>();
    label.text = "Harvest 75%";
    label.fontSize = 96;
    label.alignment = TextAlignment::Centre;
    Image& face = image(ui, {{1200, 600}, {500, 240}}, {0.95f, 0.75f, 0.2f, 1});
    Button& button = face.object().add<Button>();
    // Names the image that the button tints to show its state; the colour checks below read that
    // image.
    button.targetGraphic = &face;

    const Pixels p = shoot();
    EXPECT_GT(brightnessDeviation(p), 20);
    // The label: white glyphs on the dark panel (reference 160..960 x 120..320 is 53..320 x 40..106 px).
    int bright = 0, dark = 0;
    for (int y = 40; y < 106; ++y)
        for (int x = 53; x < 320; ++x) (p.at(x, y)[0] > 200 ? bright : dark)++;
    // The region holds 267 x 66 = 17622 pixels. Over 300 bright ones show there is text, and the
    // check for more dark than bright rules out a solid white box.
    EXPECT_GT(bright, 300) << "text was drawn";
    EXPECT_GT(dark, bright) << "and only where the letters are";

    // The button's middle is 1200 + 250 = 1450 across and 600 + 120 = 720 down in reference units;
    // dividing by 3 gives about (483, 240) in the window.
    const glm::vec2 centre(1450.f / 3, 720.f / 3);  // the button's centre in window points
    const glm::ivec3 normal = at(p, centre.x / 640, centre.y / 360);
    mouse(true, centre);
    // One frame is enough both to take the press from the queue and to draw the tint.
    const Pixels pressed = shoot(1);
    EXPECT_TRUE(button.isPressed());
    const glm::ivec3 down = at(pressed, centre.x / 640, centre.y / 360);
    EXPECT_LT(down.r, normal.r - 20) << "the pressed tint darkens it";
    // Released and drawn once before the button is disabled, so the look measured next isn't left
    // over from the press.
    mouse(false, centre);
    shoot(1);
    button.interactable = false;
    const glm::ivec3 disabled = at(shoot(1), centre.x / 640, centre.y / 360);
    EXPECT_LT(std::abs(disabled.r - normal.r), normal.r) << "the disabled look is half see-through over the ground";
    EXPECT_NE(disabled, normal);
}

TEST_F(SdlWindowTest, FillsShowOnlyTheirFilledPart) {
    SceneObject& ui = canvas();
    Image& bar = image(ui, {{0, 0}, {960, 540}}, {1, 0, 0, 1});
    bar.fillMethod = FillMethod::Horizontal;
    // The bar covers the left half of the canvas, so half full it ends at a quarter of the
    // picture's width: 0.1 is inside the fill, 0.4 is in the bar but past the fill.
    bar.setFillAmount(0.5f);
    Image& timer = image(ui, {{960, 540}, {960, 540}}, {0, 0, 1, 1});
    timer.fillMethod = FillMethod::Radial;
    timer.fillOrigin = FillOrigin::Top;
    // The image covers the bottom right quarter of the canvas, with its centre at (0.75, 0.75). A
    // quarter turn from the top fills x above 0.75 and y below 0.75, where the sample (0.85, 0.6)
    // lies.
    timer.setFillAmount(0.25f);

    const Pixels p = shoot(1);
    EXPECT_GT(at(p, 0.1f, 0.25f).r, 200) << "the left half of the bar is filled";
    EXPECT_LT(at(p, 0.4f, 0.25f).r, 50) << "its right half is not";
    EXPECT_GT(at(p, 0.85f, 0.6f).b, 200) << "a quarter sweep clockwise from the top covers the top-right quarter";
    EXPECT_LT(at(p, 0.65f, 0.9f).b, 150) << "and not the bottom-left one";
    EXPECT_LT(at(p, 0.85f, 0.9f).b, 150) << "nor the bottom-right one";
}

TEST_F(SdlWindowTest, ScrollAreasCutTheirContentAtTheViewport) {
    SceneObject& ui = canvas();
    Image& viewport = image(ui, {{300, 300}, {600, 300}}, {0.2f, 0.2f, 0.2f, 1});
    auto& area = viewport.object().add<ScrollArea>();
    // Placed relative to the viewport, so it starts at y 300 and is 900 tall, three times the
    // viewport's height.
    Image& content = image(viewport.object(), {{0, 0}, {600, 900}}, {0.1f, 0.9f, 0.1f, 1});
    area.content = content.object().get<RectLayout>();

    const Pixels p = shoot(1);
    EXPECT_GT(at(p, 600.f / 1920, 450.f / 1080).g, 200) << "inside the viewport the content shows";
    // y 800 lies within the content but below the viewport, which ends at 600, so only the cut can
    // keep green away from there.
    EXPECT_LT(at(p, 600.f / 1920, 800.f / 1080).g, 100) << "below it the content is cut";
}

TEST_F(SdlWindowTest, MiniMapShowsATopDownViewInACorner) {
    camera({0, 3, -8}, {0, 0, 0});
    // Scaled up to 200 so that the map shows ground beyond the small box at its centre, where the
    // sample is taken.
    box({0, 0, 0}, {200, 1, 200}, {0.9f, 0.1f, 0.1f, 1}, PrimitiveShape::Plane);
    SceneObject& tractor = box({0, 0.5f, 0}, glm::vec3(1), {0.2f, 0.2f, 0.9f, 1});
    auto& map = world.createObject("MiniMap").add<sdk::MiniMap>();
    map.setTarget(&tractor);
    const Pixels p = shoot();
    ASSERT_TRUE(front->renderer().hasMiniMap());
    // Top right, 27% of the height square: the red ground seen from above, the marker at its centre.
    const glm::ivec3 ground = at(p, 1 - (9 + 20.f) / 640, (9 + 20.f) / 360);
    // The sample lies 29 pixels in from the top and right edges. Strong red with little green is
    // the ground's colour, not the sky's or the box's.
    EXPECT_GT(ground.r, 150);
    EXPECT_LT(ground.g, 80);
}

TEST_F(SdlWindowTest, GroundShadowsLieAsASoftPatchUnderTheirObject) {
    camera({0, 6, -6}, {0, 0, 0});
    box({0, 0, 0}, {40, 1, 40}, {0.9f, 0.9f, 0.9f, 1}, PrimitiveShape::Plane);
    SceneObject& tractor = world.createObject("Tractor");
    tractor.transform().setPosition({0, 0, 0});
    // The component goes on the parent, which has no mesh of its own; the visible shape is the
    // child's.
    tractor.add<GroundShadow>();
    SceneObject& body = world.createObject("Body", &tractor);
    body.transform().setLocalPosition({0, 1.2f, 0});  // lifted, so the ground under it is in view
    body.transform().setLocalScale({1.2f, 0.4f, 2});
    body.add<MeshFilter>().shape = PrimitiveShape::Cube;
    body.add<MeshRenderer>().material().color = {0.8f, 0.1f, 0.1f, 1};

    const Pixels p = shoot(1);
    // Straight below the body's front edge, seen past it, and far off to the side.
    int darkest = 255;
    // Scans the middle column from half way down to nine tenths. A unit cube scaled like the body
    // has its lower front edge at y 1, z -1, right on the line from the eye (0, 6, -6) to the
    // origin, so the body ends at the middle row and ground follows below it.
    for (int y = p.height / 2; y < p.height * 9 / 10; ++y) darkest = std::min(darkest, static_cast<int>(p.at(p.width / 2, y)[1]));
    // Open ground in the same picture is the yardstick, so the check doesn't hang on how brightly
    // the scene is lit.
    const int open = at(p, 0.05f, 0.9f).g;
    EXPECT_LT(darkest, open - 40) << "a dark patch lies on the ground under the vehicle";
}

TEST_F(SdlWindowTest, DebugViewOutlinesTriggerVolumesOnlyWhileF2HasItOn) {
    camera({0, 6, -8}, {0, 0, 0});
    box({0, 0, 0}, {40, 1, 40}, {0.2f, 0.2f, 0.2f, 1}, PrimitiveShape::Plane);
    SceneObject& zone = world.createObject("Zone");
    auto& volume = zone.add<BoxCollider>();
    // The view should outline triggers, and this object has no mesh, so nothing else can show
    // where it is.
    volume.isTrigger = true;
    volume.size = {4, 2, 4};
    // Cyan-ish pixels: only the outlines have them over the dark ground.
    auto outlined = [](const Pixels& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint8_t* px = p.at(x, y);
                // High blue and green with low red. The grey ground has its channels close
                // together, so it can't meet all three conditions.
                n += px[2] > 150 && px[1] > 150 && px[0] < 120;
            }
        return n;
    };
    auto pressF2 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F2;
        e.key.windowID = front->window().id();
        // Takes effect when the next frame reads the queue. No key release is sent, so the view
        // must switch on the press itself.
        SDL_PushEvent(&e);
    };
    EXPECT_EQ(outlined(shoot()), 0) << "off at the start";
    pressF2();
    EXPECT_GT(outlined(shoot()), 100) << "the trigger volume's edges";
    // The same press again must undo the first: the key toggles the view and need not be held.
    pressF2();
    EXPECT_EQ(outlined(shoot()), 0) << "off again";
}

TEST_F(SdlWindowTest, RunWritesTheScreenshotOfTheLastFrameAndToastsShow) {
    DesktopPlatformBridge bridge;
    // Hands over a pointer to the bridge's overlay, so the bridge has to exist for as long as
    // frames are drawn with it.
    front->setToastOverlay(&bridge.overlay());
    SceneObject& ui = canvas();
    image(ui, {{0, 0}, {1920, 1080}}, {0.2f, 0.4f, 0.7f, 1});
    bridge.showToast("Field ploughed", ToastLength::Long);

    const auto file = std::filesystem::temp_directory_path() / "furrow-window-test" / "shot.png";
    // Removes a picture left by an earlier run, so the file loaded below can only come from this
    // one.
    std::filesystem::remove_all(file.parent_path());
    int frames = 0;
    RunOptions options;
    options.frames = 3;
    options.screenshot = file;
    EXPECT_EQ(front->run([&](float dt) { world.runFrame(dt), ++frames; }, options), 0);
    EXPECT_EQ(frames, 3);
    std::string error;
    const auto shot = loadPicture(file, error);
    ASSERT_TRUE(shot) << error;
    // The screenshot is measured in drawable pixels, which can differ from the window's size in
    // points on a high-density display.
    EXPECT_EQ(glm::ivec2(shot->width, shot->height), front->window().drawableSize());
    // The toast: a dark box with light text low in the middle of the screen.
    int light = 0, darkBox = 0;
    // Looks at the bottom quarter and the middle third of the picture, where the toast appears.
    for (int y = shot->height * 3 / 4; y < shot->height; ++y)
        for (int x = shot->width / 3; x < shot->width * 2 / 3; ++x) {
            const std::uint8_t* px = shot->at(x, y);
            // The backdrop is about (51, 102, 178), so it passes neither test: its red is too low
            // to count as light and its blue too high to count as the box.
            if (px[0] > 200 && px[1] > 200) ++light;
            if (px[2] < 60) ++darkBox;
        }
    EXPECT_GT(light, 50);
    EXPECT_GT(darkBox, 500);
    // Three frames have two gaps between them, and the first frame has none before it to measure
    // from.
    EXPECT_EQ(front->frameStats().count(), 2u) << "frame times are measured between frames";
    std::filesystem::remove_all(file.parent_path());
}

}  // namespace
#endif
