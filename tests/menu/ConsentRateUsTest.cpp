// The consent dialog (accepted once for good, declined asks again) and the rate-us panel (stars,
// the store page above three, the flag the level flow reads).
#include "tests/menu/MenuFixture.h"

#include "game/services/ConsentScript.h"
#include "game/services/RateUsHelper.h"

#include <functional>

namespace furrow::menutest {
namespace {

// Runs its taps in the next frame, as the event system does: a scene load asked for in a frame
// waits for the frame's end, so the component is still there for a second tap.
class Tapper : public Component {
public:
    // Set by a test from outside the frame and run once; empty means there is nothing to do.
    std::function<void()> taps;

protected:
    void onFrame() override {
        if (!taps) return;
        // The function is moved out and the field emptied before the call, so it cannot run again
        // next frame, and new taps set from inside the call are kept.
        auto t = std::move(taps);
        taps = nullptr;
        t();
    }
};

class ConsentTest : public MenuTest {
public:
    // The object stays inactive until its links are set and its child exists. The test never
    // assigns the dialog: the script has to find the child by itself, and the frame after
    // activation gives it time to start.
    ConsentScript& firstScene() {
        std::string error;
        EXPECT_TRUE(runtime->scenes().loadNow("first", &error)) << error;
        SceneObject& o = make("Consent", nullptr, false);
        make("Dialog", &o, false);
        ConsentScript& c = o.add<ConsentScript>();
        c.PrivacyPolicyLink = "https://example.org/privacy";
        c.TermConditionsLink = "file:///etc/passwd";
        o.setActive(true);
        frames(1);
        return c;
    }
    std::string sceneName() { return world().activeScene().name(); }
};

TEST_F(ConsentTest, AcceptingIsSavedAtOnceAndLaterLaunchesGoStraightOn) {
    ConsentScript& c = firstScene();
    EXPECT_TRUE(c.dialog->activeSelf());
    // Both taps land in one frame, so the second reaches the script while the load asked for by
    // the first is still waiting. It must do no harm.
    make("Tapper").add<Tapper>().taps = [&c] {
        c.Yes();
        c.Yes();
    };
    frames(1);
    EXPECT_EQ(sceneName(), "menu");
    restart();  // even a kill right after keeps the answer
    EXPECT_EQ(prefs().getInt(ConsentScript::keyIsFirstTime, 0), 1);
    firstScene();
    frames(1);
    EXPECT_EQ(sceneName(), "menu") << "no dialog on a later launch";
}

TEST_F(ConsentTest, DecliningGoesOnAndAsksAgainNextLaunch) {
    ConsentScript& c = firstScene();
    c.No();
    frames(1);
    EXPECT_EQ(sceneName(), "menu");
    restart(true);
    // Asks whether the key exists, not for its value: a decline leaves nothing behind, not even a
    // zero.
    EXPECT_FALSE(prefs().has(ConsentScript::keyIsFirstTime));
    ConsentScript& again = firstScene();
    EXPECT_TRUE(again.dialog->activeSelf());
    EXPECT_EQ(sceneName(), "first");
}

// Of the two links set by firstScene(), only the https one may reach the opener; the file link
// must be dropped.
TEST_F(ConsentTest, PolicyLinksOpenOnlyAsWebPages) {
    ConsentScript& c = firstScene();
    c.openPrivacyPolicy();
    c.openTermPolicy();
    EXPECT_EQ(linksOpened(), std::vector<std::string>{"https://example.org/privacy"});
}

class RateUsTest : public MenuTest {
public:
    // Each call makes a new panel with five grey stars, so gold left by an earlier case cannot be
    // counted in the next.
    RateUsHelper& panel() {
        SceneObject& o = make("RateUs");
        RateUsHelper& r = o.add<RateUsHelper>();
        for (int i = 0; i < 5; ++i) {
            Button& star = button("Star" + std::to_string(i), &o);
            imageOf(&star)->picture = "grey";
            r.startButtons.emplace_back(&star);
        }
        r.rateUsGoldStart = "gold";
        r.infoText = &text("Info", &o);
        return r;
    }
    int gold(RateUsHelper& r) {
        return static_cast<int>(std::count_if(r.startButtons.begin(), r.startButtons.end(),
                                               [](const Ref<Button>& b) { return imageOf(b)->picture == "gold"; }));
    }
};

TEST_F(RateUsTest, StarsThanksTheStorePageAboveThreeAndTheFlag) {
    struct Case {
        int stars, gold;
        bool store;
    };
    // Ratings outside the range are clamped to the five stars: 9 turns five gold and opens the
    // store, -2 turns none gold and is still thanked. 3 and 4 stand on either side of the store's
    // threshold.
    for (const Case c : {Case{3, 3, false}, Case{4, 4, true}, Case{9, 5, true}, Case{-2, 0, false}}) {
        RateUsHelper& r = panel();
        // Opened links and the stored flag outlive a panel, so they are cleared for each case.
        // Otherwise the flag from the first case would satisfy the check in the later ones.
        linksOpened().clear();
        prefs().remove("rateus");
        r.RateUs(c.stars);
        EXPECT_EQ(gold(r), c.gold) << c.stars;
        EXPECT_EQ(r.infoText->text, "Thank You For Your Co-Operation");
        EXPECT_EQ(r.infoText->color.g, 1);
        EXPECT_EQ(linksOpened().size(), c.store ? 1u : 0u) << c.stars;
        if (c.store) {
            EXPECT_NE(linksOpened()[0].find(world().service<Application>()->identifier()), std::string::npos);
        }
        EXPECT_TRUE(gm().IsRateUsCalled());
    }
}

// Rating only turns stars gold and does not turn them grey again, so 2 after 5 still shows five.
TEST_F(RateUsTest, ALowerRatingLaterLeavesTheGoldStars) {
    RateUsHelper& r = panel();
    r.RateUs(5);
    r.RateUs(2);
    EXPECT_EQ(gold(r), 5);
}

}  // namespace
}  // namespace furrow::menutest
