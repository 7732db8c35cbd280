"""The ad configuration of the scenes: the mediation manager (kept across scene loads, so the
menu and the level flow talk to the one made by the first scene that holds it) and the
single-network manager of the ad test scene. Ad unit ids are settings of the scenes; the ids
starting "furrow-test-" are the stand-in network's test ids, which always fill."""

from scenelib import obj, comp

# The primary network's units, highest price tier first: the order is the order they are tried.
BANNERS = [("furrow-banner-high", "Hight"), ("furrow-banner-medium", "Medium"), ("furrow-test-banner", "AllPrices")]
INTERSTITIALS = [("furrow-interstitial-high", "Hight"), ("furrow-interstitial-medium", "Medium"),
                 ("furrow-test-interstitial", "AllPrices")]
REWARDED = [("furrow-rewarded-high", "Hight"), ("furrow-test-rewarded", "AllPrices")]


def admob_ads(banner_position="Bottom"):
    """An AdmobAdsIds_Multiple record: the three unit lists with their set-up delays."""
    return {
        "bannerAds": {"initDelay": 0.5, "bannerIds": [
            {"bannerId": i, "adPriceType": p, "adPosition": banner_position} for i, p in BANNERS]},
        "interStitialAds": {"initDelay": 0.5, "interstitialIds": [
            {"interstialId": i, "adPriceType": p} for i, p in INTERSTITIALS]},
        "rewardedVideoAds": {"initDelay": 0.5, "rewardedIds": [
            {"rewardedId": i, "adPriceType": p} for i, p in REWARDED]},
    }


def mediation_manager(id="ads"):
    """The mediation manager on an object of its own, at the root (a kept object must be a root)."""
    return obj(id=id, name="AdsManager", comps=[comp(
        "AdmobVantorAds_Multiple", dontDestroyOnload=True, AcceptGDPR_CCPA_Vantor=True,
        vantorAds={"vantorGameId": "4400012", "vantorInterstitial_Id_Android": "Interstitial_Vantor",
                   "vantorRewarded_Id_Android": "Rewarded_Vantor", "useVantorAdsTestMode": False},
        admobAds=admob_ads())])


def single_network_manager(id="ads"):
    return obj(id=id, name="AdsManager", comps=[comp(
        "AdmobAdsMultiple", admobInitizeAt="FirstFrame", useToastTestMode=True, admobAds=admob_ads("Top"))])
