// The mediation manager: the requirement decided once, the two initialisation moments, consent,
// the order of the networks, test messages, a second copy, and the second network's callbacks.
#include "tests/services/AdsFixture.h"

#include "engine/prefs/Preferences.h"

namespace furrow::adstest {
namespace {

using namespace sdk::ads;

// These are bare JSON members without enclosing braces, so a test joins them after vantorIds()
// with a comma. The unit id has a blank on each side and still has to count as a usable id: the
// network order test expects the primary network to show an ad from it.
const std::string oneInterstitial =
    R"("admobAds": {"interStitialAds": {"initDelay": 0.2, "interstitialIds": [{"interstialId": " inter-high ", "adPriceType": "Hight"}]}})";

class MediationTest : public AdsTest {};

TEST_F(MediationTest, ADeviceBelowTheRequirementGetsOneLongToastAndNoAdsForTheWholeRun) {
    // Each row breaks one condition and leaves the others good, so a failure points at a single
    // check. The row for 1024 MB, for instance, has API level 29 and a local network, while the
    // row for API level 27 has plenty of memory.
    struct Case {
        const char* what;
        Application::DeviceOverride device;
        Reachability network;
    } cases[] = {
        {"API level 27", {"Android OS 8.1.1 / API-27 (x)", 4096, std::nullopt}, Reachability::ViaLocalAreaNetwork},
        {"8.1.0", {"Android OS 8.1.0 / API-26 (x)", 4096, std::nullopt}, Reachability::ViaLocalAreaNetwork},
        {"1024 MB", {"Android OS 10 / API-29 (x)", 1024, std::nullopt}, Reachability::ViaLocalAreaNetwork},
        {"no network at start", goodPhone(), Reachability::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Both overrides have to sit between restart() and loadManager(). restart() builds a new
        // Application and puts the passing phone back on it, and the manager takes its decision
        // while it is being created.
        app().setDeviceOverride(c.device);
        app().setReachabilityOverride(c.network);
        const int primaryBefore = ads().primary().initializeCalls(), vantorBefore = ads().vantor().initializeCalls();
        loadManager(vantorIds() + "," + oneInterstitial);
        AdmobVantorAds_Multiple& m = *manager();
        EXPECT_FALSE(m.canCallAds);
        EXPECT_FALSE(m.enabled());
        ASSERT_EQ(bridge.toasts.size(), 1u);  // shown without the test mode
        EXPECT_EQ(bridge.toasts[0].text, "Loading Game with less coverage ");
        EXPECT_TRUE(bridge.toasts[0].isLong);

        app().setReachabilityOverride(Reachability::ViaLocalAreaNetwork);  // the network comes back: no retry
        frames(3);
        // The calls are made with the network back and frames running, because a mediation call
        // can itself start the networks. Here it must not: the refusal taken at creation stands
        // for the run, so both counters stay where they were.
        m.CallAdmobBanner();
        m.CallAdmob_Vantor_Interstitial();
        frames(3);
        EXPECT_EQ(ads().primary().initializeCalls(), primaryBefore);
        EXPECT_EQ(ads().vantor().initializeCalls(), vantorBefore);
        EXPECT_FALSE(ads().covered());
    }
}

TEST_F(MediationTest, EachNetworkStartsAtItsMoment) {
    // The first two flags are checked right after the load, before a frame has run, and the last
    // two after six frames. A network started at creation therefore has true in both columns, and
    // one started on the first frame changes from false to true.
    struct Case {
        const char* admob;
        const char* vantor;
        bool primaryAtCreation, vantorAtCreation, primaryAtFirstFrame, vantorAtFirstFrame;
    } cases[] = {
        {"FirstFrame", "Created", false, true, true, true},  // the defaults
        {"Created", "Created", true, true, true, true},
        {"Enabled", "FirstFrame", true, false, true, true},
        {"None", "Created", false, false, false, false},  // None on one stops both at creation
        {"Created", "None", false, false, false, false},
        {"None", "None", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.admob) + "/" + c.vantor);
        restart();
        const int p0 = ads().primary().initializeCalls(), v0 = ads().vantor().initializeCalls();
        loadManager(vantorIds() + R"(, "admobInitOn": ")" + c.admob + R"(", "vantorInitOn": ")" + c.vantor + "\"");
        EXPECT_EQ(manager()->isAdmobInitialized, c.primaryAtCreation);
        // The check asks whether the counter rose above its value before the load, so it holds for
        // one start or several. The exact number of starts is checked in the test of the first
        // mediation call.
        EXPECT_EQ(ads().primary().initializeCalls() > p0, c.primaryAtCreation);
        EXPECT_EQ(ads().vantor().initializeCalls() > v0, c.vantorAtCreation);
        frames(0.1);
        EXPECT_EQ(ads().primary().initializeCalls() > p0, c.primaryAtFirstFrame);
        EXPECT_EQ(ads().vantor().initializeCalls() > v0, c.vantorAtFirstFrame);
    }
}

TEST_F(MediationTest, WithNothingStartedAMediationCallStartsBothNetworksAndShowsNothing) {
    // One "None" is enough to keep both networks from starting, although the second is set to
    // "Created". That gives the state this test needs: a live manager with nothing initialised.
    loadManager(vantorIds() + R"(, "admobInitOn": "None", "vantorInitOn": "Created", )" + oneInterstitial);
    frames(1);
    ASSERT_EQ(ads().primary().initializeCalls(), 0);
    ASSERT_EQ(ads().vantor().initializeCalls(), 0);
    manager()->CallAdmob_Vantor_Interstitial();
    // No frame runs between the call and these checks, so both networks must be started inside the
    // call itself and not on a later frame.
    EXPECT_TRUE(manager()->isAdmobInitialized);
    EXPECT_EQ(ads().primary().initializeCalls(), 1);
    EXPECT_EQ(ads().vantor().initializeCalls(), 1);
    // A load takes half a second in this fixture, so nothing can be ready after 0.2 seconds. A
    // cover here would mean that an ad was shown without having been loaded.
    frames(0.2);
    EXPECT_FALSE(ads().covered());
    frames(3);  // the second network was asked to load meanwhile
    EXPECT_TRUE(manager()->vantorAds.vantorInterstialLoaded);
}

TEST_F(MediationTest, TheInterstitialComesFromThePrimaryNetworkFirstThenTheSecond) {
    struct Case {
        float primaryFill, vantorFill;
        const char* shownBy;  // nullptr: nothing shown
    } cases[] = {{0, 0, nullptr}, {0, 1, "vantor"}, {1, 0, "primary"}, {1, 1, "primary"}};
    // Fill rates of 0 and 1 take chance out of the draws, so the four rows are the four
    // combinations of which network has an ad. Only the row {0, 1} may fall through to the second
    // network; with {1, 1} the primary one wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownBy ? c.shownBy : "none");
        // The rates go in through restart(), so the networks have them before the manager asks for
        // its first load. Changing them after the load would leave ads from the old rates in
        // place.
        restart(adSettings(c.primaryFill, c.vantorFill));
        loadManager(vantorIds() + "," + oneInterstitial);
        frames(4);  // both networks have had their loads
        // The counter is read after the start-up loads and before the call, so a rise further down
        // can only come from what happened after the call.
        const int vantorLoads = ads().vantor().loadCalls();
        manager()->CallAdmob_Vantor_Interstitial();
        frames(0.1);
        if (!c.shownBy) {
            EXPECT_FALSE(ads().covered());
            frames(1.2);
            EXPECT_GT(ads().vantor().loadCalls(), vantorLoads);  // asked to load again
        } else {
            // This must be an ASSERT, because the next line reads through cover(), which is of use
            // only while an ad is on screen.
            ASSERT_TRUE(ads().covered());
            EXPECT_EQ(ads().cover()->network, c.shownBy);
        }
        // Waiting half a second beyond the length of a show lets a shown ad close. In the row
        // without fill the same wait proves that no ad turns up late.
        frames(ads().settings().showSeconds + 0.5);
        EXPECT_FALSE(ads().covered());
    }
}

// The first unit never loads (a blank id); the second does. Asked for at a pause, the second
// shows at once, not a unit delay later when play may have gone on.
TEST_F(MediationTest, AnInterstitialAskedForAtAPauseShowsAtOnce) {
    loadManager(vantorIds() + R"(, "admobAds": {"interStitialAds": {"initDelay": 2, "interstitialIds": [)"
                              R"({"interstialId": " ", "adPriceType": "Hight"}, {"interstialId": "inter-all", "adPriceType": "AllPrices"}]}})");
    // Nine seconds leave room for the two-second delays and the half-second load, so the second
    // unit is ready before the pause begins.
    frames(9);
    ASSERT_TRUE(manager()->isAdmobInterstitialAvailable());
    world().time().setScale(0);  // the level flow's pause
    manager()->CallAdmob_Vantor_Interstitial();
    // Three frames are far less than the initDelay of 2, so a show that waited for even one unit
    // delay would miss this check.
    frames(0.05);
    ASSERT_TRUE(ads().covered());
    EXPECT_EQ(ads().cover()->unitId, "inter-all");
}

TEST_F(MediationTest, ConsentIsSentOnceWhenAskedFor) {
    // Consent goes out only when the flag is set and the key is not stored yet. The row {true, 1}
    // sends nothing because an earlier run has already recorded it, yet the manager still reports
    // consent as accepted.
    struct Case {
        bool flag;
        int storedBefore;
        std::vector<std::string> sent;
    } cases[] = {{true, 0, {"privacy"}}, {true, 1, {}}, {false, 0, {}}};
    for (const Case& c : cases) {
        restart();
        // restart() keeps the data directory, so a key stored by an earlier row would still be
        // there. Without this removal the rows would depend on their order.
        world().service<Preferences>()->remove(AdmobVantorAds_Multiple::adsAcceptKey);
        if (c.storedBefore) world().service<Preferences>()->setInt(AdmobVantorAds_Multiple::adsAcceptKey, 1);
        const std::size_t before = ads().vantor().metaDataSent().size();
        loadManager(vantorIds() + R"(, "AcceptGDPR_CCPA_Vantor": )" + (c.flag ? "true" : "false"));
        std::vector<std::string> sent;
        for (std::size_t i = before; i < ads().vantor().metaDataSent().size(); ++i)
            sent.push_back(ads().vantor().metaDataSent()[i].category);
        EXPECT_EQ(sent, c.sent) << c.flag << c.storedBefore;
        EXPECT_EQ(manager()->IsAdsAccepted(), c.flag || c.storedBefore);
    }
    const std::size_t before = ads().vantor().metaDataSent().size();
    // This runs on the manager of the last row, which had neither the flag nor a stored key, so
    // the two new entries come from this call alone.
    manager()->AcceptGDPR();  // both categories, "gdpr" first
    // The checks below index the entries at before and before + 1, so the test has to stop here if
    // they were not both added.
    ASSERT_EQ(ads().vantor().metaDataSent().size(), before + 2);
    EXPECT_EQ(ads().vantor().metaDataSent()[before].category, "gdpr");
    EXPECT_EQ(ads().vantor().metaDataSent()[before + 1].values,
              (std::vector<std::pair<std::string, std::string>>{{"consent", "false"}}));
}

TEST_F(MediationTest, TestMessagesShowOnlyInTestModeAndTheCoverageMessageAlways) {
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        restart();
        loadManager(vantorIds() + "," + oneInterstitial + R"(, "useToastTestMode": )" + (testMode ? "true" : "false"));
        frames(4);
        EXPECT_EQ(bridge.has("Vantor Ads : 4400012 initializing ..."), testMode);
        EXPECT_EQ(bridge.has("Admob Initializing here True"), testMode);
        // By now the primary interstitial has had time to load at fill rate 1, so the message is
        // missing because it is switched off and not because the load is late.
        EXPECT_EQ(bridge.has("HandleInterstitialLoaded event received as :True"), false);  // the handler's own switch
        EXPECT_EQ(bridge.toasts.empty(), !testMode);

        app().setReachabilityOverride(Reachability::NotReachable);
        // The first manager has to be gone and the static instance empty before the next load.
        // Otherwise the new manager would be treated as a second copy and would not go through the
        // start being tested.
        runtime->scenes().loadFromText(R"({"objects": []})", "empty.json");
        AdmobVantorAds_Multiple::instance = nullptr;
        bridge.toasts.clear();
        loadManager(vantorIds() + R"(, "useToastTestMode": )" + (testMode ? "true" : "false"));
        // The count is 1 in both passes, so this message neither depends on the test mode nor
        // appears twice when the mode is on.
        EXPECT_EQ(bridge.count("Loading Game with less coverage "), 1);
        app().setReachabilityOverride(Reachability::ViaLocalAreaNetwork);
    }
}

TEST_F(MediationTest, TheKeptManagerServesLaterScenesAndASecondCopyDoesNothing) {
    const std::string scene =
        R"({"objects": [{"id": "ads", "name": "Ads", "components": [{"type": "AdmobVantorAds_Multiple", "fields": {)" +
        vantorIds() + R"(, "dontDestroyOnload": true, "useToastTestMode": true}}]}]})";
    load(scene);
    // The plain pointer is kept only to compare identity after each load. Whether the manager is
    // still alive is told by the static instance.
    AdmobVantorAds_Multiple* first = AdmobVantorAds_Multiple::instance.get();
    ASSERT_NE(first, nullptr);
    // The primary network starts on the first frame by default, so the baselines below are taken
    // after that start. Read earlier, they would make a normal start look like one caused by the
    // copy.
    frames(0.2);
    const int vantorInits = ads().vantor().initializeCalls(), primaryInits = ads().primary().initializeCalls();
    const std::size_t consent = ads().vantor().metaDataSent().size();

    std::string error;
    ASSERT_TRUE(runtime->scenes().loadNow("menu", &error)) << error;
    EXPECT_EQ(AdmobVantorAds_Multiple::instance.get(), first);  // survived the load
    bridge.toasts.clear();
    load(scene);  // the scene with a manager again
    frames(0.2);
    EXPECT_EQ(AdmobVantorAds_Multiple::instance.get(), first);
    EXPECT_EQ(world().findAll<AdmobVantorAds_Multiple>(true).size(), 1u);  // the copy is gone
    // The toast is compared as a whole, so its spelling has to match the manager's text letter for
    // letter.
    EXPECT_EQ(bridge.count("Instance Destoryed on Start of ads"), 1);
    // Unchanged counters for starts and consent show that the copy gives way before it touches
    // either network.
    EXPECT_EQ(ads().vantor().initializeCalls(), vantorInits);
    EXPECT_EQ(ads().primary().initializeCalls(), primaryInits);
    EXPECT_EQ(ads().vantor().metaDataSent().size(), consent);

    world().destroy(first->object());
    frames(0.05);
    // Nothing in the test assigns nullptr here; the static instance has to notice by itself that
    // its object was destroyed.
    EXPECT_FALSE(AdmobVantorAds_Multiple::instance);  // a gone manager reads as none
}

TEST_F(MediationTest, SecondNetworkCallbacksMatchPlacementIdsExactly) {
    loadManager(vantorIds());
    AdmobVantorAds_Multiple& m = *manager();
    struct Case {
        const char* interstitialId;
        const char* reported;
        bool interstitialLoaded;
    } cases[] = {
        {"Inter_Android", "Inter_Android", true},
        {"Inter_Android", "Inter_Android_2", false},  // contains, but is another placement
        {"", "Inter_Android", false},                 // a blank working id matches nothing
    };
    for (const Case& c : cases) {
        // The working id is written straight into the manager, so each row controls both sides of
        // the comparison without a real load.
        m.vantorAds._interstitialIdVantor = c.interstitialId;
        // The first row sets the flag, and a callback that does not match leaves it alone, so
        // without this reset the later rows would read an old true.
        m.vantorAds.vantorInterstialLoaded = false;
        m.OnVantorAdsAdLoaded(c.reported);
        EXPECT_EQ(m.vantorAds.vantorInterstialLoaded, c.interstitialLoaded) << c.reported;
    }
    // The last row left a blank id, which matches nothing, so a real one is put back. The load
    // then sets the flag and the failure for the same placement has to clear it.
    m.vantorAds._interstitialIdVantor = "Inter_Android";
    m.OnVantorAdsAdLoaded("Inter_Android");
    m.OnVantorAdsFailedToLoad("Inter_Android", VantorLoadError::NoFill, "none");
    EXPECT_FALSE(m.vantorAds.vantorInterstialLoaded);
}

TEST_F(MediationTest, OneSecondNetworkShowIsCompletedOnce) {
    loadManager(vantorIds() + R"(, "useToastTestMode": true)");
    AdmobVantorAds_Multiple& m = *manager();
    m.InitVantorId();
    // Messages from the set-up are dropped here, so the two counts below belong to the three
    // callbacks alone.
    log::clear();
    bridge.toasts.clear();
    m.OnVantorAdsShowStart("Reward_Android");
    m.OnVantorAdsShowComplete("Reward_Android", VantorShowCompletionState::Completed);
    // The second completion belongs to the same show, as no new start came between. The reward
    // message must therefore appear once, although the log line is written more often.
    m.OnVantorAdsShowComplete("Reward_Android", VantorShowCompletionState::Completed);
    EXPECT_EQ(bridge.count("Vantor Ads Rewarded Ad Completed , Grant reward here"), 1);
    EXPECT_EQ(logCount("returning here complete"), 3);
}

TEST_F(MediationTest, ASecondNetworkInterstitialPlaysThroughItsListener) {
    // With the primary network at 0 and the second at 1, only the second can have an ad. The rates
    // are set before the manager exists, so its first loads already use them.
    setFill(0, 1);
    loadManager(vantorIds() + "," + oneInterstitial);
    frames(4);
    ASSERT_TRUE(manager()->vantorAds.vantorInterstialLoaded);
    manager()->CallAdmob_Vantor_Interstitial();
    // This is read before a frame runs, so the flag is cleared by the call and not by the end of
    // the show. A second call in between would find no loaded ad to show.
    EXPECT_FALSE(manager()->vantorAds.vantorInterstialLoaded);  // cleared when the show is asked for
    frames(0.1);
    ASSERT_TRUE(ads().covered());
    frames(ads().settings().showSeconds + 0.1);
    EXPECT_TRUE(manager()->completeCalledOnetime);
    // Three seconds are enough for a new request and its half-second load, so the flag comes back
    // without another call from the game.
    frames(3);  // and it loads again
    EXPECT_TRUE(manager()->vantorAds.vantorInterstialLoaded);
}

}  // namespace
}  // namespace furrow::adstest
