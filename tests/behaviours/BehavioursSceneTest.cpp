// The behaviours showcase as shipped: it loads and runs without a warning, its relays react to
// the visitor, and its pooled effects reuse their copies (nothing is made per use).
#include "app/Runtime.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/behaviours/AutoTriggerEvents.h"
#include "game/behaviours/ObjectPoolerHelper.h"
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

// Steps the scene through 840 frames and samples the number of objects in the world. The count at
// frame 60 is the baseline, and the highest count seen afterwards has to equal it, so one extra
// copy made at any later frame fails the test even if it is gone again by the end.
TEST(BehavioursSceneTest, RunsWithoutWarningsAndReusesItsPooledCopies) {
    const fs::path root = fs::temp_directory_path() / ("furrow-behaviours-" + std::to_string(std::random_device{}()));
    {
        RuntimeSettings settings;
        settings.dataDirectory = root / "data";
        settings.assetsDirectory = FURROW_ASSETS;
        settings.writeLogFile = false;
        Runtime runtime(settings);
        // Cleared once the runtime is built, so the check at the end covers what loading and
        // running the scene log, not what start-up logged.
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
            // The first 60 frames may still create objects, such as the first pooled copies.
            // Frames 61 to 839 are held to the count taken here.
            if (frame == 60) objectsAfterStart = countObjects();
            if (frame > 60) mostObjects = std::max(mostObjects, countObjects());
        }
        EXPECT_GT(lampOn, 0) << "the visitor passed through the relay zone";
        // The two counters add up to 840, so the lamp may be on for at most 419 frames. A lamp
        // that is switched on early and never goes off again fails here.
        EXPECT_GT(lampOff, lampOn);
        EXPECT_EQ(mostObjects, objectsAfterStart) << "pooled effects reuse their copies";
        // Searching backwards from position 0 can match only at the start of the line, so a line
        // that merely mentions the word warning further on is accepted.
        for (const std::string& line : log::lines())
            EXPECT_TRUE(line.rfind("[warning]", 0) != 0 && line.rfind("[error]", 0) != 0) << line;
        world.clear();
    }
    // The pooler and the game manager are singletons that outlive the runtime above, so their
    // state is dropped here and does not reach the next test in the same process.
    ObjectPooler::instance().clear();
    GameManager::resetForTests();
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The grain stations of the gameplay scene: every part of the vehicle entering one puffs grain
// from its pool, and puffs come back to the pool instead of piling up.
TEST(BehavioursSceneTest, GameplayStationsPuffPooledGrain) {
    const fs::path root = fs::temp_directory_path() / ("furrow-stations-" + std::to_string(std::random_device{}()));
    {
        RuntimeSettings settings;
        settings.dataDirectory = root / "data";
        settings.assetsDirectory = FURROW_ASSETS;
        settings.writeLogFile = false;
        Runtime runtime(settings);
        GameManager::resetForTests();
        // Set after the reset, which would discard it, and before the load, so that the scene
        // starts with level 7 already chosen.
        GameManager::Instance().currentLevelNumber = 7;
        std::string error;
        ASSERT_TRUE(runtime.scenes().loadNow("gameplay", &error)) << error;
        runtime.runFrame();
        runtime.runFrame();
        World& world = runtime.world();
        const auto helpers = world.findAll<ObjectPoolerHelper>(true);
        ASSERT_FALSE(helpers.empty());
        ObjectPoolerHelper* helper = helpers.front();
        SceneObject* station = helper->object().parent();
        station->setActive(true);  // as the task sequencer shows it
        AutoTriggerEvents* zone = station->getInChildren<AutoTriggerEvents>();
        ASSERT_NE(zone, nullptr);
        SceneObject& part = world.createObject("VehiclePart");
        part.setTag("Player");
        auto& collider = part.add<BoxCollider>();
        std::size_t objects = 0;
        for (int i = 0; i < 12; ++i) {
            // The contact is delivered straight to the relay, so the part needs no placing or
            // moving and exactly 12 contacts arrive.
            PhysicsMessages::triggerEntered(*zone, collider);
            for (int f = 0; f < 30; ++f) runtime.runFrame();  // a puff hides itself after 1.5 s
            std::size_t n = 0;
            world.visitObjects([&](SceneObject&) { ++n; return false; });
            // The baseline is taken after the second contact, so the first two may still add
            // objects. Contacts 2 to 11 must leave the count as it is.
            if (i == 1) objects = n;
            if (i > 1) {
                EXPECT_EQ(n, objects) << "puff " << i << " reused a copy";
            }
        }
        ASSERT_EQ(helper->pooler.size(), 1u);
        int shown = 0;
        for (const Ref<SceneObject>& copy : helper->pooler[0].pooledObjects) shown += copy->activeSelf();
        // Twelve contacts are served by four copies, which means three uses for a copy on average.
        EXPECT_EQ(helper->pooler[0].pooledObjects.size(), 4u);
        EXPECT_GE(shown, 2) << "puffs overlap: more than one copy out at a time";
        world.clear();
    }
    ObjectPooler::instance().clear();
    GameManager::resetForTests();
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace furrow
