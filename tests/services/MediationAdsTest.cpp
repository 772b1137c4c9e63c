// The mediation ads played as a player meets them: the consent step, the capped interstitial
// between levels, rewarded videos that pay once and only when watched, retries of failed loads.

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/PreferencesStore.h"
#include "platform/SceneManager.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/ServiceSdks.h"
#include "progress/DiamondManager.h"
#include "progress/IslandManager.h"
#include "support/AdsFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

class MediationAds : public test::AdsFixture {
protected:
    int loadsStarted() {
        return ads().unit(AdFormat::Banner).loadsStarted() +
               ads().unit(AdFormat::Interstitial).loadsStarted() +
               ads().unit(AdFormat::Rewarded).loadsStarted();
    }
    /// The last level of a set found: its step panel waits.
    int balance() { return perm().diamonds; }
    /// The remote configuration's threshold, as a fetched and activated value would set it.
    void setInterstitialLevel(double level) {
        engine->sdks().remoteConfig().setDefaults({{"interstitial_level", level}});
    }
};

struct ConsentCase {
    const char* what;
    bool applies;
    const char* answer;  // the panel's button, or nullptr: no panel
    int stored;
    const char* userConsent;
};

TEST_F(MediationAds, FirstStartAsksForConsentWhereItAppliesAndLoadsNothingBeforeTheAnswer) {
    const ConsentCase cases[] = {
        {"accepted", true, "consentYes", 1, "1"},
        {"declined", true, "consentNo", 0, "0"},
        {"the rule does not apply", false, nullptr, 3, ""},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.what);
        bootWith(AdSimSettings{.gdprApplies = c.applies});
        engine->prefs().deleteKey("consent");
        play();
        frames(30);
        const char* panel = "Canvas/panels/consentPanel";
        EXPECT_EQ(shown(panel), c.answer != nullptr);
        if (c.answer) {
            EXPECT_FALSE(ads().started());
            EXPECT_EQ(loadsStarted(), 0) << "no ad of any kind before the answer";
            EXPECT_FALSE(engine->prefs().hasKey("consent"));
            EXPECT_NE(text(panel + std::string("/consentText")), "");
            engine->invokeOperation(std::string("GameButtonManager.") + c.answer);
            EXPECT_FALSE(shown(panel));
        }
        EXPECT_EQ(engine->prefs().getInt("consent", -1), c.stored);
        EXPECT_TRUE(ads().started());
        EXPECT_EQ(ads().starts(), 1);
        EXPECT_EQ(ads().config().userConsent, c.userConsent);
        EXPECT_GT(loadsStarted(), 0);

        // Every later start takes the stored answer at once, without asking again.
        bootWith(AdSimSettings{.gdprApplies = c.applies});
        play();
        EXPECT_TRUE(ads().started()) << "started within the scene's start-up";
        EXPECT_EQ(ads().config().userConsent, c.userConsent);
        frames(30);
        EXPECT_FALSE(shown(panel));
    }
}

struct CapCase {
    const char* what;
    double threshold;  // interstitial_level
    int fromLevel;     // the level played; the move goes to fromLevel + 1
    double seconds;    // since the scene started
    bool shows;
};

TEST_F(MediationAds, AnInterstitialFollowsALevelOnlyAfterTheIntervalAndFromTheThresholdLevel) {
    const CapCase cases[] = {
        {"first allowed level, interval passed", 4, 3, 181, true},
        {"one level below the threshold", 4, 2, 181, false},
        {"threshold 1 allows the first levels", 1, 1, 181, true},
        {"just below the interval", 4, 3, 179.9, false},
        {"exactly at the interval", 4, 3, 180, true},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.what);
        bootWith({});
        GlobalManager& g = *play().globalManager;
        perm().currentLevelNo = c.fromLevel;
        perm().currentLevelIndex = c.fromLevel - 1;
        perm().saveData("TR");
        setInterstitialLevel(c.threshold);
        // Up to the moment of the move, counted on the steady clock from the scene's start.
        const int frameCount = static_cast<int>(c.seconds * 60 + 0.5) - 1;
        frames(frameCount);
        ASSERT_TRUE(ads().isInterstitialReady());
        engine->frame();
        g.nextLevel();
        EXPECT_EQ(ads().unit(AdFormat::Interstitial).showing(), c.shows)
            << "moved to level " << perm().currentLevelNo << " after "
            << engine->time() - perm().interstitialClock << " s";
    }
}

TEST_F(MediationAds, TheIntervalCountsFromTheShowCallOnTheSteadyClockWhateverTheDeviceClockSays) {
    bootWith({});
    GlobalManager& g = *play().globalManager;
    setInterstitialLevel(1);
    seconds(200);
    g.nextLevel();
    ASSERT_TRUE(ads().unit(AdFormat::Interstitial).showing());
    g.nextLevel();  // a second quick move: still the same ad on screen, no second show
    ads().close(AdFormat::Interstitial);
    frames(5);
    ASSERT_TRUE(ads().isInterstitialReady()) << "the dismissal loaded the next one";

    auto& wall = dynamic_cast<SimulatedDeviceClock&>(engine->deviceClock());
    wall.set(*DateTime::parseIso("2031-06-01T12:00"));  // a year on: changes nothing
    seconds(100);
    g.nextLevel();
    EXPECT_FALSE(ads().unit(AdFormat::Interstitial).showing()) << "only 100 s since the last";
    wall.set(*DateTime::parseIso("2020-01-01T00:00"));  // and back: changes nothing either
    seconds(80);
    g.nextLevel();
    EXPECT_TRUE(ads().unit(AdFormat::Interstitial).showing()) << "180 s on the steady clock";
}

struct RewardCase {
    const char* what;
    int type;
    enum { Completes, CompletesTwice, ClosedEarly, ShowFails } outcome;
    int pays;
};

TEST_F(MediationAds, EachVideoPaysOnceOnCompletionAndNothingOtherwise) {
    const RewardCase cases[] = {
        {"free diamonds", 1, RewardCase::Completes, 50},
        {"free diamonds twice reported", 1, RewardCase::CompletesTwice, 50},
        {"free diamonds closed early", 1, RewardCase::ClosedEarly, 0},
        {"chest", 2, RewardCase::Completes, 100},
        {"island", 3, RewardCase::Completes, 100},
        {"step", 4, RewardCase::Completes, 60},
        {"step twice reported", 4, RewardCase::CompletesTwice, 60},
        {"step closed early", 4, RewardCase::ClosedEarly, 0},
        {"step failing to show", 4, RewardCase::ShowFails, 0},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.what);
        bootWith({});
        engine->prefs().deleteKey(DiamondManager::recordKey("TR"));
        GlobalManager& g = *at(1, 3).globalManager;
        if (c.type != 1) finishSet(g);
        ASSERT_TRUE(ads().isRewardedReady());
        const int before = balance();
        if (c.outcome == RewardCase::ShowFails) ads().unit(AdFormat::Rewarded).failNextShow();
        g.mediationAdManager->showRewarded(c.type);
        frames(2);
        if (c.outcome != RewardCase::ShowFails) {
            ASSERT_TRUE(ads().unit(AdFormat::Rewarded).showing());
            if (c.outcome != RewardCase::ClosedEarly) ads().complete(AdFormat::Rewarded);
            if (c.outcome == RewardCase::CompletesTwice) ads().complete(AdFormat::Rewarded);
            ads().close(AdFormat::Rewarded);
        }
        seconds(8);
        EXPECT_EQ(balance() - before, c.pays);
        if (c.type != 1 && c.pays == 0) {
            EXPECT_TRUE(g.levelFinished()) << "the panel waits";
            EXPECT_TRUE(g.gameButtonManager->toplaActionAllowed) << "its buttons still work";
        }
        if (c.type != 1 && c.pays > 0) {
            EXPECT_EQ(perm().currentLevelNo, 4) << "collecting moved on";
            EXPECT_EQ(engine->prefs().getString(DiamondManager::recordKey("TR")), "@1-3@");
        }
    }
}

// The reward is bound when the video is shown: the free-diamonds button pressed while a step
// video is on screen (its showRewarded shows nothing) changes nothing of what the step pays.
TEST_F(MediationAds, ASecondAskWhileAVideoIsOnScreenLeavesItsRewardAsShown) {
    for (const bool afterCompletion : {false, true}) {
        SCOPED_TRACE(afterCompletion ? "asked after the completion, before the close"
                                     : "asked before the completion");
        bootWith({});
        engine->prefs().deleteKey(DiamondManager::recordKey("TR"));
        GlobalManager& g = *at(1, 3).globalManager;
        finishSet(g);
        ASSERT_TRUE(ads().isRewardedReady());
        const int before = balance();
        g.mediationAdManager->showRewarded(MediationAdManager::REWARD_TYPE_STEP_VIDEO);
        frames(2);
        ASSERT_TRUE(ads().unit(AdFormat::Rewarded).showing());
        if (afterCompletion) ads().complete(AdFormat::Rewarded);
        g.mediationAdManager->showRewarded(MediationAdManager::REWARD_TYPE_GAME_VIDEO);
        frames(2);
        EXPECT_EQ(g.mediationAdManager->currentRequest, MediationAdManager::REWARD_TYPE_STEP_VIDEO);
        if (!afterCompletion) ads().complete(AdFormat::Rewarded);
        ads().close(AdFormat::Rewarded);
        seconds(8);
        EXPECT_EQ(balance() - before, 60) << "the step's video rate, not the free diamonds";
        EXPECT_EQ(perm().currentLevelNo, 4) << "the step panel closed and play moved on";
        EXPECT_FALSE(g.levelFinished());
    }
}

// The window's videos count down and report their completion when the countdown runs out.
TEST_F(MediationAds, AVideoThatRunsItsCountdownPaysOnceAndOneClosedBeforeItsEndPaysNothing) {
    for (const bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "watched to the end" : "closed one second early");
        bootWith(AdSimSettings{.showSeconds = 5});
        play();
        frames(5);
        const int before = balance();
        mediation().showRewarded(MediationAdManager::REWARD_TYPE_GAME_VIDEO);
        seconds(waits ? 5.2 : 4);
        EXPECT_TRUE(ads().unit(AdFormat::Rewarded).showing()) << "up until the player closes it";
        ads().close(AdFormat::Rewarded);
        seconds(1);
        EXPECT_EQ(balance() - before, waits ? perm().diamondAdAmount : 0);
    }
}

// A full-screen ad covers the game, in the window and on a phone; a press from any frontend
// must not reach what is under it either. A script's press on the step's plain collect under the
// step's video paid 30 and left the watched video nothing to pay.
TEST_F(MediationAds, NothingUnderAFullScreenAdTakesAPress) {
    bootWith({});
    GlobalManager& g = *at(1, 3).globalManager;
    finishSet(g);
    ASSERT_TRUE(shown("Canvas/panels/endSetPanel"));
    const int before = balance();
    click("Canvas/panels/endSetPanel/ads");
    frames(2);
    ASSERT_TRUE(ads().unit(AdFormat::Rewarded).showing());
    click("Canvas/panels/endSetPanel/normal");
    click("Canvas/gameArea/ipucuButton");
    seconds(4);
    EXPECT_EQ(balance(), before) << "neither the collect nor the hint";
    EXPECT_TRUE(shown("Canvas/panels/endSetPanel"));
    ads().complete(AdFormat::Rewarded);
    ads().close(AdFormat::Rewarded);
    seconds(8);
    EXPECT_EQ(balance(), before + 60) << "the video pays its step";
}

TEST_F(MediationAds, AStepAlreadyCollectedIsOfferedNoVideoAndPaysNothing) {
    bootWith({});
    GlobalManager& g = *at(1, 3).globalManager;
    g.diamondManager->addCurrentToToplanan();
    finishSet(g);
    const int before = balance();
    ASSERT_TRUE(shown("Canvas/panels/endSetPanel"));
    engine->invokeOperation("GameButtonManager.toplaAds");
    frames(2);
    EXPECT_FALSE(ads().unit(AdFormat::Rewarded).showing());
    seconds(6);
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(perm().currentLevelNo, 4) << "moved on as the collect does";
}

TEST_F(MediationAds, ACompletionOfAVideoWhoseSceneWasLeftPaysNothingAndReachesNoOtherScene) {
    bootWith({});
    play();
    frames(5);
    mediation().showRewarded(MediationAdManager::REWARD_TYPE_GAME_VIDEO);
    frames(2);
    ASSERT_TRUE(ads().unit(AdFormat::Rewarded).showing());
    const int before = balance();
    // The completion is on its way when the player goes to another scene in the same frame.
    engine->onFrame(this, [this] {
        ads().complete(AdFormat::Rewarded);
        ads().close(AdFormat::Rewarded);
        EXPECT_TRUE(engine->scenes().loadScene("MainEN"));
    });
    engine->log().takeNew();
    frames(10);
    EXPECT_EQ(engine->scenes().activeSceneName(), "MainEN");
    EXPECT_EQ(balance(), before);
    for (const std::string& line : engine->log().takeNew())
        EXPECT_NE(line, "***COMPLETED!") << "the old scene's answer reached the new one";
    EXPECT_TRUE(ads().hasListener(AdFormat::Rewarded)) << "the new scene's own listener";
}

TEST_F(MediationAds, FailedLoadsAreRetriedThreeTimesThenLoadingWaitsForTheNextAsk) {
    bootWith({});
    ads().setMode(AdFormat::Rewarded, AdLoadMode::Fail);
    play();
    frames(2);
    EXPECT_EQ(mediation().rewardedTry, 1);
    frames(10);
    EXPECT_EQ(ads().unit(AdFormat::Rewarded).loadsStarted(), 4) << "a first load, 3 retries";
    EXPECT_EQ(mediation().rewardedTry, 0);
    EXPECT_EQ(ads().unit(AdFormat::Rewarded).state(), SimulatedAdUnit::State::Idle);

    ads().setMode(AdFormat::Rewarded, AdLoadMode::NoFill);
    mediation().showRewarded(MediationAdManager::REWARD_TYPE_GAME_VIDEO);
    EXPECT_EQ(ads().unit(AdFormat::Rewarded).loadsStarted(), 5) << "the press loads again";
    frames(10);
    ads().setMode(AdFormat::Rewarded, AdLoadMode::Fill);
    mediation().showRewarded(MediationAdManager::REWARD_TYPE_GAME_VIDEO);
    frames(2);
    EXPECT_EQ(mediation().rewardedTry, 0) << "reset by the load that filled";
    EXPECT_FALSE(ads().unit(AdFormat::Rewarded).showing()) << "the first press only loads";
    mediation().showRewarded(MediationAdManager::REWARD_TYPE_GAME_VIDEO);
    EXPECT_TRUE(ads().unit(AdFormat::Rewarded).showing()) << "the next press plays it";
}

}  // namespace
}  // namespace lettrail
