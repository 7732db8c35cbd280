// The shipped first and menu scenes against the gameplay scene they lead to: the build list's
// order, the garage's tractors being the level's vehicles in the same order, one level list per
// mode with as many levels as the gameplay scene has, and a second tractor that a new player
// earns within a few levels.
#include "app/Runtime.h"
#include "engine/core/LateBinding.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneLoader.h"
#include "game/state/GameManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace furrow {
namespace {

namespace fs = std::filesystem;

class MenuSceneTest : public ::testing::Test {
protected:
    MenuSceneTest() : root(freshDirectory()), runtime(settings(root)) {}
    ~MenuSceneTest() override {
        runtime.world().clear();
        GameManager::resetForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static fs::path freshDirectory() {
        static std::mt19937_64 random{std::random_device{}()};
        fs::path dir = fs::temp_directory_path() / ("furrow-menu-scene-" + std::to_string(random()));
        fs::create_directories(dir);
        return dir;
    }
    static RuntimeSettings settings(const fs::path& root) {
        RuntimeSettings s;
        s.dataDirectory = root / "data";
        s.assetsDirectory = FURROW_ASSETS;
        s.writeLogFile = false;
        return s;
    }
    void load(const char* scene) {
        std::string error;
        ASSERT_TRUE(runtime.scenes().loadNow(scene, &error)) << error;
    }
    // The model file the vehicle's body draws (its first part with a model).
    std::string modelOf(const std::string& path) {
        SceneObject* body = runtime.world().findByPath(path + "/Body");
        for (std::size_t i = 0; body && i < body->childCount(); ++i)
            if (const MeshFilter* f = body->child(i)->get<MeshFilter>(); f && !f->model.empty()) return f->model;
        return "(no model at " + path + ")";
    }
    Value field(const std::string& path, const char* type, const char* name) {
        SceneObject* o = runtime.world().findByPath(path);
        return o ? readField(componentByClass(*o, type), name) : Value();
    }

    fs::path root;
    Runtime runtime;
};

TEST_F(MenuSceneTest, BuildListLeadsFromTheFirstSceneThroughTheMenuToTheLevels) {
    const BuildList& list = runtime.scenes().buildList();
    ASSERT_GE(list.count(), 3);  // other scenes (the behaviours showcase) may follow
    EXPECT_EQ(list.nameAt(0), "first");
    EXPECT_EQ(list.nameAt(1), "menu");
    EXPECT_EQ(list.nameAt(2), "gameplay");
    load("first");
    double next = -1;
    ASSERT_TRUE(field("Canvas/Consent", "ConsentScript", "nextSceneIndex").toNumber(next));
    EXPECT_EQ(next, 1);
}

TEST_F(MenuSceneTest, GarageShowsTheLevelsTractorsInTheirOrder) {
    // The level set-up keeps only the chosen vehicle once the scene is built, so the gameplay
    // scene's tractor list is read from its file: the model of each tractor, in order.
    std::ifstream file(fs::path(FURROW_ASSETS) / "scenes" / "gameplay.json");
    const nlohmann::json gameplay = nlohmann::json::parse(file, nullptr, true, true);
    std::vector<std::string> level;
    for (const auto& root : gameplay.at("objects")) {
        if (root.value("id", "") != "vehicles") continue;
        for (const auto& vehicle : root.at("children")) {
            if (vehicle.value("prefab", "") != "tractor") continue;
            for (const auto& o : vehicle.at("overrides"))
                if (o.value("component", "") == "MeshFilter") {
                    level.push_back(o.at("fields").at("model"));
                    break;
                }
        }
    }
    load("menu");
    std::vector<std::string> garage;
    std::vector<int> prices;
    for (int i = 0; runtime.world().findByPath("Garage/Tractors/Tractor" + std::to_string(i)); ++i) {
        const std::string path = "Garage/Tractors/Tractor" + std::to_string(i);
        garage.push_back(modelOf(path));
        const Value idValue = field(path, "GunInfo", "GunPlayerPrefID");
        const std::string* id = idValue.as<std::string>();
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(*id, std::to_string(i)) << "stored under Gun" << i;
        double price = -1;
        field(path, "GunInfo", "GunPrice").toNumber(price);
        prices.push_back(static_cast<int>(price));
    }
    ASSERT_GE(level.size(), 2u);
    EXPECT_EQ(garage, level) << "the shop's index is the level's vehicle index";
    EXPECT_EQ(prices.front(), 0) << "the first tractor is free";

    // Starting coins and the pay of a level without time to spare (200) buy the second tractor
    // within three levels.
    double coins = 0;
    field("MenuCanvas", "GameMainMenu", "Coins").toNumber(coins);
    EXPECT_LE(prices[1], static_cast<int>(coins) + 3 * 200);
}

TEST_F(MenuSceneTest, EachModeListsTheGameplayLevelsWithTheirObjectives) {
    load("menu");
    for (const char* mode : {"Wheat", "Corn", "SunFlower"}) {
        SCOPED_TRACE(mode);
        const std::string list = std::string("MenuCanvas/LevelSelection/") + mode + "Levels";
        const Value buttonsValue = field(list, "LevelSelection", "LevelButtons");
        const Value cardsValue = field(list, "LevelSelection", "LevelButtonsDetailed");
        const ValueList* buttons = buttonsValue.list();
        const ValueList* cards = cardsValue.list();
        ASSERT_TRUE(buttons && cards);
        EXPECT_EQ(buttons->size(), 8u) << "entry 0 and levels 1 to 7";
        EXPECT_EQ(cards->size(), buttons->size());
        for (int n = 1; n <= 7; ++n) {
            const std::string card = list + "/" + mode + "Objectives/Content/Card" + std::to_string(n) + "/Objective";
            const Value message = field(card, "AutoTyping", "typingMessage");
            const std::string* text = message.as<std::string>();
            ASSERT_NE(text, nullptr) << card;
            EXPECT_FALSE(text->empty()) << card;
        }
    }
}

}  // namespace
}  // namespace furrow
