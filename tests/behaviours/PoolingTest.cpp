// The pool: copies made up front and handed out in turn, per-list counters, records found by
// type, and pools that empty themselves when their copies go with their scene.
#include "../level/hud/HudFixture.h"

#include "engine/log/Log.h"
#include "game/behaviours/ObjectPooler.h"
#include "game/behaviours/ObjectPoolerHelper.h"

namespace furrow::hudtest {
namespace {

// Clears the pooler before and after each test. ObjectPooler::instance() is one object shared by
// the whole process, so copies and counters left by one test would otherwise reach the next. The
// clearing in the destructor runs before the base fixture is torn down.
class PoolingTest : public HudTest {
protected:
    PoolingTest() { ObjectPooler::instance().clear(); }
    ~PoolingTest() override { ObjectPooler::instance().clear(); }
    ObjectPooler& pooler = ObjectPooler::instance();
};

TEST_F(PoolingTest, SimplePoolHandsOutInTurnAndAnswersNothingWhileFull) {
    SceneObject& crate = object("Crate");
    pooler.CreatePooledObject(crate, nullptr, 3);
    std::vector<SceneObject*> taken;
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = pooler.GetPooledObject();
        ASSERT_NE(o, nullptr);
        // Being active is what marks a copy as out, and here the taker has to switch it on. Three
        // active copies fill the pool of three, so the fourth take comes back empty.
        o->setActive(true);
        taken.push_back(o);
    }
    EXPECT_EQ(taken[0]->name(), "Crate0");
    EXPECT_EQ(taken[2]->name(), "Crate2");
    EXPECT_EQ(pooler.GetPooledObject(), nullptr) << "slot 0 is still out";
    EXPECT_TRUE(pooler.RecyclePooledObject(*taken[0]));
    // Copies 1 and 2 are still active, so the recycled copy is the only one that can be handed
    // out.
    EXPECT_EQ(pooler.GetPooledObject(), taken[0]);
    EXPECT_FALSE(pooler.RecyclePooledObject(crate)) << "not a copy of the pool";
}

TEST_F(PoolingTest, MakingTheSimplePoolAgainReplacesIt) {
    SceneObject& crate = object("Crate");
    pooler.CreatePooledObject(crate, nullptr, 3);
    // A Ref turns false once its object is destroyed, so it can tell later whether the replaced
    // copy still exists.
    const Ref<SceneObject> first = pooler.objectsPooled.objects[0];
    pooler.CreatePooledObject(crate, nullptr, 3);
    EXPECT_EQ(pooler.objectsPooled.objects.size(), 3u);
    EXPECT_TRUE(first) << "the old copies stay in the scene";
    EXPECT_FALSE(first->activeSelf());
    EXPECT_NE(pooler.GetPooledObject(), first.get());
}

TEST_F(PoolingTest, ListsKeepTheirOwnCountersAndNames) {
    SceneObject& dust = object("Dust");
    SceneObject& parent = object("Effects");
    // This overload takes the count before the parent and returns a list the caller keeps; the one
    // with the parent first fills the pooler's own objectsPooled.
    PooledList big = pooler.CreatePooledObject(dust, 3, &parent);
    PooledList small = pooler.CreatePooledObject(dust, 1, nullptr);
    EXPECT_EQ(big.objects[1]->name(), "Dust 1");
    EXPECT_EQ(big.objects[1]->parent(), &parent);
    EXPECT_FALSE(big.objects[1]->activeSelf());
    EXPECT_EQ(pooler.GetPooledObject(big), big.objects[0].get());
    // Nothing activated the first copy, yet the second take gives the next one: each take moves
    // the list's counter on.
    EXPECT_EQ(pooler.GetPooledObject(big), big.objects[1].get());
    // A counter shared with the big list would now point past the small one.
    EXPECT_EQ(pooler.GetPooledObject(small), small.objects[0].get());
    EXPECT_EQ(pooler.GetPooledObject(big), big.objects[2].get());
}

TEST_F(PoolingTest, PoolsOfAnUnloadedSceneAreEmptyAndSayHowToFillThem) {
    SceneObject& crate = object("Crate");
    pooler.CreatePooledObject(crate, nullptr, 2);
    PooledList list = pooler.CreatePooledObject(crate, 2, nullptr);
    clearScene();  // the scene goes, and its copies with it
    log::clear();
    EXPECT_EQ(pooler.GetPooledObject(), nullptr);
    EXPECT_EQ(pooler.GetPooledObject(list), nullptr);
    EXPECT_EQ(pooler.GetPooledObject(), nullptr);
    // The takes and this call all meet destroyed copies; the dead records are dropped and the one
    // warning is not repeated.
    pooler.EnablePooledObject(true);
    EXPECT_TRUE(pooler.objectsPooled.objects.empty());
    const auto lines = log::lines();
    ASSERT_EQ(lines.size(), 1u) << "one warning until a pool is made again";
    EXPECT_NE(lines[0].find("create it"), std::string::npos);
}

TEST_F(PoolingTest, HelperSpawnsAtItsPlaceByNumberOrType) {
    SceneObject& splash = object("Splash", nullptr, false);
    SceneObject& grain = object("Grain", nullptr, false);
    SceneObject& spawner = object("Spawner");
    spawner.transform().setPosition({4, 0, 2});
    auto& helper = spawner.add<ObjectPoolerHelper>();
    // Each record starts with its type, template and number of copies; the helper fills
    // pooledObjects itself.
    helper.pooler = {{PoolObjectType::Anonymouse, &splash, 2, {}, 0}, {PoolObjectType::Bomb, &grain, 1, {}, 0}};
    frames(1);  // the pools are made before the first frame
    ASSERT_EQ(helper.pooler[0].pooledObjects.size(), 2u);
    struct Case {
        std::function<Ref<SceneObject>()> take;
        const char* expected;  // the name of the copy spawned, or "" for none
    };
    // The rows share one helper and depend on their order. The second takes the only Grain, so the
    // next two find none, by type or by index 1; the first takes Splash 0, so the fifth gets
    // Splash 1.
    const Case cases[] = {
        {[&] { return helper.GetFromPoolList(0); }, "Splash 0"},
        {[&] { return helper.GetFromPoolList(PoolObjectType::Bomb); }, "Grain 0"},
        {[&] { return helper.GetFromPoolList(PoolObjectType::Bomb); }, ""},  // its one copy is out
        {[&] { return helper.GetFromPoolList(1); }, ""},
        {[&] { return helper.GetFromPoolList(PoolObjectType::Anonymouse); }, "Splash 1"},
        {[&] { return helper.GetFromPoolList(PoolObjectType::None); }, ""},  // None is no index
        {[&] { return helper.GetFromPoolList(PoolObjectType::Bullet); }, ""},
        {[&] { return helper.GetFromPoolList(7); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const Ref<SceneObject> got = c.take();
        EXPECT_EQ(got ? got->name() : std::string(), c.expected);
        // Unlike the pooler's own take, the helper switches the copy on and moves it to the
        // spawner's position.
        if (got) {
            EXPECT_TRUE(got->activeSelf());
            EXPECT_EQ(got->transform().position(), glm::vec3(4, 0, 2));
        }
    }
    SceneObject* firstGrain = helper.pooler[1].pooledObjects[0].get();
    // Recycling switches the copy off, which frees the Bomb pool's single slot for the next take.
    helper.RecyclePooledObj(PoolObjectType::Bomb, firstGrain);
    EXPECT_FALSE(firstGrain->activeSelf());
    EXPECT_EQ(helper.GetFromPoolList(PoolObjectType::Bomb).get(), firstGrain);
}

TEST_F(PoolingTest, HelperMakesItsPoolsAtTheFirstTakeIfThatComesFirst) {
    SceneObject& splash = object("Splash", nullptr, false);
    SceneObject& spawner = object("Spawner", nullptr, false);
    auto& helper = spawner.add<ObjectPoolerHelper>();
    helper.pooler = {{PoolObjectType::Anonymouse, &splash, 2, {}, 0}};
    spawner.setActive(true);
    EXPECT_EQ(helper.GetFromPoolList(0)->name(), "Splash 0") << "taken before the helper's first frame";
    frames(1);
    // Two copies, not four: the helper's first frame finds the pools already made by the early
    // take.
    EXPECT_EQ(helper.pooler[0].pooledObjects.size(), 2u) << "made once";
}

TEST_F(PoolingTest, HelperWithoutCopiesWarnsOnce) {
    auto& helper = object("Spawner").add<ObjectPoolerHelper>();
    helper.createOnStart = false;
    // The record asks for three copies but has no template, so there is nothing to copy from.
    helper.pooler = {{PoolObjectType::Anonymouse, {}, 3, {}, 0}};
    frames(1);
    log::clear();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(helper.GetFromPoolList(0));
    const auto lines = log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("[warning]") != std::string::npos; }), 1);
}

}  // namespace
}  // namespace furrow::hudtest
