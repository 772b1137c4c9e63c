/*
 * Drives a bottom banner and rewarded ads through the network's SDK, holding each ad by an id
 * where 0 means there is none. init() starts the SDK and requests both kinds. showRewarded() then
 * records the reward type and arms it, and the SDK's callbacks later pay, disarm or load the next
 * ad. The armed flag links these steps and admits one payment per shown ad. A duplicate driver
 * marks itself inert, and its init() and destructor leave the SDK alone.
 */
#include "services/AdsManager.h"

#include <exception>

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "progress/DiamondManager.h"
#include "progress/PermData.h"
#include "services/MediationAdManager.h"
#include "ui/GameButtonManager.h"

namespace lettrail {

namespace {
// The driver of the running scene; cleared by its destructor.
AdsManager* activeDriver = nullptr;
}  // namespace

AdNetworkSdk& AdsManager::sdk() const {
    return engine().adNetwork();
}

AdsManager* AdsManager::instance() {
    return activeDriver;
}

void AdsManager::awake() {
    if (activeDriver) {
        // Set before the object is destroyed, so that the destructor, or an init() call still to
        // come, knows this driver never owned the SDK's state.
        inert_ = true;
        object().destroy();
        return;
    }
    activeDriver = this;
}

AdsManager::~AdsManager() {
    // A duplicate is destroyed while the first driver is still in use, so the pointer is cleared
    // only by the driver it names.
    if (activeDriver == this) activeDriver = nullptr;
    if (inert_) return;
    // Switched off: the banner goes; a failure is of no consequence.
    if (bannerView != 0) sdk().destroyBanner(bannerView);
    sdk().clearListeners();
}

void AdsManager::init() {
    adsPlaying = false;
    if (inert_) return;
    GlobalManager* g = GlobalManager::instance();
    if (g && g->isTest) return;
    try {
        sdk().initialize([] {});
        rewardedTry = 0;
        // RequestBanner() catches its own exceptions, so a failed banner still lets the rewarded
        // request below run. The handler here covers initialize() and that rewarded request.
        RequestBanner();
        requestRewardedCore();
    } catch (const std::exception& e) {
        log(std::string("AdErr-->") + e.what());
    }
}

void AdsManager::RequestBanner() {
    try {
        bannerView = sdk().createBanner(kBannerUnitId, AdSize::Banner, BannerPosition::Bottom);
        sdk().loadBanner(bannerView, AdNetworkSdk::emptyRequest());
    } catch (const std::exception& e) {
        log(std::string("RequestBanner Error ") + e.what());
    }
}

void AdsManager::showBanner() {
    if (bannerView != 0) sdk().showBanner(bannerView);
}

void AdsManager::hideBanner() {
    if (bannerView != 0) sdk().hideBanner(bannerView);
}

void AdsManager::destroyBanner() {
    if (bannerView != 0) sdk().destroyBanner(bannerView);
    // With the id back at 0, later show, hide and destroy calls do nothing instead of passing the
    // SDK a banner it has already destroyed.
    bannerView = 0;
}

void AdsManager::reloadBanner() {
    // The old banner must go first: RequestBanner() overwrites bannerView, and the old id could
    // then no longer be destroyed.
    destroyBanner();
    RequestBanner();
}

void AdsManager::requestRewardedCore() {
    log("**** REWARDED LOADING");
    rewardedAd = sdk().createRewarded(kRewardedUnitId);
    // Each request creates a new ad id, so the handlers are attached anew each time, and before
    // the load starts so that its outcome finds them in place.
    sdk().subscribe(
        rewardedAd,
        RewardedAdEvents{
            .onLoaded = [this] { HandleRewardedAdLoaded(); },
            .onFailedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); },
            .onOpening = [this] { HandleRewardedAdOpening(); },
            .onFailedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); },
            .onEarnedReward = [this] { HandleUserEarnedReward(); },
            .onClosed = [this] { HandleRewardedAdClosed(); },
        });
    sdk().loadRewarded(rewardedAd, AdNetworkSdk::emptyRequest());
}

void AdsManager::showRewarded(int reward) {
    adsPlaying = true;
    // What an ad pays is bound when it is shown: a call that shows nothing (none loaded, or one
    // on screen already) leaves the reward of the ad on screen as it is.
    if (armed_) {
        log("REWARDED: an ad is on screen; its reward stays " + std::to_string(currentRequest));
        return;
    }
    if (rewardedAd != 0 && sdk().isLoaded(rewardedAd)) {
        currentRequest = reward;
        armed_ = true;
        GlobalManager* g = GlobalManager::instance();
        // Ties a step reward to the level open now: if the generation is 7 here and 8 when the
        // reward is earned, HandleUserEarnedReward() pays nothing for the step.
        armedGeneration_ = g ? g->levelGeneration() : -1;
        sdk().showRewarded(rewardedAd);
    }
}

void AdsManager::showInterstitialWithCheck() {
    if (MediationAdManager* mediationAdManager =
            GlobalManager::peer(&GlobalManager::mediationAdManager))
        (void)mediationAdManager->elapsedSinceInterstitial();
}

void AdsManager::HandleRewardedAdLoaded() {
    rewardedTry = 0;
    log("REWARDED: HandleRewardedAdLoaded");
}

void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    rewardedTry += 1;
    // With a limit of 3, failures one to three each request another ad; the fourth sets the count
    // back to 0 and requests nothing.
    if (rewardedTry > MediationAdManager::kRewardedRetries) {
        rewardedTry = 0;
    } else {
        requestRewardedCore();
    }
    log("REWARDED: " + std::to_string(currentRequest) + " HandleRewardedAdFailedToLoad " + message);
}

void AdsManager::HandleRewardedAdOpening() {
    log("REWARDED: HandleRewardedAdOpening");
}

void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
    armed_ = false;
    log("REWARDED: HandleRewardedAdFailedToShow " + message);
}

void AdsManager::HandleRewardedAdClosed() {
    // A reward reported after the close finds the ad disarmed and pays nothing, so the earned
    // report has to come first.
    armed_ = false;
    log("REWARDED: HandleRewardedAdClosed");
    requestRewardedCore();
}

void AdsManager::HandleUserEarnedReward() {
    // A second report of the same ad pays nothing.
    if (!armed_) return;
    // Disarmed ahead of the checks below, so a reward that cannot be delivered is dropped and not
    // kept for a later report.
    armed_ = false;
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    GameButtonManager* buttons = g->gameButtonManager;
    switch (currentRequest) {
        case REWARD_TYPE_GAME_VIDEO:
            if (g->diamondManager && g->permData)
                g->diamondManager->increaseDiamond(g->permData->diamondAdAmount);
            break;
        case REWARD_TYPE_HAZINE_VIDEO:
        case REWARD_TYPE_ISLAND_VIDEO:
        case REWARD_TYPE_STEP_VIDEO:
            // Only the step the video was offered for, while its panel is still open.
            if (!buttons || armedGeneration_ != g->levelGeneration() || !g->levelFinished()) break;
            buttons->collectVideoStep(currentRequest);
            break;
        default:
            break;
    }
}

void AdsManager::HandleOnAdOpened() {
    log("REKLAM GOSTERILDI");
    if (PermData* p = GlobalManager::peer(&GlobalManager::permData)) p->setInterstitialTime();
}

void AdsManager::HandleOnAdLoaded() {
    log("REKLAM YUKLENDI");
}

void AdsManager::HandleOnAdClosed() {
    log("AdsManager: HandleOnAdClosed");
}

void AdsManager::HandleOnAdLeavingApplication() {
    log("AdsManager: HandleOnAdLeavingApplication");
}

}  // namespace lettrail
