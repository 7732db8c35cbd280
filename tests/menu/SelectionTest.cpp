// Mode, level and mission selection and the showroom camera: progress bars and their clamping,
// lists of different lengths, locked levels refused, scroll targets, first-run keys, the
// mission panel's timing, and a touch index past the fingers down.
#include "tests/menu/MenuFixture.h"

#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollBar.h"
#include "game/behaviours/InputDetectDrag.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/LevelSelectionSimple.h"
#include "game/menu/MissionSelection.h"
#include "game/menu/ModeSelectionNormal.h"
#include "game/menu/TouchToRotate.h"

#include <cmath>

namespace furrow::menutest {
namespace {

// The share is unlocked levels out of seven, cut to a whole percent: 2 of 7 is 28.57 and shows 28,
// 3 of 7 is 42.86 and shows 42. A count of 1 would give 14 but shows 0, since nothing is finished
// yet. Counts above seven stop at 100, and zero or less at 0.
TEST(ModeProgressTest, SevenLevelsMakeAHundredPercentAndOneShowsNothing) {
    struct Case {
        int unlocked;
        const char* shown;
    };
    for (const Case c : {Case{1, "0 %"}, Case{2, "28 %"}, Case{3, "42 %"}, Case{7, "100 %"}, Case{9, "100 %"},
                         Case{0, "0 %"}, Case{-4, "0 %"}})
        EXPECT_EQ(modeProgressText(modeProgress(c.unlocked)), c.shown) << c.unlocked;
}

TEST_F(MenuTest, ModeSelectionPicksWheatOnOpeningAndReadsBarsOnlyAsFarAsTheyGo) {
    gm().modeType = ModeType::SunFlower;
    // Stored for the mode current at this moment, SunFlower. Opening switches to Wheat, which has
    // no count of its own, so its bar must read 0 % and not the share for five levels.
    gm().SetLevelNumberUnlockForCurrentChapter(5);
    SceneObject& panel = make("Modes", nullptr, false);
    ModeSelectionNormal& m = panel.add<ModeSelectionNormal>();
    for (int i = 0; i < 3; ++i) {
        // The checks below reach the children by position, so the order of creation matters: the
        // icon with its animator is child 0, the hover mark child 1.
        Button& b = button("Mode" + std::to_string(i), &panel);
        make("Icon", &b.object()).add<Animator>();
        make("Hover", &b.object(), false);
        b.onClick.addListener([&m, i] { m.SelectMode(i); });
        m.ModesBtns.emplace_back(&b);
    }
    for (int i = 0; i < 2; ++i) {  // the third mode has no bar
        Image& bar = make("Bar" + std::to_string(i), &panel).add<Image>();
        bar.setFillAmount(0);
        make("Percent", &bar.object()).add<Text>();
        m.ModesLevelsFiller.emplace_back(&bar);
    }
    m.playBtn = &button("Play", &panel);
    // Switched off beforehand, so finding it on later proves that opening the panel made a pick.
    m.playBtn->interactable = false;
    panel.setActive(true);
    advance(1);

    EXPECT_EQ(gm().modeType, ModeType::Wheat);
    EXPECT_TRUE(m.ModesBtns[0]->object().child(1)->activeSelf());
    EXPECT_FALSE(m.ModesBtns[2]->object().child(1)->activeSelf());
    EXPECT_TRUE(m.playBtn->interactable);
    EXPECT_EQ(m.ModesLevelsFiller[0]->object().child(0)->get<Text>()->text, "0 %");
    // Index 2 has a button but no bar, so this pick would read past the end of the bar list if its
    // length were not checked. The hover mark and the running animator must move from the old
    // button to the new one.
    m.SelectMode(2);
    EXPECT_EQ(gm().modeType, ModeType::SunFlower);
    EXPECT_TRUE(m.ModesBtns[2]->object().child(1)->activeSelf());
    EXPECT_FALSE(m.ModesBtns[0]->object().child(1)->activeSelf());
    EXPECT_TRUE(m.ModesBtns[2]->object().child(0)->get<Animator>()->enabled());
    EXPECT_FALSE(m.ModesBtns[0]->object().child(0)->get<Animator>()->enabled());
}

TEST(LevelScrollTest, PositionsOfALongListAndGuardsForShortOnes) {
    EXPECT_FLOAT_EQ(levelScrollPosition(31, 1), 1);
    EXPECT_NEAR(levelScrollPosition(31, 14), 0.5667f, 1e-4);
    EXPECT_FLOAT_EQ(levelScrollPosition(31, 15), 0.5f);
    EXPECT_FLOAT_EQ(levelScrollPosition(31, 30), 0);
    EXPECT_FLOAT_EQ(levelScrollPosition(1, 1), 1) << "one card: nothing to divide by";
    EXPECT_FLOAT_EQ(levelScrollPosition(0, 1), 1);
}

class LevelSelectionTest : public MenuTest {
public:
    // Both loops include their upper bound, so a list for 7 levels has 8 entries: entry 0 is a
    // filler that lets the level number serve as the index. The panel is returned inactive; the
    // test stores its counts and mode first and then calls open().
    LevelSelection& list(int levels, int cards) {
        SceneObject& panel = make("Levels", nullptr, false);
        LevelSelection& l = panel.add<LevelSelection>();
        for (int k = 0; k <= levels; ++k) {
            Button& b = button("Level" + std::to_string(k), &panel);
            make("Marker", &b.object(), false);
            l.LevelButtons.emplace_back(&b.object());
        }
        for (int k = 0; k <= cards; ++k) {
            SceneObject& card = make("Card" + std::to_string(k), &panel);
            card.add<Image>();
            card.add<Button>();
            make("Objective", &card).add<Text>().text = "Plough the field";
            l.LevelButtonsDetailed.emplace_back(&card);
        }
        // Five different picture names, so a check can tell exactly which state was drawn.
        l.UnlockedImage = "open";
        l.lockedImage = "locked";
        l.selectedImg = "picked";
        l.unSelectedImg = "plain";
        l.lockedSelectedImg = "lockedCard";
        l.scrollBarLevels = &make("LevelsBar", &panel).add<ScrollBar>();
        l.scrollBarDescription = &make("CardsBar", &panel).add<ScrollBar>();
        l.LevelButtonsAnim = &make("Coins", &panel).add<Animator>();  // a name that is also a game key
        l.levelsDescriptionAnim = &make("CardsIntro", &panel).add<Animator>();
        return l;
    }
    // Switching off first makes this work for a new panel and for one already open: each call is a
    // fresh opening that reads the stored count again.
    void open(LevelSelection& l) {
        l.object().setActive(false);
        l.object().setActive(true);
    }
};

TEST_F(LevelSelectionTest, AFreshInstallOffersLevelOneOnlyAndRefusesLockedLevels) {
    LevelSelection& l = list(7, 7);
    // A level left over from earlier play; opening must replace it with the highest unlocked one,
    // here 1.
    gm().currentLevelNumber = 5;
    open(l);
    EXPECT_EQ(gm().currentLevelNumber, 1);
    EXPECT_TRUE(l.LevelButtons[1]->get<Button>()->enabled());
    EXPECT_FALSE(l.LevelButtons[2]->get<Button>()->enabled());
    EXPECT_EQ(l.LevelButtons[2]->get<Image>()->picture, "locked");
    EXPECT_EQ(l.LevelButtonsDetailed[1]->get<Image>()->picture, "picked");
    EXPECT_EQ(l.LevelButtonsDetailed[2]->get<Image>()->picture, "lockedCard");
    EXPECT_FLOAT_EQ(l.targettedValue, levelScrollPosition(8, 1));
    // Called directly, past the disabled button, so the refusal has to come from SelectLevel
    // itself.
    l.SelectLevel(3);
    EXPECT_EQ(gm().currentLevelNumber, 1) << "a locked level is refused";
}

TEST_F(LevelSelectionTest, AStoredCountOfZeroOrLessSelectsLevelOneAndAHighOneTheLast) {
    LevelSelection& l = list(7, 5);  // fewer cards than buttons
    // Pairs of stored count and level picked. 12 is cut to the last level, 7, which has a button
    // but no card because the cards end at 5, so the card list needs a bounds check of its own.
    for (const auto& [stored, picked] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{4, 4}, std::pair{12, 7}}) {
        gm().SetLevelNumberUnlockForCurrentChapter(stored);
        open(l);
        EXPECT_EQ(gm().currentLevelNumber, picked) << stored;
    }
}

// Level 20 is accepted because Corn has 25 unlocked. Its vertical target is 1 - 20/30 = 0.3333,
// while the other target has its own value, so the two must not be swapped. Wheat has nothing
// stored, and opening it must give level 1 and not Corn's 25.
TEST_F(LevelSelectionTest, UnlocksBelongToTheirModeAndScrollTargetsFollowThePick) {
    LevelSelection& l = list(30, 30);
    gm().modeType = ModeType::Corn;
    gm().SetLevelNumberUnlockForCurrentChapter(25);
    open(l);
    EXPECT_EQ(gm().currentLevelNumber, 25);
    l.SelectLevel(20);
    EXPECT_NEAR(l.targettedVerticalValue, 0.3333f, 1e-4);
    EXPECT_NEAR(l.targettedValue, 0.3080f, 1e-4);
    gm().modeType = ModeType::Wheat;
    open(l);
    EXPECT_EQ(gm().currentLevelNumber, 1);
}

TEST_F(LevelSelectionTest, ADraggedListStaysWhereThePlayerLeftItUntilTheNextPick) {
    LevelSelection& l = list(10, 10);
    l.changeSpeed = 5;
    l.scrollRectLevels = &l.scrollBarLevels->object().add<InputDetectDrag>();
    l.scrollRectDescription = &l.scrollBarDescription->object().add<InputDetectDrag>();
    gm().SetLevelNumberUnlockForCurrentChapter(8);
    open(l);
    // The flag stands in for a real drag and is set on the levels list only. That bar must keep
    // 0.9 while the card bar still moves to its target, so each list has to look at its own flag.
    l.scrollRectLevels->isDragging = true;
    l.scrollBarLevels->setValue(0.9f);
    advance(2);
    EXPECT_FLOAT_EQ(l.scrollBarLevels->value(), 0.9f);
    EXPECT_NEAR(l.scrollBarDescription->value(), l.targettedVerticalValue, 1e-3);
    // A pick has to clear the flag, or the list would ignore its target from then on. Two seconds
    // at speed 5 bring the bar within 0.001 of it.
    l.SelectLevel(2);
    EXPECT_FALSE(l.scrollRectLevels->isDragging);
    advance(2);
    EXPECT_NEAR(l.scrollBarLevels->value(), levelScrollPosition(11, 2), 1e-3);
}

// The played mark is stored under a key made from the animator's name. If the bare name were the
// key, storing the mark 1 under "Coins" would turn 750 coins into 1. The second opening finds the
// marks and keeps both animators off.
TEST_F(LevelSelectionTest, FirstRunAnimationsPlayOnceUnderKeysOfTheirOwn) {
    gm().SetCoins(750);
    LevelSelection& l = list(3, 3);
    open(l);
    EXPECT_TRUE(l.LevelButtonsAnim->enabled());
    EXPECT_EQ(gm().GetCoins(), 750) << "an animator named Coins writes no coins";
    EXPECT_EQ(prefs().getInt(LevelSelection::firstRunKey("Coins"), 0), 1);
    open(l);
    EXPECT_FALSE(l.LevelButtonsAnim->enabled());
    EXPECT_FALSE(l.levelsDescriptionAnim->enabled());
}

TEST_F(MenuTest, TheSimpleGridPassesAtMostLevelSevenAndRefusesLockedOnes) {
    SceneObject& panel = make("Grid", nullptr, false);
    LevelSelectionSimple& g = panel.add<LevelSelectionSimple>();
    for (int k = 0; k <= 9; ++k) g.LevelButtons.emplace_back(&button("L" + std::to_string(k), &panel).object());
    g.continueBtn = &button("Continue", &panel);
    panel.setActive(true);
    EXPECT_FALSE(g.continueBtn->interactable);
    g.SelectLevel(2);
    EXPECT_FALSE(g.continueBtn->interactable) << "level 2 is locked";
    // The count rises while the grid is open, so SelectLevel must read it at the tap. Button 9 is
    // then unlocked, but the level number handed on is capped at 7.
    gm().SetLevelNumberUnlockForCurrentChapter(9);
    g.SelectLevel(9);
    EXPECT_EQ(gm().currentLevelNumber, 7);
    EXPECT_TRUE(g.continueBtn->interactable);
}

// Expected course in seconds: titles begin at 1, 3 and 5, the first button fades out at 2 and
// returns at 3, the third returns at 7, and at 10 the walk starts over with the first title.
TEST_F(MenuTest, TheMissionWalkTypesFadesAndStartsOver) {
    SceneObject& panel = make("Missions", nullptr, false);
    MissionSelection& m = panel.add<MissionSelection>();
    for (int i = 0; i < 3; ++i) {
        m.GamisodeButtons.emplace_back(&button("Episode" + std::to_string(i), &panel));
        Text& title = text("Title" + std::to_string(i), &panel);
        // Neither empty nor part of the message, so the first change made by typing is noticed.
        title.text = "-";
        m.GamisodeTittleText.emplace_back(&title);
        m.GamisodeTilleMessage.push_back("AB");
    }
    m.UseFading = m.UseTypingEffect = true;
    m.fadeTime = 0.5f;
    m.typingDelay = 0.1f;
    panel.setActive(true);

    // -1 means not seen yet; each time is recorded once, at the first frame that shows the event.
    std::vector<double> typed(3, -1), fadedOut(3, -1), fadedIn(3, -1);
    double retyped = -1;
    const float step = 1.f / 60.f;
    for (double t = step; t < 10.5; t += step) {
        world().runFrame(step);
        for (std::size_t i = 0; i < 3; ++i) {
            const float alpha = imageOf(m.GamisodeButtons[i])->color.a;
            if (typed[i] < 0 && m.GamisodeTittleText[i]->text != "-") typed[i] = t;
            if (fadedOut[i] < 0 && alpha < 1) fadedOut[i] = t;
            // Alpha is still above 0 during the fade-out, which lasts 0.5 s. Waiting 0.6 s from
            // its start keeps that stretch from being taken for the return.
            if (fadedOut[i] > 0 && fadedIn[i] < 0 && alpha > 0 && t > fadedOut[i] + 0.6) fadedIn[i] = t;
        }
        // The title may also be empty when the first round starts typing, so only an empty title
        // after 9 s counts as the new round.
        if (t > 9 && retyped < 0 && m.GamisodeTittleText[0]->text.empty()) retyped = t;
    }
    // Two and a half frames, about 0.04 s, allow for events that land a frame or so late.
    const double frame = 2.5 * step;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(typed[i], 1 + 2.0 * static_cast<double>(i), frame) << i;
    EXPECT_NEAR(fadedOut[0], 2, frame);
    EXPECT_NEAR(fadedIn[0], 3, frame);
    EXPECT_NEAR(fadedIn[2], 7, frame);
    EXPECT_NEAR(retyped, 10, frame);

    Image& image = *imageOf(m.GamisodeButtons[1]);
    panel.setActive(false);
    image.color.a = 1;
    panel.setActive(true);  // the walk restarts; a fade of no time ends at once
    // No frame runs between this call and the check, so alpha must reach 0 inside FadeOut, without
    // dividing by the zero duration.
    m.FadeOut(&image, 0);
    EXPECT_FLOAT_EQ(image.color.a, 0);
}

// The rig starts at x = 0, so any sideways shift must come from circling the pivot; self-rotation
// is off to leave that as the only movement. With touch index 3 and a single finger down, the
// index has to be checked against the number of touches before it is used.
TEST_F(MenuTest, TheShowroomCameraTurnsWithAFingerWhateverTouchIndexIsSet) {
    SceneObject& pivot = make("Pivot");
    SceneObject& rig = make("Rig");
    rig.transform().setPosition({0, 2, -6});
    make("Camera", &rig).add<Camera>();
    SceneObject& o = make("Showroom", nullptr, false);
    TouchToRotate& t = o.add<TouchToRotate>();
    t.cameratoRotate = &rig;
    t.rotateAroud = &pivot;
    t.cameraSelfRotation.useSelfRoatation = false;
    t.cameraTouchRotation.touchIndex = 3;  // only one finger will be down
    t.cameraTouchRotation.TouchRotateSpeed = 2;
    o.setActive(true);
    frames(1);
    Input& input = *world().service<Input>();
    input.pointerDown(0, 500, 300);
    for (int i = 1; i <= 20; ++i) {
        // One frame after each 10-pixel step, so the component sees a steady drag from 500 to 700
        // and not one jump.
        input.pointerMove(0, 500.f + 10.f * static_cast<float>(i), 300);
        frames(1);
    }
    EXPECT_TRUE(t.touchDetected);
    EXPECT_GT(std::fabs(rig.transform().position().x), 0.01f) << "the rig turned about the pivot";
    input.pointerUp(0, 700, 300);
    frames(2);
    EXPECT_FALSE(t.touchDetected);
}

}  // namespace
}  // namespace furrow::menutest
