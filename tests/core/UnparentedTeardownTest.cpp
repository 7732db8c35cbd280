// A scene going (a switch, or the world cleared) while one of its objects is unparented by a
// disable hook: the new root goes with the scene, and the walk over the roots never reads a
// stale list.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace furrow {
namespace {

// Sends its children to the scene's root when it is disabled, as a heap of grain leaves its
// trolley.
class Unparenter : public Component {
public:
    static inline int destroyed = 0;

protected:
    void onDisabled() override {
        while (object().childCount() > 0) object().child(0)->setParent(nullptr, true);
    }
    void onDestroyed() override { ++destroyed; }
};

class UnparentedTeardownTest : public ::testing::TestWithParam<bool> {};

TEST_P(UnparentedTeardownTest, RootsAddedWhileTheSceneGoesGoWithIt) {
    TypeRegistry registry;
    registerCoreTypes(registry);
    World world(registry);
    Unparenter::destroyed = 0;
    // Enough roots that a root added during the walk makes the list grow.
    for (int i = 0; i < 64; ++i) {
        SceneObject& o = world.createObject("Holder" + std::to_string(i));
        o.add<Unparenter>();
        for (int c = 0; c < 3; ++c) world.createObject("Heap", &o).add<Unparenter>();
    }
    world.runFrame(1.f / 60.f);
    if (GetParam()) world.switchScene(world.makeScene("next"));
    else world.clear();
    EXPECT_EQ(Unparenter::destroyed, 64 * 4);
}

INSTANTIATE_TEST_SUITE_P(SwitchOrClear, UnparentedTeardownTest, ::testing::Bool());

}  // namespace
}  // namespace furrow
