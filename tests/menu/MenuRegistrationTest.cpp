// Every menu and consent component is registered under its name and lives through its moments
// on a bare object, with none of its scene-set references filled: a half-built panel is logged
// or skipped, never a crash. Swipe_LevelType waits 2 s and needs two cards.
#include "tests/menu/MenuFixture.h"

#include "engine/ui/ScrollBar.h"
#include "game/menu/Swipe_LevelType.h"

namespace furrow::menutest {
namespace {

TEST_F(MenuTest, EveryMenuComponentLivesOnABareObject) {
    for (const char* name : {"GameMainMenu", "ModeSelectionNormal", "Swipe_LevelType", "LevelSelectionSimple",
                             "LevelSelection", "MissionSelection", "GunInfo", "GunSelection", "TouchToRotate",
                             "GunSelectionEffect", "TruckPlayerSeletion", "DailyReward", "SoundSetting", "SettingManager",
                             "Item_Selecter", "AvatarSelection", "ConsentScript", "Consent_LogoScreen", "RateUsHelper",
                             "AsynLoadingScreenSlider"}) {
        const ClassInfo* info = runtime->registry().find(name);
        ASSERT_TRUE(info && info->factory) << name;
        SceneObject& o = make(std::string("Bare") + name, nullptr, false);
        o.addComponent(info->factory());
        o.setActive(true);
        advance(2.5);
        for (const OperationInfo& op : info->operations)
            if (op.parameters.empty() && op.name != "ExitGame" && op.name != "Yes" && op.name != "No")
                callOperation(o.components().back().get(), op.name);
        advance(0.5);
        o.setActive(false);
        world().destroy(o);
        frames(1);
    }
}

TEST_F(MenuTest, CardsEnlargeOnlyAfterTwoSecondsAndOnlyWithANeighbour) {
    SceneObject& bar = make("Bar");
    ScrollBar& scroll = bar.add<ScrollBar>();
    scroll.setValue(1);
    SceneObject& cards = make("Cards", nullptr, false);
    Swipe_LevelType& s = cards.add<Swipe_LevelType>();
    s.scrollbar = &bar;
    for (int i = 0; i < 3; ++i) make("Card" + std::to_string(i), &cards);
    cards.setActive(true);
    advance(1.9);
    EXPECT_FLOAT_EQ(cards.child(2)->transform().localScale().x, 1);
    advance(0.2);
    EXPECT_FLOAT_EQ(cards.child(2)->transform().localScale().x, 1.4f);
    EXPECT_FLOAT_EQ(cards.child(0)->transform().localScale().x, 1);

    SceneObject& single = make("Single", nullptr, false);
    single.add<Swipe_LevelType>().scrollbar = &bar;
    make("OnlyCard", &single);
    single.setActive(true);
    advance(2.5);
    EXPECT_FLOAT_EQ(single.child(0)->transform().localScale().x, 1);
}

}  // namespace
}  // namespace furrow::menutest
