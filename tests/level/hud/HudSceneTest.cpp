// A HUD read from a scene file and driven by name, as the task sequencer and the level flow reach
// it: the field names of the scene data, the overloads chosen for calls by name and the events
// bound in the scene.
#include "HudFixture.h"

#include "engine/core/LateBinding.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/behaviours/AutoDisable.h"
#include "game/level/ArrowsHandler.h"
#include "game/level/ObjectiveHandler.h"

#include <optional>
#include <stdexcept>

namespace furrow::hudtest {
namespace {

class HudSceneTest : public HudTest {
protected:
    HudSceneTest() {
        loader.emplace(world, FURROW_ASSETS);
        std::string error;
        if (!loader->loadNow(std::string(FURROW_TEST_DATA) + "/level/hud_panels.json", &error))
            throw std::runtime_error(error);
        sounds = at("Sounds").get<FakeSoundManager>();
    }
    ~HudSceneTest() override {
        world.clear();
        loader.reset();
    }
    SceneObject& at(std::string_view path) const {
        SceneObject* o = world.findByPath(path);
        if (!o) throw std::runtime_error("no object " + std::string(path) + " in the test scene");
        return *o;
    }
    Component* byClass(std::string_view path, std::string_view type) const { return componentByClass(at(path), type); }
    std::string arrowsShown() const {
        std::string out;
        for (const char* group : {"Tools", "Levels", "Parking", "WareHouse"})
            if (at(std::string("Arrows/") + group).activeSelf()) out += group;
        return out;
    }

    std::optional<SceneLoader> loader;
};

TEST_F(HudSceneTest, SequencerCallsByNameReachTheSceneHud) {
    EXPECT_EQ(arrowsShown(), "Tools");
    EXPECT_EQ(ArrowsHandler::instance(), at("Arrows").get<ArrowsHandler>());

    // The task's message, as the sequencer passes it.
    callOperation(byClass("HUD/StooryTeller", "ObjectiveHandler"), "TypText", {Value(std::string("Plough the field"))});
    EXPECT_EQ(sounds->calls.front(), musicOff);
    seconds(2);
    EXPECT_EQ(at("HUD/StooryTeller/Message").get<Text>()->text, "Plough the field");
    EXPECT_EQ(sounds->countPrefix("PlayCustomeSoundClip(typing"), 17);
    EXPECT_EQ(sounds->calls.back(), musicOn) << "the scene binds the end of the typing to SoundsOn";

    // The progress bar, reset and filled by name with the sequencer's float arguments.
    Component* bar = byClass("HUD/FillBar", "FillBarHelpingScript");
    callOperation(bar, "ResetValues");
    EXPECT_EQ(at("HUD/FillBar/Percent").get<Text>()->text, "00 %");
    callOperation(bar, "Fill", {Value(1.0f), Value(2.0f)});
    EXPECT_EQ(at("HUD/FillBar/Percent").get<Text>()->text, "50 %");
    callOperation(bar, "Fill", {Value(2.0f), Value(2.0f)});
    EXPECT_EQ(arrowsShown(), "Levels") << "the completion event bound in the scene";

    callOperation(byClass("Arrows", "ArrowsHandler"), "EnableParkingArrows", {Value(true)});
    EXPECT_EQ(arrowsShown(), "Parking");

    // The fader by name: the two-second default and the level set-up's one second.
    Component* fader = byClass("HUD/Fader", "AutoImageFader");
    callOperation(fader, "FadedEffect", {Value(true), Value(1.0f)});
    EXPECT_TRUE(at("HUD/Fader").activeSelf());
    seconds(1.1f);
    EXPECT_FALSE(at("HUD/Fader").activeSelf());
    callOperation(fader, "FadedEffect", {Value(true)});
    seconds(1.5f);
    EXPECT_TRUE(at("HUD/Fader").activeSelf());
    seconds(0.6f);
    EXPECT_FALSE(at("HUD/Fader").activeSelf());

    // The level flow's reward count.
    callOperation(byClass("HUD/Reward", "CounnterEffect"), "StartCounnterEffect", {Value(250), Value(false)});
    seconds(0.6f);
    EXPECT_EQ(at("HUD/Reward").get<Text>()->text, "250");
}

TEST_F(HudSceneTest, TimedSequenceSwitchesOnAComponentOfTheScene) {
    // The pop-up's AutoDisable is off in the scene; the sequence switches it on after half a
    // second, which starts its one-and-a-half-second hide.
    auto* hide = at("HUD/Popup").get<AutoDisable>();
    seconds(0.4f);
    EXPECT_FALSE(hide->enabled());
    seconds(0.2f);
    EXPECT_TRUE(hide->enabled());
    seconds(1.3f);
    EXPECT_TRUE(at("HUD/Popup").activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(at("HUD/Popup").activeSelf());
}

}  // namespace
}  // namespace furrow::hudtest
