// The loading screens: bar, labels and thresholds, the hold until the bar is nearly full, and
// loading from a paused level.
#include "tests/level/flow/FlowFixture.h"

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/menu/AsynLoadingScreen.h"
#include "game/menu/AsynLoadingScreenSlider.h"

#include <regex>

namespace furrow::flowtest {
namespace {

// A bar value and the full text it should produce.
struct LabelCase {
    float bar;
    const char* shown;
};

class LoadingLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LoadingLabelTest, LabelAndWholePercentFollowTheBar) {
    EXPECT_EQ(loadingInfoText(GetParam().bar), GetParam().shown);
}

// Each limit belongs to the lower label: 0.4 is still initializing and 0.7 still loading. The
// percentage is cut, not rounded, so 0.999 reads 99% and 100% appears only with a full bar.
INSTANTIATE_TEST_SUITE_P(Thresholds, LoadingLabelTest,
                         ::testing::Values(LabelCase{0.15f, "Initializing GamePlay Assets... 15%"},
                                           LabelCase{0.4f, "Initializing GamePlay Assets... 40%"},
                                           LabelCase{0.41f, "Loading Assets... 41%"},
                                           LabelCase{0.7f, "Loading Assets... 70%"},
                                           LabelCase{0.71f, "Finalizing GamePlay ... 71%"},
                                           LabelCase{0.999f, "Finalizing GamePlay ... 99%"},
                                           LabelCase{1.f, "Finalizing GamePlay ... 100%"}));

// The bar is progress / 0.95 + 0.15, so 0.475 gives 0.5 + 0.15 = 0.65. It passes 1 at a progress
// of 0.8075, and the function itself does not cap the result.
TEST(LoadingBarTest, StartsAtFifteenPercentAndIsFullFromEightyFivePercentOfTheLoad) {
    EXPECT_FLOAT_EQ(loadingBarValue(0), 0.15f);
    EXPECT_FLOAT_EQ(loadingBarValue(0.475f), 0.65f);
    EXPECT_NEAR(loadingBarValue(0.82f * 0.95f), 0.97f, 1e-6) << "the platform progress that lets the scene in";
    EXPECT_FLOAT_EQ(loadingBarValue(0.9f), 0.9f / 0.95f + 0.15f) << "held at 0.9: the widget keeps it at 1";
    EXPECT_FLOAT_EQ(loadingBarValue(1), 1.15f);
}

class LoadingScreenTest : public FlowTest {
protected:
    void SetUp() override {
        loadLevel();
        frames(1);
    }
    SceneObject& screenObject() { return *at("Panels/LoadingScreen"); }
    AsynLoadingScreenSlider& screen() { return *screenObject().get<AsynLoadingScreenSlider>(); }
    Slider& bar() { return *at("Panels/LoadingScreen/Bar")->get<Slider>(); }
    SceneObject& wheel() { return *at("Panels/LoadingScreen/Wheel"); }

    // What one watch() saw. Texts and bars are added in pairs, so the same index in both means the
    // same frame.
    struct Seen {
        std::vector<std::string> texts;
        std::vector<float> bars;
        float wheelZ = 0;  // the wheel's last angle about z, degrees
        bool switched = false;
    };
    // Runs frames until the level scene is replaced, or `stop` holds, or 20 s of wall time pass
    // (the load runs on a thread), noting what the screen showed once its load had started.
    Seen watch(const std::function<bool()>& stop = [] { return false; }) {
        Seen seen;
        // These references are taken while the level still exists and become empty when its
        // objects are destroyed. That is how the switch is noticed, and a path lookup afterwards
        // would no longer find them.
        Ref<SceneObject> level = &screenObject();
        Ref<SceneObject> spinner = &wheel();
        Ref<Slider> slider = &bar();
        Ref<Text> label = at("Panels/LoadingScreen/Percentage")->get<Text>();
        Ref<AsynLoadingScreenSlider> loader = &screen();
        runUntilLoaded([&] {
            // This check comes before the other references are used, because they go away together
            // with the level.
            if (!level) return true;
            if (loader->ao) {  // past the first half second
                seen.bars.push_back(slider->value());
                seen.texts.push_back(label->text);
                seen.wheelZ = glm::degrees(glm::roll(spinner->transform().localRotation()));
            }
            // Asked after the frame has been noted, so the frame on which the condition first
            // holds is part of the result.
            return stop();
        });
        seen.switched = !level;
        return seen;
    }
};

TEST_F(LoadingScreenTest, WaitsHalfASecondThenLoadsAndShowsConsistentLabels) {
    // Moves the bar off its start so that LoadScene() has something to put back to 0.15.
    bar().setValue(0.5f);
    screen().LoadScene("menu");
    EXPECT_TRUE(screenObject().activeSelf());
    Text& label = *at("Panels/LoadingScreen/Percentage")->get<Text>();
    // At once and through the first half second, the bar stands at its start and the label says so.
    EXPECT_FLOAT_EQ(bar().value(), 0.15f);
    EXPECT_EQ(label.text, "Initializing GamePlay Assets... 15%");
    // Stops just short of the half second, while there must still be no load operation.
    advance(0.45);
    EXPECT_EQ(screen().ao, nullptr) << "nothing loads during the first half second";
    EXPECT_FLOAT_EQ(bar().value(), 0.15f);
    EXPECT_EQ(label.text, "Initializing GamePlay Assets... 15%");

    const Seen seen = watch();
    ASSERT_TRUE(seen.switched);
    EXPECT_EQ(world().activeScene().name(), "menu");
    ASSERT_FALSE(seen.texts.empty());
    // The last label has a space before its dots and the other two have none.
    const std::regex shape(R"((Initializing GamePlay Assets\.\.\. |Loading Assets\.\.\. |Finalizing GamePlay \.\.\. )(\d+)%)");
    for (std::size_t i = 0; i < seen.texts.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(seen.texts[i], m, shape)) << seen.texts[i];
        // Building the label again from the bar noted in the same frame shows that the two are
        // never a frame apart.
        EXPECT_EQ(seen.texts[i], loadingInfoText(seen.bars[i]));
        EXPECT_GE(seen.bars[i], 0.15f);
    }
    EXPECT_LT(seen.wheelZ, 0) << "the wheel turns clockwise";
}

TEST_F(LoadingScreenTest, TheNewSceneWaitsUntilTheBarReadsNinetySevenPercent) {
    // The slider holds its value to the maximum, so the bar stops at 0.96 although the load would
    // take it past 1. That is just under the 0.97 the screen waits for.
    bar().maxValue = 0.96f;  // a bar that can never fill that far
    screen().LoadMainMenu();
    // The first watch ends when the scene is ready; the second then gives the screen 31 more
    // frames in which it could wrongly let the scene in.
    watch([&] { return screen().ao && screen().ao->readyToActivate(); });
    const Seen held = watch([n = 0]() mutable { return ++n > 30; });  // half a second more
    EXPECT_FALSE(held.switched);
    ASSERT_NE(screen().ao, nullptr);
    EXPECT_TRUE(screen().ao->readyToActivate()) << "loaded, held back at 0.9";
    EXPECT_FLOAT_EQ(screen().ao->progress(), 0.9f);
    // The percentage comes from the value the slider kept, not from the load's own progress, which
    // would read higher.
    EXPECT_EQ(held.texts.back(), "Finalizing GamePlay ... 96%");

    // Raising the maximum lets the bar reach 0.97, and the same load, still waiting, goes through
    // without a new request.
    bar().maxValue = 0.97f;
    EXPECT_TRUE(watch().switched);
    EXPECT_EQ(world().activeScene().name(), "menu");
}

TEST_F(LoadingScreenTest, LoadsFromAPausedLevelWithTheWheelStandingStill) {
    // Pausing sets the time scale to 0. The wheel turns on scaled time and so stays at angle 0,
    // while the wait before the load must not depend on it or the screen would hang.
    handler().Pause();
    ASSERT_FLOAT_EQ(world().time().scale(), 0);
    screen().LoadMainMenu();
    const Seen seen = watch();
    EXPECT_TRUE(seen.switched) << "the half-second wait runs on real time";
    EXPECT_FLOAT_EQ(seen.wheelZ, 0);
    EXPECT_FALSE(seen.texts.empty());
}

TEST_F(LoadingScreenTest, WithoutLoadingInfoTheTextStays) {
    screen().useLoadingInfo = false;
    // Set before the reload starts, so anything the screen writes would replace it and show.
    at("Panels/LoadingScreen/Percentage")->get<Text>()->text = "keep";
    screen().Reload();
    const Seen seen = watch();
    ASSERT_TRUE(seen.switched);
    for (const std::string& t : seen.texts) EXPECT_EQ(t, "keep");
    EXPECT_EQ(world().activeScene().name(), "gameplay") << "Reload loads the active scene again";
}

TEST_F(LoadingScreenTest, AnUnknownSceneIsRefusedAndTheScreenStaysUp) {
    // Empties the log so that a line naming the scene can only come from this load.
    log::clear();
    screen().LoadScene("no_such_scene");
    // A refused load also ends as done, so isDone() alone does not mean success and failed() is
    // checked separately.
    const Seen seen = watch([&] { return screen().ao && screen().ao->isDone(); });
    EXPECT_FALSE(seen.switched);
    EXPECT_TRUE(screenObject().activeInHierarchy());
    ASSERT_NE(screen().ao, nullptr);
    EXPECT_TRUE(screen().ao->failed());
    bool said = false;
    for (const std::string& line : log::lines()) said = said || line.find("no_such_scene") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(FlowTest, TheImageScreenFillsItsImage) {
    // A small scene of its own: the screen starts inactive, and its fill field points to the child
    // image by id.
    loadText(R"({ "objects": [
      { "id": "screen", "name": "Screen", "active": false,
        "components": [ { "type": "AsynLoadingScreen", "fields": { "LoadingFillImage": {"ref": "fill"}, "MainMenuSceneName": "menu" } } ],
        "children": [ { "id": "fill", "name": "Fill", "components": [ { "type": "Image", "fields": { "fillMethod": "Horizontal" } } ] } ] } ]})");
    Ref<Image> fill = at("Screen/Fill")->get<Image>();
    at("Screen")->get<AsynLoadingScreen>()->LoadMainMenu();
    // No frame has run since LoadMainMenu(), so the call itself must set the fill.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.15f) << "the bar's start, from the first frame";
    float shown = 0;
    ASSERT_TRUE(runUntilLoaded([&] {
        // Keeps the last fill seen while the image exists; once the scene is replaced the
        // reference is empty and the loop ends.
        if (fill) shown = fill->fillAmount();
        return !fill;
    }));
    EXPECT_GE(shown, 0.15f) << "the fill shows the bar";
    EXPECT_EQ(world().activeScene().name(), "menu");
}

}  // namespace
}  // namespace furrow::flowtest
