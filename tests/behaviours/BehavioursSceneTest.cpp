// The behaviours showcase as shipped: it loads and runs without a warning, its relays react to
// the visitor, and its pooled effects reuse their copies (nothing is made per use).
#include "app/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/behaviours/ObjectPooler.h"
#include "game/state/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace furrow {
namespace {

namespace fs = std::filesystem;

TEST(BehavioursSceneTest, RunsWithoutWarningsAndReusesItsPooledCopies) {
    const fs::path root = fs::temp_directory_path() / ("furrow-behaviours-" + std::to_string(std::random_device{}()));
    {
        RuntimeSettings settings;
        settings.dataDirectory = root / "data";
        settings.assetsDirectory = FURROW_ASSETS;
        settings.writeLogFile = false;
        Runtime runtime(settings);
        log::clear();
        std::string error;
        ASSERT_TRUE(runtime.scenes().loadNow("behaviours", &error)) << error;
        World& world = runtime.world();
        SceneObject* lamp = world.findByPath("ColliderEvents/Lamp");
        ASSERT_NE(lamp, nullptr);
        int lampOn = 0, lampOff = 0;
        std::size_t objectsAfterStart = 0, mostObjects = 0;
        auto countObjects = [&] {
            std::size_t n = 0;
            world.visitObjects([&](SceneObject&) { ++n; return false; });
            return n;
        };
        for (int frame = 0; frame < 60 * 14; ++frame) {
            runtime.runFrame();
            (lamp->activeSelf() ? lampOn : lampOff)++;
            if (frame == 60) objectsAfterStart = countObjects();
            if (frame > 60) mostObjects = std::max(mostObjects, countObjects());
        }
        EXPECT_GT(lampOn, 0) << "the visitor passed through the relay zone";
        EXPECT_GT(lampOff, lampOn);
        EXPECT_EQ(mostObjects, objectsAfterStart) << "pooled effects reuse their copies";
        for (const std::string& line : log::lines())
            EXPECT_TRUE(line.rfind("[warning]", 0) != 0 && line.rfind("[error]", 0) != 0) << line;
        world.clear();
    }
    ObjectPooler::instance().clear();
    GameManager::resetForTests();
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace furrow
