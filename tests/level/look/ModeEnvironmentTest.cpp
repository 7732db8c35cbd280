// Each mode's light: the gameplay scene's ModeEnvironment puts the look of the chosen mode on the
// scene's sky, ambient, fog and sun when the level starts; a mode with no look changes nothing.
#include "app/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneLoader.h"
#include "game/level/LevelFlowTypes.h"
#include "game/level/ModeEnvironment.h"
#include "game/state/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Loads the real gameplay scene once for each of three modes and compares what is drawn with the
// look that ModeEnvironment lists, then checks that the looks differ from each other. A second
// test wires a small scene by hand and calls Apply directly. The chosen mode travels through the
// GameManager singleton, so it is set before the scene loads or Apply runs, and reset when a test
// ends. Colours are compared between modes as vectors without their alpha.
glm::vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

class ModeEnvironmentTest : public ::testing::Test {
protected:
    // The members are initialised in the order they are declared, so root must stay above runtime,
    // whose settings are built from it. The look-up keeps the level flow types from being
    // registered twice.
    ModeEnvironmentTest() : root(freshDirectory()), runtime(settings(root)) {
        if (!runtime.registry().find("GamePlayHandler")) registerLevelFlowTypes(runtime.registry());
    }
    // The world goes first, while the game state its components may use is still there. Removing
    // the folder with an error code keeps a failed delete from throwing out of the destructor.
    ~ModeEnvironmentTest() override {
        runtime.world().clear();
        GameManager::resetForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static fs::path freshDirectory() {
        static std::mt19937_64 random{std::random_device{}()};
        fs::path dir = fs::temp_directory_path() / ("furrow-look-" + std::to_string(random()));
        fs::create_directories(dir);
        return dir;
    }
    // Static because it runs in the constructor's initialiser list, before the runtime member
    // exists.
    static RuntimeSettings settings(const fs::path& root) {
        RuntimeSettings s;
        s.dataDirectory = root / "data";
        s.assetsDirectory = FURROW_ASSETS;
        s.writeLogFile = false;
        return s;
    }
    World& world() { return runtime.world(); }

    fs::path root;
    Runtime runtime;
};

TEST_F(ModeEnvironmentTest, EachModeOfTheGameplaySceneStartsInItsOwnLight) {
    struct Seen {
        glm::vec3 sky, ambient, fog, sun, sunDirection;
    };
    std::vector<Seen> seen;
    for (ModeType mode : {ModeType::Wheat, ModeType::Corn, ModeType::SunFlower}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The singleton outlives a scene, so the previous pass's state is dropped before the new
        // mode and level are set. Both must be in place before the load, since the look is chosen
        // as the level starts.
        GameManager::resetForTests();
        GameManager::Instance().modeType = mode;
        GameManager::Instance().currentLevelNumber = 1;
        std::string error;
        ASSERT_TRUE(runtime.scenes().loadNow("gameplay", &error)) << error;
        // The frames let the scene's components start before their results are read.
        runtime.runFrame();
        runtime.runFrame();
        const RenderSettings* s = RenderSettings::of(world());
        const Light* sun = Light::sun(world());
        const ModeEnvironment* env = world().findFirst<ModeEnvironment>();
        ASSERT_TRUE(s && sun && env);
        const ModeLook* look = env->lookFor(mode);
        ASSERT_NE(look, nullptr) << "the scene lists a look for every mode";
        EXPECT_EQ(s->ambientColor, look->ambientColor);
        EXPECT_EQ(s->fogColor, look->fogColor);
        EXPECT_EQ(s->fogStart, look->fogStart);
        EXPECT_EQ(s->skyMaterial().color, look->skyColor) << "the sky drawn is the named sky's own copy";
        EXPECT_EQ(sun->color, look->sunColor);
        EXPECT_EQ(sun->intensity, look->sunIntensity);
        EXPECT_TRUE(sun->shadows) << "the look keeps the sun casting";
        // Values are copied out because the next pass loads the scene again, and pointers into
        // this one must not be kept.
        seen.push_back({rgb(s->skyMaterial().color), rgb(s->ambientColor), rgb(s->fogColor), rgb(sun->color), sun->direction()});
    }
    ASSERT_EQ(seen.size(), 3u);
    // Compares the pairs 0-1, 0-2 and 1-2. For unit directions a distance of 0.05 is an angle of
    // about 3 degrees, so the suns must stand visibly apart.
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t b = a + 1; b < 3; ++b) {
            EXPECT_NE(seen[a].ambient, seen[b].ambient) << a << " and " << b;
            EXPECT_NE(seen[a].sky, seen[b].sky) << a << " and " << b;
            EXPECT_NE(seen[a].fog, seen[b].fog) << a << " and " << b;
            EXPECT_GT(glm::length(seen[a].sunDirection - seen[b].sunDirection), 0.05f) << a << " and " << b;
        }
    const Seen &wheat = seen[0], &corn = seen[1], &sunflower = seen[2];
    EXPECT_GT(wheat.fog.r, wheat.fog.b + 0.2f) << "wheat: a golden haze";
    EXPECT_GT(wheat.sun.r, wheat.sun.b + 0.3f) << "wheat: a low warm sun";
    EXPECT_GT(corn.ambient.g, std::max(corn.ambient.r, corn.ambient.b)) << "corn: green light";
    // The direction is the way the light travels, so a smaller y points more steeply down and
    // means a higher sun.
    EXPECT_LT(corn.sunDirection.y, wheat.sunDirection.y) << "corn: a higher sun than wheat";
    EXPECT_GT(std::min(sunflower.fog.r, sunflower.fog.g), sunflower.fog.b + 0.2f) << "sunflower: a yellow haze";
}

TEST_F(ModeEnvironmentTest, AModeWithoutALookKeepsTheSceneAsWritten) {
    SceneObject& o = world().createObject("Environment");
    RenderSettings& s = o.add<RenderSettings>();
    s.ambientColor = {0.1f, 0.2f, 0.3f, 1};
    Light& sun = world().createObject("Sun").add<Light>();
    sun.color = {0.5f, 0.5f, 0.5f, 1};
    ModeEnvironment& env = o.add<ModeEnvironment>();
    env.settings = &s;
    env.sun = &sun;
    ModeLook corn;
    corn.mode = ModeType::Corn;
    corn.ambientColor = {0.4f, 0.5f, 0.4f, 1};
    corn.skyColor = {0.3f, 0.6f, 0.9f, 1};
    env.looks = {corn};

    // The mode without a look comes first, while the scene still holds the values written above.
    // After the corn look was applied, there would be nothing left to show that Apply kept its
    // hands off.
    GameManager::Instance().modeType = ModeType::SunFlower;
    env.Apply();
    EXPECT_EQ(s.ambientColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(sun.color, (Color{0.5f, 0.5f, 0.5f, 1}));

    GameManager::Instance().modeType = ModeType::Corn;
    env.Apply();
    EXPECT_EQ(s.ambientColor, corn.ambientColor);
    // No sky is named in this scene, so the colour is read from the settings themselves, not from
    // a sky material as in the gameplay scene.
    EXPECT_EQ(s.skyColor, corn.skyColor) << "a plain sky takes the look's colour";
    EXPECT_EQ(sun.color, corn.sunColor);
}

}  // namespace
}  // namespace furrow
