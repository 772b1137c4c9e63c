/*
 * Takes the mediation service from the consent question to running ads, and decides when each kind
 * may load, show and pay. init() reaches initAds() either directly, when consent is already
 * answered, or through the service's answer; initAds() starts the service, attaches the callbacks
 * and requests the first ads. The started flag gates the load and show paths, so nothing is
 * requested before that point. Interstitials are limited by a stored time and the level number.
 * Rewarded videos use an armed flag, set at the show call and cleared by completion, dismissal or
 * failure, so that one showing pays at most once.
 */
#include "services/MediationAdManager.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"
#include "progress/DiamondManager.h"
#include "progress/PermData.h"
#include "services/PrivateAdsManager.h"
#include "services/RemoteConfigManager.h"
#include "ui/GameButtonManager.h"
#include "ui/SoundManager.h"

namespace lettrail {

MediationAdManager::MediationAdManager(Engine& engine) : Manager(engine, kName) {}

MediationAdManager::~MediationAdManager() {
    // The slots hold this manager's callbacks: none may outlive it.
    sdk().clearListeners();
}

AdMediationSdk& MediationAdManager::sdk() const {
    return engine().adMediation();
}

void MediationAdManager::start() {
    // The free-diamonds button of the board is the controller's, and plays this manager's video.
    engine().registerOperation("GlobalManager.videoAd", this, [] {
        if (GlobalManager* g = GlobalManager::instance()) g->videoAd();
    });
    // Publishes the manager's state under "ads". Values that do not exist yet are written as null,
    // not as 0: consent before it is answered, and lastInterstitial before a time is stored.
    engine().addStateProvider(this, [this](nlohmann::json& out) {
        GlobalManager* g = GlobalManager::instance();
        PermData* p = g ? g->permData : nullptr;
        nlohmann::json ads = {
            {"consent", p && p->isConsentResponsed() ? nlohmann::json(p->consent) : nullptr},
            {"sdkStarted", sdkStarted_},
            {"rewardedTry", rewardedTry},
            {"currentRequest", currentRequest},
            {"lastInterstitial",
             p && p->isInterstitialInit ? nlohmann::json(p->interstitialClock) : nullptr},
            {"interstitialReady", sdk().isInterstitialReady()},
            {"rewardedReady", sdk().isRewardedReady()},
        };
        // The banner, listener and on-screen entries can be read only from the simulated service.
        // With another implementation the cast gives nullptr and these keys are absent from the
        // output.
        if (auto* sim = dynamic_cast<SimulatedAdMediationSdk*>(&sdk())) {
            ads["banner"] = sim->bannerShown();
            ads["listeners"] = {{"gdpr", sim->hasGdprHandler()},
                                {"interstitial", sim->hasListener(AdFormat::Interstitial)},
                                {"rewarded", sim->hasListener(AdFormat::Rewarded)}};
            auto screen = sim->fullScreen();
            ads["onScreen"] = !screen                             ? nlohmann::json(nullptr)
                              : *screen == AdFormat::Interstitial ? nlohmann::json("interstitial")
                                                                  : nlohmann::json("rewarded");
        }
        out["ads"] = std::move(ads);
    });
}

// A scene without a PrivateAdsManager counts as having no promotion, so the banner is allowed
// there. The test reads activated, the state in effect, and not isActive, the stored choice.
bool MediationAdManager::promotionActive() const {
    PrivateAdsManager* privateAdsManager = GlobalManager::peer(&GlobalManager::privateAdsManager);
    return privateAdsManager && privateAdsManager->activated;
}

// --- consent and start ----------------------------------------------------------------------

void MediationAdManager::init() {
    log("*****AD INIT");
    GlobalManager* g = GlobalManager::instance();
    PermData* p = g ? g->permData : nullptr;
    if (!p) return;
    if (p->isConsentResponsed()) {
        log("*****AD gdpr already OK");
        initAds(true);
        return;
    }
    sdk().setGdprHandler([this](bool applies) { isGDPRApplicable(applies); });
}

// Where the rule applies the service is not started here: the panel is shown and the start waits
// for the player's answer. Where it does not, 3 is stored as the consent value and the ads start
// at once.
void MediationAdManager::isGDPRApplicable(bool isApplicable) {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    if (isApplicable) {
        log("*****AD isGDPRApplicable TRUE");
        if (g->gameButtonManager) g->gameButtonManager->consentShow();
        return;
    }
    log("*****AD isGDPRApplicable FALSE");
    if (g->permData) g->permData->setConsent(3);
    initAds(false);
}

void MediationAdManager::initAds(bool applicable) {
    GlobalManager* g = GlobalManager::instance();
    PermData* p = g ? g->permData : nullptr;
    if (!p) return;
    log("***CONSENT :" + std::to_string(p->consent));
    AdMediationConfig config{
        .appId = kAppIdAndroid,
        .bannerZoneId = kBannerZoneAndroid,
        .interstitialZoneId = kInterstitialZoneAndroid,
        .rewardedZoneId = kRewardedZoneAndroid,
    };
    // The value 3 is the one isGDPRApplicable() stores when the rule does not apply. init() passes
    // true for any stored answer, so 3 has to be excluded here as well: a stored 1 is sent as "1",
    // while a stored 3 leaves userConsent unset.
    if (applicable && p->consent != 3) config.userConsent = std::to_string(p->consent);
    // The consent buttons call init again; one scene starts the service once.
    if (!sdkStarted_) sdk().start(config);
    // Must be set before startAds() below, because each of the three requests made there returns
    // without loading while the flag is false.
    sdkStarted_ = true;
    // Attaching the listeners after the start call loses no answer, since the service's answers
    // run at the start of a frame and never inside this call.
    sdk().setInterstitialListener(InterstitialListener{
        .onReady = [this](const std::string& n, double e) { OnInterstitialReady(n, e); },
        .onFail = [this](const std::string& m) { OnInterstitialFail(m); },
        .onShow = [this] { OnInterstitialShow(); },
        .onClick = [this](const std::string& n) { OnInterstitialClick(n); },
        .onDismiss = [this] { OnInterstitialDismiss(); },
    });
    sdk().setRewardedListener(RewardedListener{
        .onReady = [this](const std::string& n, double e) { OnVideoReady(n, e); },
        .onFail = [this](const std::string& m) { OnVideoFail(m); },
        .onShow = [this] { OnVideoShow(); },
        .onClick = [this](const std::string& n) { OnVideoClick(n); },
        .onDismiss = [this] { OnVideoDismiss(); },
        .onComplete = [this] { OnVideoComplete(); },
    });
    startAds();
}

void MediationAdManager::startAds() {
    RequestBanner();
    requestInterstitialCore();
    requestRewardedCore();
}

// --- banner ---------------------------------------------------------------------------------

void MediationAdManager::RequestBanner() {
    if (promotionActive()) {
        log("***AD BANNER NOT REQUESTED: private ads active");
        return;
    }
    if (!sdkStarted_) return;
    log("**AD ICERDE");
    sdk().loadBanner(BannerPosition::Bottom, true);
}

void MediationAdManager::showBanner() {
    // PrivateAdsManager sets activated to false before its deactivate() calls this method; in the
    // other order the banner would be refused here just when the promotion ends.
    if (promotionActive()) {
        log("***BANNER NOT SHOWN ");
        return;
    }
    // Before the service has started there is no banner; a request would load one unasked.
    if (!sdkStarted_) return;
    sdk().showBanner();
    // A banner never requested (the promotion was on at the start) is requested now.
    sdk().loadBanner(BannerPosition::Bottom, true);
    log("***BANNER SHOWN");
}

void MediationAdManager::hideBanner() {
    sdk().hideBanner();
    log("***BANNER HIDDEN");
}

// --- interstitial ---------------------------------------------------------------------------

void MediationAdManager::requestInterstitialCore() {
    if (!sdkStarted_) return;
    log("***AD INTERSTITIAL LOADING..");
    sdk().loadInterstitial();
}

void MediationAdManager::requestInterstitialWithCheck() {
    // An interstitial that is already loaded is kept for the coming check, so calling this at each
    // level change starts no needless load.
    if (sdkStarted_ && !sdk().isInterstitialReady()) requestInterstitialCore();
}

void MediationAdManager::requestInterstitial() {
    requestInterstitialCore();
}

// With a stored time of 380 and an engine time of 500 the result is 120. With no time stored, an
// interval of 180 gives infinity, which passes the cap at once, while an interval of 86400 gives
// the engine time itself. Without player state the result is 0.
double MediationAdManager::elapsedSinceInterstitial() const {
    GlobalManager* g = GlobalManager::instance();
    PermData* p = g ? g->permData : nullptr;
    if (!p) return 0;
    if (p->isInterstitialInit) return engine().time() - p->interstitialClock;
    // No time stored: the ad may follow at once, unless the interval is a day or more, which
    // then counts from the game's start.
    if (p->adFreqInSec < kDaySeconds) return std::numeric_limits<double>::infinity();
    return engine().time();
}

double MediationAdManager::interstitialLevel() const {
    // The remote configuration sits on the scene's manager object beside this manager.
    if (const auto* config = object().behaviour<RemoteConfigManager>())
        return config->interstitialLevel();
    return RemoteConfigManager::kInterstitialLevelDefault;
}

// Readiness, interval and level must all pass, and both limits are inclusive: with an interval of
// 180 seconds and a first level of 15, an ad shows at 180 seconds on level 15, but not at 179
// seconds or on level 14. A refusal starts no load; that is left to
// requestInterstitialWithCheck().
void MediationAdManager::showInterstitialWithCheck() {
    if (!sdkStarted_) return;
    GlobalManager* g = GlobalManager::instance();
    PermData* p = g ? g->permData : nullptr;
    if (!p) {
        log("no player state");
        return;
    }
    const double elapsed = elapsedSinceInterstitial();
    if (!sdk().isInterstitialReady()) {
        log("**** NOT SHOWN! ");
        return;
    }
    if (elapsed < static_cast<double>(p->adFreqInSec)) {
        log("**** NOT SHOWN! ");
        return;
    }
    if (interstitialLevel() <= static_cast<double>(p->currentLevelNo)) {
        showInterstitial();
    } else {
        log("**** NOT SHOWN! ");
    }
}

void MediationAdManager::showInterstitial() {
    // Tested before the time is stored, so a call that can show nothing does not restart the
    // interval and delay the next ad.
    if (!sdkStarted_ || !sdk().isInterstitialReady()) return;
    if (PermData* p = GlobalManager::peer(&GlobalManager::permData)) p->setInterstitialTime();
    sdk().showInterstitial();
}

// --- rewarded video -------------------------------------------------------------------------

void MediationAdManager::requestRewardedCore() {
    if (sdkStarted_) sdk().loadRewarded();
}

// The armed test comes before the ready test, so a request made during a video neither rebinds its
// reward nor starts a load. When no video is ready, the load started here does not remember the
// reward: the player has to ask again once it has arrived.
void MediationAdManager::showRewarded(int reward) {
    const bool ready = sdkStarted_ && sdk().isRewardedReady();
    log(std::string("**AD Show Rewarded : ") + (ready ? "True" : "False"));
    if (armed_) {
        // A video is on screen (shown, neither ended nor failed): it keeps its reward and
        // nothing else is shown over it.
        log("**AD a video is on screen; its reward stays " + std::to_string(currentRequest));
        return;
    }
    if (!ready) {
        // The video on screen, if any, keeps the reward it was shown for.
        requestRewardedCore();
        return;
    }
    currentRequest = reward;
    armed_ = true;
    GlobalManager* g = GlobalManager::instance();
    // Recorded for the step rewards: if the generation is 7 here and 8 at completion, pay() drops
    // the reward. Free diamonds are paid without this comparison.
    armedGeneration_ = g ? g->levelGeneration() : -1;
    sdk().showRewarded();
}

// --- callbacks ------------------------------------------------------------------------------

void MediationAdManager::OnInterstitialReady(const std::string& networkName, double) {
    log("**AD OnInterstitialReady " + networkName);
}

// A failed load is not retried here; the next attempt comes from requestInterstitialWithCheck() or
// another request.
void MediationAdManager::OnInterstitialFail(const std::string& errorMessage) {
    log("**AD OnInterstitialFail " + errorMessage);
}

void MediationAdManager::OnInterstitialShow() {
    // The interval already counts from the show call (showInterstitial).
}

void MediationAdManager::OnInterstitialClick(const std::string&) {}

void MediationAdManager::OnInterstitialDismiss() {
    if (!sdk().isInterstitialReady()) requestInterstitialCore();
}

void MediationAdManager::OnVideoReady(const std::string&, double) {
    rewardedTry = 0;
    log("*** VIDEO READY");
}

void MediationAdManager::OnVideoFail(const std::string&) {
    // A video that failed on screen pays nothing.
    armed_ = false;
    // With kRewardedRetries at 3, failures one to three each load again, and the fourth resets the
    // count and stops. Loading then resumes with the next request, for example from
    // showRewarded(), which has the full three retries again.
    rewardedTry += 1;
    if (rewardedTry > kRewardedRetries) {
        rewardedTry = 0;
    } else {
        requestRewardedCore();
    }
    log("*** VIDEO FAILED");
}

void MediationAdManager::OnVideoShow() {}
void MediationAdManager::OnVideoClick(const std::string&) {}

void MediationAdManager::OnVideoDismiss() {
    // Closing a video early disarms it, so a completion that arrives afterwards pays nothing.
    // After a normal completion the flag is already false and this changes nothing.
    armed_ = false;
    requestRewardedCore();
    log("*** VIDEO DISMISSED");
}

void MediationAdManager::OnVideoComplete() {
    log("***COMPLETED!");
    if (armed_) {
        // Cleared before pay() runs, so the video is spent even if pay() finds the step closed and
        // gives nothing.
        armed_ = false;
        pay(currentRequest);
    } else {
        log("REWARDED: no video waiting to pay; nothing paid");
    }
    log("*** VIDEO COMPLETED");
}

void MediationAdManager::pay(int reward) {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    GameButtonManager* buttons = g->gameButtonManager;
    // Only types 1 to 4 pay; a value such as 0 or 5 leaves here before anything is logged as
    // rewarded.
    if (reward < REWARD_TYPE_GAME_VIDEO || reward > REWARD_TYPE_STEP_VIDEO) return;
    log("REWARDED: " + std::to_string(reward) + " REWARD_TYPE_CONTINUE");
    if (reward == REWARD_TYPE_GAME_VIDEO) {
        if (g->diamondManager && g->permData)
            g->diamondManager->increaseDiamond(g->permData->diamondAdAmount);
        if (g->soundManager) g->soundManager->playDiamondCollect(true);
        return;
    }
    // A step video pays the step it was offered for: the level it ended is still the one
    // waiting on its panel. Otherwise the player has moved on and the reward would land on
    // another step.
    if (!buttons || armedGeneration_ != g->levelGeneration() || !g->levelFinished()) {
        log("REWARDED: the step of this video is no longer open; nothing paid");
        return;
    }
    buttons->collectVideoStep(reward);
}

}  // namespace lettrail
