// Texture scrolling, picture cycling and the one-time material swap.
#include "../level/hud/HudFixture.h"

#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/behaviours/AutoIMageChaneg.h"
#include "game/behaviours/AutoMaterialArrowMove.h"
#include "game/behaviours/AutoMaterialChange.h"
#include "game/level/AutoImageFader.h"

namespace furrow::hudtest {
namespace {

// The scroll tests build their arrows through a helper that adds the renderer before the scroller
// and hands the renderer back through an optional pointer. The handler made by startLevel is what
// makes a scene count as a running level; without it the scroller behaves as in the menu.
class FadesTest : public HudTest {
protected:
    AutoMaterialArrowMove& arrow(MeshRenderer** renderer = nullptr) {
        SceneObject& o = object("Arrow");
        auto& r = o.add<MeshRenderer>();
        if (renderer) *renderer = &r;
        return o.add<AutoMaterialArrowMove>();
    }
    void startLevel() { object("Flow").add<FakeGamePlayHandler>(); }
};

TEST_F(FadesTest, ArrowTextureScrollsHalfAUnitPerSecondOnItsOwnMaterial) {
    // This renderer is left with the same default material as the arrow. Its offset must stay at
    // zero, which shows that the scroller works on a copy of its own and not on the shared
    // material.
    SceneObject& other = object("SharesTheMaterial");
    auto& otherRenderer = other.add<MeshRenderer>();
    MeshRenderer* renderer = nullptr;
    arrow(&renderer);
    frames(1);  // the first frame takes the material and sets the tiling
    seconds(1);
    // The offset runs towards negative x. At half a unit a second one frame moves it by about
    // 0.008, so the tolerance of 0.02 allows for roughly two frames.
    EXPECT_NEAR(renderer->drawnMaterial().textureOffset.x, -0.5f, 0.02f);
    EXPECT_EQ(renderer->drawnMaterial().textureOffset.y, 0);
    EXPECT_EQ(renderer->drawnMaterial().textureScale, glm::vec2(3, 1));
    EXPECT_EQ(otherRenderer.drawnMaterial().textureOffset, glm::vec2(0));
    pause();
    const glm::vec2 held = renderer->drawnMaterial().textureOffset;
    seconds(1);
    EXPECT_EQ(renderer->drawnMaterial().textureOffset, held) << "a pause holds the arrows";
}

TEST_F(FadesTest, ArrowStopsWithTheLevelButNotOutsideOne) {
    for (bool inLevel : {true, false}) {
        SCOPED_TRACE(inLevel ? "in a level" : "in the menu");
        if (inLevel) startLevel();
        MeshRenderer* renderer = nullptr;
        // The Ref becomes empty when the component is destroyed, so it can be tested afterwards,
        // where a plain reference would dangle.
        const Ref<AutoMaterialArrowMove> scroller = &arrow(&renderer);
        seconds(0.5f);
        GameManager::Instance().GameStoped = true;  // completed, or left over from the last level
        // The flag is noticed in this frame, so the offset read after it is the final one in a
        // level. Outside a level it is just a point to measure on from.
        frames(1);
        const glm::vec2 atStop = renderer->drawnMaterial().textureOffset;
        seconds(0.5f);
        if (inLevel) {
            EXPECT_FALSE(scroller) << "the scroller removes itself at the end of the frame the level ends";
            EXPECT_EQ(renderer->drawnMaterial().textureOffset, atStop);
        } else {
            EXPECT_TRUE(scroller);
            // Half a second of scrolling moves the offset by 0.25, so asking for more than 0.2
            // leaves room for the frame steps.
            EXPECT_LT(renderer->drawnMaterial().textureOffset.x, atStop.x - 0.2f);
        }
        // The flag lives in the shared game manager, so it is put back before the next case
        // begins.
        GameManager::Instance().GameStoped = false;
        clearScene();
    }
}

TEST_F(FadesTest, ArrowWithoutARendererWarnsOnce) {
    log::clear();
    object("Bare").add<AutoMaterialArrowMove>();
    // About 12 frames pass, so a warning repeated every frame would be counted about 12 times.
    seconds(0.2f);
    const auto lines = log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("MeshRenderer") != std::string::npos; }), 1);
}

TEST_F(FadesTest, PictureCyclingChangesAndFadesByItsDelay) {
    struct Case {
        bool onEnable;
        float delay;
        int changes;  // in 2.75 s after one enabling
    };
    // With onEnable set, the one change comes at the enabling itself and the delay brings no more.
    // Otherwise a delay of 1 gives changes at 1 and 2 s, and a delay of 0.5 gives them at 0.5, 1,
    // 1.5, 2 and 2.5 s. Stopping at 2.75 s leaves the last fade time to finish.
    for (const Case c : {Case{true, 1, 1}, Case{false, 1, 2}, Case{false, 0.5f, 5}}) {
        SCOPED_TRACE(::testing::Message() << "onEnable " << c.onEnable << " delay " << c.delay);
        SceneObject& host = object("Picture", nullptr, false);
        auto& image = host.add<Image>();
        host.add<AutoImageFader>().offAfterCall = false;
        auto& cycler = host.add<AutoIMageChaneg>();
        cycler.onEnable = c.onEnable;
        cycler.delay = c.delay;
        cycler.spritestoChange = {"a", "b", "c"};
        // Each change restarts the fade from transparent, also when the same picture comes again.
        int changes = 0;
        float alpha = image.color.a;
        auto count = [&] {
            // A fade raises alpha in small steps, so a drop of more than a half between two looks
            // can only be a restart.
            if (image.color.a < alpha - 0.5f) ++changes;
            alpha = image.color.a;
        };
        host.setActive(true);
        // Looks once before any frame has run, so a change made inside the activation is compared
        // with the alpha from before it.
        count();
        for (int f = 0; f < 165; ++f) {
            frames(1);
            count();
        }
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(image.picture, cycler.spritestoChange[static_cast<std::size_t>(cycler.currentImage)]);
        EXPECT_GT(image.color.a, 0.9f) << "the fade ends opaque";
        clearScene();
    }
}

TEST_F(FadesTest, PictureCyclingWithoutPicturesDoesNothing) {
    log::clear();
    SceneObject& host = object("Empty", nullptr, false);
    auto& image = host.add<Image>();
    auto& cycler = host.add<AutoIMageChaneg>();
    cycler.delay = 0;  // every frame; still no division and no crash
    host.setActive(true);
    // With a delay of 0 the cycler is due in about 30 frames here, yet the empty list may be
    // reported just once. An index taken modulo the number of pictures would divide by zero.
    seconds(0.5f);
    EXPECT_TRUE(image.picture.empty());
    EXPECT_EQ(log::lines().size(), 1u);
}

TEST_F(FadesTest, MaterialSwapHappensOnceAndTheSwapperGoes) {
    SceneObject& target = object("Barn");
    auto& renderer = target.add<MeshRenderer>();
    renderer.materials = {"wood"};
    SceneObject& host = object("Swapper", nullptr, false);
    auto& swap = host.add<AutoMaterialChange>();
    swap.materialA = "wood_burnt";
    swap.mesh = &renderer;
    const Ref<AutoMaterialChange> swapper = &swap;
    host.setActive(true);
    // The swap is done during the activation, before any frame runs. The component itself goes at
    // the end of the following frame.
    EXPECT_EQ(renderer.materials, std::vector<std::string>{"wood_burnt"});
    frames(1);
    EXPECT_FALSE(swapper);
    // The old material is put back by hand and the host enabled again. It keeps "wood" because no
    // swapper is left to replace it.
    renderer.materials = {"wood"};
    host.setActive(false);
    host.setActive(true);
    EXPECT_EQ(renderer.materials, std::vector<std::string>{"wood"});
}

}  // namespace
}  // namespace furrow::hudtest
