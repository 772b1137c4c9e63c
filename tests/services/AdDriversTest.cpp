// The second ad network's driver, idle until a control starts it, and the in-house promotion,
// which never shares the bottom of the screen with the mediation banner.

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "platform/GameObject.h"
#include "platform/PreferencesStore.h"
#include "platform/SceneManager.h"
#include "services/AdsManager.h"
#include "services/PrivateAdsManager.h"
#include "support/AdsFixture.h"

namespace lettrail {
namespace {

class AdDrivers : public test::AdsFixture {
protected:
    PrivateAdsManager& promotion() { return *GlobalManager::instance()->privateAdsManager; }
    /// The second network started, a set's end reached and its step panel open, with a video
    /// loaded for it; nullptr when any of it fails.
    AdsManager* startedAtAStep(GlobalManager& g) {
        AdsManager* driver = AdsManager::instance();
        if (!driver) return nullptr;
        driver->init();
        frames(2);
        finishSet(g);
        return network().isLoaded(driver->rewardedAd) ? driver : nullptr;
    }
    /// The object at `path` is switched on itself (its panel may be closed).
    bool active(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeSelf();
    }
};

TEST_F(AdDrivers, TheSecondNetworkIdlesUntilInitThenPaysOnceAndItsInstanceGoesWithItsScene) {
    bootWith({});
    play();
    AdsManager* driver = AdsManager::instance();
    ASSERT_NE(driver, nullptr) << "created with the scene";
    frames(10);
    EXPECT_FALSE(network().initialized()) << "no game flow starts it";
    EXPECT_EQ(network().rewarded(), 0u);

    driver->showRewarded(AdsManager::REWARD_TYPE_GAME_VIDEO);
    EXPECT_TRUE(driver->adsPlaying);
    EXPECT_EQ(network().rewarded(), 0u) << "nothing loaded, and no load started";

    driver->init();
    EXPECT_TRUE(network().initialized());
    EXPECT_TRUE(network().bannerShown());
    EXPECT_EQ(network().rewardedUnitId(), AdsManager::kRewardedUnitId);
    frames(2);
    ASSERT_TRUE(network().isLoaded(driver->rewardedAd));
    const int before = perm().diamonds;
    driver->showRewarded(AdsManager::REWARD_TYPE_GAME_VIDEO);
    frames(1);
    network().complete();
    network().complete();  // reported twice
    network().close();
    frames(3);
    EXPECT_EQ(perm().diamonds - before, perm().diamondAdAmount);
    EXPECT_TRUE(network().isLoaded(driver->rewardedAd) ||
                network().rewardedUnit().state() == SimulatedAdUnit::State::Loading)
        << "the closed ad is followed by a new load";

    network().setMode(AdLoadMode::Fail);
    driver->requestRewardedCore();
    frames(10);
    EXPECT_EQ(driver->rewardedTry, 0) << "four failures, then loading waits";

    play("MainEN");  // the old scene's object goes, and with it the pointer to its driver
    EXPECT_NE(AdsManager::instance(), nullptr);
    EXPECT_NE(AdsManager::instance(), driver);
    engine->scenes().clear();
    EXPECT_EQ(AdsManager::instance(), nullptr);
}

// A step video of the second network pays the step it was offered for, never one the player
// reached after collecting that step the plain way.
TEST_F(AdDrivers, TheSecondNetworksStepVideoPaysOnlyTheStepItWasOfferedFor) {
    bootWith({});
    GlobalManager& g = *at(1, 3).globalManager;
    AdsManager* driver = startedAtAStep(g);
    ASSERT_NE(driver, nullptr);
    driver->showRewarded(AdsManager::REWARD_TYPE_STEP_VIDEO);
    frames(1);
    engine->invokeOperation("GameButtonManager.topla");  // collected without the video
    seconds(4);
    ASSERT_EQ(perm().currentLevelNo, 4);
    finishSet(g);  // the next step's panel is open when the old video reports
    ASSERT_TRUE(g.levelFinished());
    const int before = perm().diamonds;
    network().complete();
    network().close();
    frames(3);
    EXPECT_EQ(perm().diamonds, before) << "nothing paid to a step the video was not for";
    EXPECT_TRUE(g.levelFinished()) << "the new step still waits";
}

// As with the mediation, the reward is bound when the ad is shown.
TEST_F(AdDrivers, TheSecondNetworksRewardIsBoundWhenItsAdIsShown) {
    bootWith({});
    GlobalManager& g = *at(1, 3).globalManager;
    AdsManager* driver = startedAtAStep(g);
    ASSERT_NE(driver, nullptr);
    const int before = perm().diamonds;
    driver->showRewarded(AdsManager::REWARD_TYPE_STEP_VIDEO);
    frames(1);
    ASSERT_TRUE(network().rewardedUnit().showing());
    driver->showRewarded(AdsManager::REWARD_TYPE_GAME_VIDEO);  // shows nothing
    EXPECT_EQ(driver->currentRequest, AdsManager::REWARD_TYPE_STEP_VIDEO);
    network().complete();
    network().close();
    seconds(8);
    EXPECT_EQ(perm().diamonds - before, 60) << "the step's video rate, not the free diamonds";
    EXPECT_EQ(perm().currentLevelNo, 4) << "the step panel closed and play moved on";
}

// No game flow switches the promotion on: a fresh install's first scene is the plain game.
TEST_F(AdDrivers, AFreshInstallsFirstSceneRequestsTheBannerAndKeepsThePromotionOff) {
    bootWith({});
    play();
    frames(30);
    EXPECT_FALSE(promotion().activated);
    EXPECT_EQ(ads().unit(AdFormat::Banner).loadsStarted(), 1) << "the banner is requested";
    EXPECT_TRUE(ads().bannerShown());
    for (const char* piece :
         {"Canvas/promoBanner", "Canvas/panels/endLevelPanel/congratulationsScreenAd",
          "Canvas/panels/mainGiftArea/titleOfGiftAd"}) {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(active(piece)) << "the promotion is hidden";
    }
    EXPECT_TRUE(active("Canvas/panels/mainGiftArea/titleOfGiftNoAd")) << "the gift's normal title";
    ASSERT_NE(find("Canvas/panels/mainGiftArea/icon"), nullptr);
    EXPECT_EQ(find("Canvas/panels/mainGiftArea/icon")->image()->picture, promotion().giftImgNormal);
    EXPECT_FALSE(engine->prefs().hasKey("privateads")) << "nothing stored";
}

TEST_F(AdDrivers, ThePromotionAndTheMediationBannerNeverShowTogether) {
    bootWith({});
    play();
    frames(30);
    ASSERT_TRUE(ads().bannerShown());

    // A control switches it on: the banner gives way.
    promotion().setIsActive(PrivateAdsManager::kActive);
    EXPECT_TRUE(promotion().activated);
    EXPECT_TRUE(shown("Canvas/promoBanner"));
    EXPECT_FALSE(ads().bannerShown()) << "the promotion took the bottom of the screen";
    const int loads = ads().unit(AdFormat::Banner).loadsStarted();
    mediation().RequestBanner();
    mediation().showBanner();
    EXPECT_FALSE(ads().bannerShown());
    EXPECT_EQ(ads().unit(AdFormat::Banner).loadsStarted(), loads) << "nor requested";

    // Switched off: its pieces go, the choice is stored, the banner comes.
    engine->invokeOperation("PrivateAdsManager.setIsActive(0)");
    EXPECT_FALSE(promotion().activated);
    EXPECT_FALSE(shown("Canvas/promoBanner"));
    EXPECT_EQ(engine->prefs().getInt("privateads", -1), 0);
    frames(2);
    EXPECT_TRUE(ads().bannerShown());

    // A later start: still off, the banner shows by itself.
    bootWith({});
    play();
    EXPECT_FALSE(promotion().activated);
    frames(3);
    EXPECT_TRUE(ads().bannerShown());
    EXPECT_FALSE(shown("Canvas/promoBanner"));
}

TEST_F(AdDrivers, ATapOnThePromotionSendsItsAnalyticsEventOnce) {
    bootWith({});
    play();
    frames(30);
    promotion().setIsActive(PrivateAdsManager::kActive);
    ASSERT_TRUE(shown("Canvas/promoBanner"));
    click("Canvas/promoBanner");
    const nlohmann::json analytics = engine->state()["analytics"];
    EXPECT_EQ(analytics["events"], nlohmann::json::array({"private_clicked"}));
    EXPECT_EQ(analytics["sent"], 1);
}

TEST_F(AdDrivers, SwitchingThePromotionOffBeforeConsentShowsNoBannerUntilTheServiceStarts) {
    bootWith(AdSimSettings{.gdprApplies = true});
    engine->prefs().deleteKey("consent");
    play();
    frames(5);
    ASSERT_TRUE(shown("Canvas/panels/consentPanel"));
    promotion().setIsActive(0);
    frames(5);
    EXPECT_FALSE(ads().bannerShown());
    EXPECT_EQ(ads().unit(AdFormat::Banner).loadsStarted(), 0);
    engine->invokeOperation("GameButtonManager.consentYes");
    frames(3);
    EXPECT_TRUE(ads().bannerShown());
}

TEST_F(AdDrivers, APromotionInDoNothingModeChangesNothing) {
    bootWith({});
    play();
    PrivateAdsManager& p = promotion();
    p.activated = false;
    p.state = PrivateAdsManager::DO_NOTHING;
    setShown(p.bottomBanner, false);
    p.setIsActive(0);
    p.init();
    EXPECT_FALSE(p.activated);
    EXPECT_FALSE(engine->prefs().hasKey("privateads"));
    EXPECT_FALSE(shown("Canvas/promoBanner"));
}

}  // namespace
}  // namespace lettrail
