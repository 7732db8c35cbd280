// Clearing a world while its components' last moments destroy or make objects.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace furrow {
namespace {

// On its way out it destroys another root (as a level's components hide or remove effects) or
// makes a new one.
class Parting : public Component {
public:
    Ref<SceneObject> victim;
    bool makesOne = false;
    int* disabled = nullptr;

protected:
    void onDisabled() override {
        if (disabled) ++*disabled;
        if (SceneObject* v = victim.get()) world().destroy(*v);
        if (makesOne) world().createObject("MadeLate");
    }
};

TEST(TeardownTest, ClearingSurvivesHooksThatDestroyOrMakeRoots) {
    for (bool makes : {false, true}) {
        TypeRegistry registry;
        registerCoreTypes(registry);
        World world(registry);
        int disabled = 0;
        for (int i = 0; i < 4; ++i) world.createObject("Filler");
        SceneObject& victim = world.createObject("Victim");
        victim.add<Parting>().disabled = &disabled;
        auto& parting = world.createObject("Parting").add<Parting>();
        parting.victim = &victim;
        parting.makesOne = makes;
        parting.disabled = &disabled;
        for (int i = 0; i < 16; ++i) world.createObject("Filler");  // a longer list, so a reallocation shows
        world.clear();
        EXPECT_EQ(disabled, 2) << "every component had its last moment once";
        world.runFrame(1.f / 60);
    }
}

TEST(TeardownTest, SwitchingScenesSurvivesHooksThatDestroyRoots) {
    TypeRegistry registry;
    registerCoreTypes(registry);
    World world(registry);
    int disabled = 0;
    SceneObject& victim = world.createObject("Victim");
    victim.add<Parting>().disabled = &disabled;
    auto& parting = world.createObject("Parting").add<Parting>();
    parting.victim = &victim;
    parting.disabled = &disabled;
    for (int i = 0; i < 16; ++i) world.createObject("Filler");
    auto next = world.makeScene("next");
    world.switchScene(std::move(next));  // outside a frame: at once
    EXPECT_EQ(disabled, 2);
    EXPECT_EQ(world.findByPath("Victim"), nullptr);
    world.runFrame(1.f / 60);
}

}  // namespace
}  // namespace furrow
