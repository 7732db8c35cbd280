// The grain stream flows while the grain pours (the task's progress moving) and dries up when the
// trolley leaves the pipe or the task is done.
#include "ZonesFixture.h"

#include "engine/render/ParticleEffect.h"
#include "game/farming/GrainStream.h"

namespace furrow::zonetest {
namespace {

class GrainStreamTest : public ZoneSceneTest {
protected:
    // The stream at the pipe's spout, as the harvester carries it.
    void loadWithStream() {
        GameManager::Instance().playerType = PlayerType::Harvstor;
        load("zones_grain.json");
        SceneObject& spout = world.createObject("Spout", &at("Harvester/Pipe"));
        fx = &spout.add<ParticleEffect>();
        fx->emissionRate = 0;
        fx->maxParticles = 100;
        stream = &spout.add<GrainStream>();
        frames(2);
    }
    ParticleEffect* fx = nullptr;
    GrainStream* stream = nullptr;
};

TEST_F(GrainStreamTest, FlowsWhileTheGrainPoursAndDriesUpAfter) {
    loadWithStream();
    ASSERT_EQ(tc().currentTask.taskType, TaskType::Graining);
    seconds(0.5f);
    EXPECT_FALSE(stream->flowing()) << "no trolley under the pipe yet";
    EXPECT_EQ(fx->particleCount(), 0);

    moveTo("Trolley", {5, 0, 0});
    seconds(0.5f);
    EXPECT_TRUE(stream->flowing());
    EXPECT_EQ(fx->emissionRate, stream->rate);
    EXPECT_GT(fx->particleCount(), 10);

    moveTo("Trolley", {40, 0, 0});  // driven off half full
    seconds(0.5f);
    EXPECT_FALSE(stream->flowing()) << "the progress stopped, so does the stream";
    EXPECT_EQ(fx->emissionRate, 0);

    moveTo("Trolley", {5, 0, 0});
    seconds(4);  // the task completes and the level's tasks end
    EXPECT_EQ(gamePlay().levelCompleteCalls, 1);
    EXPECT_FALSE(stream->flowing()) << "nothing pours after the task";
    EXPECT_EQ(fx->poolGrowths(), 0);
}

}  // namespace
}  // namespace furrow::zonetest
