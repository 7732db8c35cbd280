// The UI's drawn pictures in a real window: rounded panels with their shadow, stars filled and
// hollow, widgets that turn, icons from the icon font and the words shown without one. Needs a
// display (run under xvfb-run); skips without one. The window is 640x360, a third of the canvas's
// 1920x1080, so a canvas unit is a third of a pixel.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/DesktopFrontEnd.h"
#include "backends/sdl/Font.h"
#include "backends/sdl/PngFile.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

using namespace furrow;
using namespace furrow::sdl;

namespace {

constexpr glm::ivec3 backdrop{204, 204, 204};  // the light grey behind every picture

class SdlWindowPictures : public ::testing::Test {
protected:
    SdlWindowPictures() : world(registry), input(world), events(world) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
        registerUiTypes(registry);
        registerInputTypes(registry);
        world.addSystem(input);
        world.provide<Input>(&input);
        world.addSystem(events);
        world.provide<EventSystem>(&events);
    }
    void SetUp() override {
        if (!SdlWindow::displayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run -a";
        FrontEndSettings settings;
        settings.window.width = 640;
        settings.window.height = 360;
        settings.window.vsync = false;
        settings.paceWithoutVsync = false;
        std::string error;
        front = DesktopFrontEnd::create(world, settings, error);
        ASSERT_TRUE(front) << error;
        ui = &world.createObject("Canvas");
        ui->add<Canvas>();
        ui->add<Image>().color = {0.8f, 0.8f, 0.8f, 1};
    }
    void TearDown() override {
        world.clear();
        front.reset();
    }
    Pixels shoot() {
        Pixels p;
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(front->step([&](float dt) { world.runFrame(dt); }));
            if (i == 1) p = front->window().readBackBuffer();
            front->present();
        }
        if (const char* dir = std::getenv("FURROW_TEST_SHOTS"); dir && *dir)
            savePng(std::filesystem::path(dir) /
                        (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
                    p);
        return p;
    }
    // The pixel at canvas point `c` (canvas units from the top left).
    static glm::ivec3 at(const Pixels& p, glm::vec2 c) {
        const std::uint8_t* px = p.at(static_cast<int>(c.x / 3), static_cast<int>(c.y / 3));
        return {px[0], px[1], px[2]};
    }
    static bool near(glm::ivec3 a, glm::ivec3 b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    SceneObject& placed(UiRect r) {
        SceneObject& o = world.createObject("Widget", ui);
        o.add<RectLayout>().pin(glm::vec2(0), r.size, r.min, glm::vec2(0));
        return o;
    }
    Image& image(UiRect r, Color c, ImageShape shape) {
        Image& img = placed(r).add<Image>();
        img.color = c;
        img.shape = shape;
        return img;
    }

    TypeRegistry registry;
    World world;
    Input input;
    EventSystem events;
    std::unique_ptr<DesktopFrontEnd> front;
    SceneObject* ui = nullptr;
};

TEST_F(SdlWindowPictures, RoundedPanelsCutTheirCornersAndCastASoftShadow) {
    Image& panel = image({{300, 150}, {1200, 600}}, {0.1f, 0.3f, 0.8f, 1}, ImageShape::Rounded);
    panel.cornerRadius = 150;
    panel.edge = 15;
    panel.shadow = 60;
    const Pixels p = shoot();

    const glm::ivec3 middle = at(p, {900, 450});
    EXPECT_TRUE(near(middle, {26, 77, 204}, 25)) << "the middle is the panel's colour";
    EXPECT_TRUE(near(at(p, {306, 156}), backdrop, 30)) << "the corner of the rectangle is cut away";
    EXPECT_TRUE(near(at(p, {900, 175}), middle, 40)) << "the top edge is not cut away in its middle";
    const glm::ivec3 rim = at(p, {900, 744});
    EXPECT_LT(rim.b, middle.b - 40) << "the edge inside the outline is darker";
    const glm::ivec3 below = at(p, {900, 780});
    EXPECT_LT(below.r, backdrop.r - 25) << "a shadow falls below the panel";
    EXPECT_TRUE(near(at(p, {900, 1000}), backdrop)) << "and fades out";
}

TEST_F(SdlWindowPictures, StarsAreFilledOrHollowFivePointedStars) {
    // Outer radius about 270 units; one point straight up from the centre.
    image({{100, 240}, {600, 600}}, {1, 0.8f, 0.1f, 1}, ImageShape::Star);
    Image& hollow = image({{1100, 240}, {600, 600}}, {1, 0.8f, 0.1f, 1}, ImageShape::Star);
    hollow.hollow = true;
    hollow.edge = 30;
    const Pixels p = shoot();

    const glm::vec2 filled(400, 540), outline(1400, 540);
    const float k = std::numbers::pi_v<float> / 5;  // half the angle between two points
    const glm::vec2 between = 200.f * glm::vec2(std::sin(k), -std::cos(k));
    EXPECT_TRUE(near(at(p, filled), {255, 204, 26}, 20)) << "the filled star's centre is filled";
    EXPECT_TRUE(near(at(p, filled + glm::vec2(0, -190)), {255, 204, 26}, 20)) << "so is its top point";
    EXPECT_TRUE(near(at(p, filled + between), backdrop)) << "between two points there is nothing";
    EXPECT_TRUE(near(at(p, outline), backdrop)) << "the hollow star's centre is empty";
    EXPECT_TRUE(near(at(p, outline + between), backdrop));
    int ink = 0;  // the outline along the top point's left flank
    for (int y = 300; y < 420; y += 6) ink += !near(at(p, {1400 - (y - 300) * 0.3f, static_cast<float>(y)}), backdrop);
    EXPECT_GT(ink, 3) << "its outline is drawn";
}

// Each run of quads is drawn with the UI shader's variant for it: a star after a panel is still a star.
TEST_F(SdlWindowPictures, AStarAfterAPanelInTheSameBatchIsStillAStar) {
    image({{1100, 240}, {600, 600}}, {0.1f, 0.3f, 0.8f, 1}, ImageShape::Rounded);
    image({{100, 240}, {600, 600}}, {1, 0.8f, 0.1f, 1}, ImageShape::Star);
    const Pixels p = shoot();

    const float k = std::numbers::pi_v<float> / 5;
    const glm::vec2 filled(400, 540), between = 200.f * glm::vec2(std::sin(k), -std::cos(k));
    EXPECT_TRUE(near(at(p, filled), {255, 204, 26}, 20)) << "the star is drawn";
    EXPECT_TRUE(near(at(p, filled + between), backdrop)) << "as a star, not as its box";
    EXPECT_TRUE(near(at(p, {1400, 540}), {26, 77, 204}, 25)) << "and the panel beside it";
}

// Wheels and steering wheels have variants of their own: each draws its own figure, side by side.
TEST_F(SdlWindowPictures, WheelsAndSteeringWheelsAreDrawnAsThemselves) {
    const glm::ivec3 yellow{230, 204, 26};
    image({{100, 240}, {600, 600}}, {0.9f, 0.8f, 0.1f, 1}, ImageShape::Wheel);            // radius 300
    image({{1100, 240}, {600, 600}}, {0.9f, 0.8f, 0.1f, 1}, ImageShape::SteeringWheel);  // radius 300
    const Pixels p = shoot();

    const glm::vec2 wheel(400, 540), steering(1400, 540);
    EXPECT_LT(at(p, wheel + glm::vec2(240, 0)).r, 80) << "the wheel's tyre is dark rubber";
    EXPECT_TRUE(near(at(p, wheel + glm::vec2(180, 0)), yellow, 30)) << "its rim is the colour";
    const float k = std::numbers::pi_v<float> / 5;  // between two of its five spokes
    EXPECT_TRUE(near(at(p, wheel + 120.f * glm::vec2(std::cos(k), std::sin(k))), backdrop)) << "with gaps between spokes";
    EXPECT_TRUE(near(at(p, steering), yellow, 30)) << "the steering wheel's hub";
    EXPECT_TRUE(near(at(p, steering + glm::vec2(0, -150)), backdrop)) << "no spoke goes up";
    EXPECT_TRUE(near(at(p, steering + glm::vec2(0, -252)), yellow, 30)) << "to its rim";
    EXPECT_TRUE(near(at(p, steering + glm::vec2(0, 150)), yellow, 30)) << "one goes down";
}

// Plain colours are drawn without a texture and text with its atlas, in whichever order they come:
// a letter stays a letter, and a rectangle or panel after it is its own colour, not the atlas's.
TEST_F(SdlWindowPictures, TextAndPlainShapesAfterItKeepTheirOwnLooks) {
    Text& t = placed({{100, 240}, {600, 600}}).add<Text>();
    t.text = "I";
    t.fontSize = 300;
    t.alignment = TextAlignment::Centre;
    t.color = {0, 0, 0, 1};
    image({{900, 240}, {300, 600}}, {0.9f, 0.1f, 0.1f, 1}, ImageShape::Rectangle);
    Image& panel = image({{1400, 240}, {400, 600}}, {0.1f, 0.3f, 0.8f, 1}, ImageShape::Rounded);
    panel.cornerRadius = 60;
    const Pixels p = shoot();

    EXPECT_LT(at(p, {400, 540}).r, 60) << "the letter is drawn";
    EXPECT_TRUE(near(at(p, {400 + 60, 540}), backdrop)) << "as a letter, not as its box";
    EXPECT_TRUE(near(at(p, {1050, 540}), {230, 26, 26}, 4)) << "the rectangle is its colour";
    EXPECT_TRUE(near(at(p, {1600, 540}), {26, 77, 204}, 4)) << "and so is the panel";
    EXPECT_TRUE(near(at(p, {1404, 244}), backdrop, 30)) << "with its corners cut";
}

TEST_F(SdlWindowPictures, WidgetsTurnWithTheirObject) {
    Image& bar = image({{660, 510}, {600, 60}}, {0.9f, 0.1f, 0.1f, 1}, ImageShape::Rectangle);
    bar.object().transform().setLocalRotation(glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(0, 0, 1)));
    const Pixels p = shoot();
    EXPECT_GT(at(p, {960, 330}).r, 200) << "turned upright, the bar reaches above its centre";
    EXPECT_TRUE(near(at(p, {1200, 540}), backdrop)) << "and no longer to the side";
}

TEST_F(SdlWindowPictures, IconsReplaceTheirWordsAndUnknownOnesShowTheWords) {
    if (!std::filesystem::exists(iconFontFile())) GTEST_SKIP() << "no icon font: install fonts-materialdesignicons-webfont";
    auto label = [&](UiRect r, const char* icon) {
        Text& t = placed(r).add<Text>();
        t.text = "I";
        t.icon = icon;
        t.fontSize = 300;
        t.alignment = TextAlignment::Centre;
        t.color = {0, 0, 0, 1};
    };
    label({{200, 240}, {600, 600}}, "stop");          // a filled square, half the icon's size
    label({{1100, 240}, {600, 600}}, "no-such-icon");  // the letter: a thin upright bar
    const Pixels p = shoot();
    EXPECT_LT(at(p, {500 + 45, 540}).r, 60) << "the square icon is drawn in place of the letter";
    EXPECT_LT(at(p, {1400, 540}).r, 60) << "an icon the font lacks shows the words";
    EXPECT_TRUE(near(at(p, {1400 + 45, 540}), backdrop)) << "(a letter, not a square)";
}

TEST_F(SdlWindowPictures, WithoutTheIconFontEveryIconShowsItsWords) {
    // A front end made while the icon font points nowhere.
    front.reset();
    setenv("FURROW_ICON_FONT", "/nonexistent/icons.ttf", 1);
    FrontEndSettings settings;
    settings.window.width = 640;
    settings.window.height = 360;
    settings.window.vsync = false;
    std::string error;
    front = DesktopFrontEnd::create(world, settings, error);
    unsetenv("FURROW_ICON_FONT");
    ASSERT_TRUE(front) << error;
    Text& t = placed({{660, 240}, {600, 600}}).add<Text>();
    t.text = "I";
    t.icon = "stop";
    t.fontSize = 300;
    t.alignment = TextAlignment::Centre;
    t.color = {0, 0, 0, 1};
    const Pixels p = shoot();
    EXPECT_LT(at(p, {960, 540}).r, 60) << "the words are drawn";
    EXPECT_TRUE(near(at(p, {960 + 45, 540}), backdrop)) << "and not the icon";
}

TEST_F(SdlWindowPictures, AHeldPedalLooksPressed) {
    Image& pedal = image({{660, 240}, {600, 600}}, {0.2f, 0.8f, 0.3f, 1}, ImageShape::Rounded);
    pedal.cornerRadius = 40;
    pedal.edge = 10;
    pedal.shadow = 40;
    pedal.object().add<PointerEvents>();
    const Pixels up = shoot();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 320, e.button.y = 180;
    e.button.windowID = front->window().id();
    SDL_PushEvent(&e);
    const Pixels down = shoot();
    EXPECT_TRUE(pedal.object().get<PointerEvents>()->isPressed());
    EXPECT_LT(at(down, {960, 540}).g, at(up, {960, 540}).g - 25) << "held, it is darker";
    EXPECT_GT(at(down, {960, 860}).r, at(up, {960, 860}).r + 20) << "and its shadow shrinks: it sits lower";
}

// The autopilot ends a run when its level is over, before the frames asked for: the screenshot
// is still the last frame (the finished level's panel).
TEST_F(SdlWindowPictures, ARunThatStopsEarlyStillSavesItsLastFrame) {
    image({{0, 0}, {1920, 1080}}, {0.1f, 0.7f, 0.2f, 1}, ImageShape::Rectangle);
    const auto file = std::filesystem::temp_directory_path() / "furrow-pictures-test" / "early.png";
    std::filesystem::remove_all(file.parent_path());
    int frames = 0;
    RunOptions options;
    options.frames = 1000;
    options.screenshot = file;
    options.stop = [&] { return frames >= 3; };
    EXPECT_EQ(front->run([&](float dt) { world.runFrame(dt), ++frames; }, options), 0);
    EXPECT_EQ(frames, 3);
    std::string error;
    const auto shot = loadPicture(file, error);
    ASSERT_TRUE(shot) << error;
    EXPECT_GT(shot->at(shot->width / 2, shot->height / 2)[1], 150) << "the picture of the last frame";
    std::filesystem::remove_all(file.parent_path());
}

}  // namespace

#endif
