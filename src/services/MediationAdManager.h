#pragma once
// MediationAdManager: the game's only driver of the ad-mediation service (AdMediationSdk). It
// asks for consent where the consent rule applies before the service starts, keeps a banner at
// the bottom of the screen, shows an interstitial between levels under a time-and-level cap,
// and plays rewarded videos that pay in four situations.
//
// Sound behaviours the game relies on:
//  - The cap counts on the engine's steady clock (PermData::interstitialClock, Engine::time()),
//    never the device's wall clock: a changed device clock neither blocks ads for good nor lets
//    them flood. The time is taken when the show call is made, so two quick level changes show
//    one ad even before the service reports the first one on screen.
//  - Nothing loads or shows before the service has started (consent answered or not needed).
//  - A video pays once, only after it completes, and only while the step it was offered for is
//    still open (same level, panel waiting); a second completion, or one after an early close,
//    pays nothing. What it pays is bound when it is shown: a later showRewarded that shows
//    nothing (a video already on screen) cannot turn a step video into free diamonds. Answers of a
//    scene that has ended never arrive (SdkCallbackQueue).
//
// Every answer of the service runs on the main loop at the start of a frame, never inside
// another call of this manager.

#include <string>

#include "game/Manager.h"

namespace lettrail {

class AdMediationSdk;

class MediationAdManager : public Manager {
public:
    static constexpr const char* kName = "MediationAdManager";

    // --- fields, in declaration order -----------------------------------------------------------
    int rewardedTry = 0;  ///< consecutive rewarded-video load failures since the last success
    static constexpr int REWARD_TYPE_GAME_VIDEO = 1;    ///< free diamonds
    static constexpr int REWARD_TYPE_HAZINE_VIDEO = 2;  ///< collects a treasure-chest step
    static constexpr int REWARD_TYPE_ISLAND_VIDEO = 3;  ///< collects an island step, higher rate
    static constexpr int REWARD_TYPE_STEP_VIDEO = 4;    ///< collects an ordinary step, higher rate
    /// Reward type of the video last put on screen, bound when it is shown: a showRewarded that
    /// shows nothing (none ready, or one already on screen) leaves it as it is.
    int currentRequest = 0;

    // Build settings: the service's application and zone ids (Android, then iOS).
    static constexpr const char* kAppIdAndroid = "5d0c8a3e-6f1b-4c2a-9e47-1b8f3d2a6c90";
    static constexpr const char* kAppIdIos = "a2e94f17-3b6d-4e58-8c01-7f5b9d3e2a41";
    static constexpr const char* kBannerZoneAndroid = "0b7d5e2c-9a14-4f63-b8e2-3c6a1f9d4e05";
    static constexpr const char* kInterstitialZoneAndroid = "c49e1a7b-2d58-4b0f-a6c3-8e2f5d1b7a36";
    static constexpr const char* kRewardedZoneAndroid = "7f3b2c9d-1e64-4a85-b0d7-5a9c3e6f2b18";
    static constexpr const char* kBannerZoneIos = "e8a1d4f6-5c27-4b93-9f0e-2d7b6a3c8e51";
    static constexpr const char* kInterstitialZoneIos = "3c6f9b2e-8d41-4a7c-b5e0-9a1d7f4c2b63";
    static constexpr const char* kRewardedZoneIos = "9d2e7a5c-4b18-4f6a-8c3d-1e9b5f7a3d24";
    /// Rewarded loads retried at once after a failure before loading pauses.
    static constexpr int kRewardedRetries = 3;
    /// adFreqInSec at or above this (a day, seconds) turns off the no-time-stored fallback.
    static constexpr int kDaySeconds = 24 * 60 * 60;

    explicit MediationAdManager(Engine& engine);
    ~MediationAdManager() override;
    void start() override;

    // --- consent and start ----------------------------------------------------------------------
    /// The consent step, then initAds. From GlobalManager::startUp and the consent buttons.
    void init();
    /// The service's answer to the consent question.
    void isGDPRApplicable(bool isApplicable);
    /// Starts the service (with the stored consent where the rule applies), registers the
    /// callbacks and loads the first ads.
    void initAds(bool applicable);
    void startAds();
    bool sdkStarted() const { return sdkStarted_; }

    // --- banner ---------------------------------------------------------------------------------
    /// Loads the bottom banner (it shows itself); nothing while the promotion is active.
    void RequestBanner();
    /// Nothing while the promotion is active or before the service has started.
    void showBanner();
    void hideBanner();

    // --- interstitial ---------------------------------------------------------------------------
    void requestInterstitialCore();
    /// Starts a load when no interstitial is ready (GlobalManager::nextLevel, before the check).
    void requestInterstitialWithCheck();
    /// Shows a loaded interstitial when adFreqInSec seconds have passed on the steady clock since
    /// the last one (or the scene start) and the level is at least interstitialLevel.
    void showInterstitialWithCheck();
    void requestInterstitial();
    /// Shows a loaded interstitial without the cap.
    void showInterstitial();
    void destroyInterstitial() {}
    /// The remote-configuration value "interstitial_level" (RemoteConfigManager; 15 when the
    /// scene has none): the first level of an island an interstitial may be shown on.
    double interstitialLevel() const;
    /// The seconds the cap counts as passed since the last interstitial, at this frame.
    double elapsedSinceInterstitial() const;

    // --- rewarded video -------------------------------------------------------------------------
    /// Plays a ready video for `reward` (binding the reward to it), or starts a load and shows
    /// nothing.
    void showRewarded(int reward);
    void requestRewardedCore();
    /// A video is on its way to pay (shown, not yet completed or dismissed).
    bool rewardArmed() const { return armed_; }

    // --- the service's callbacks ----------------------------------------------------------------
    void OnInterstitialReady(const std::string& networkName, double ecpm);
    void OnInterstitialFail(const std::string& errorMessage);
    void OnInterstitialShow();
    void OnInterstitialClick(const std::string& networkName);
    void OnInterstitialDismiss();
    void OnVideoReady(const std::string& networkName, double ecpm);
    void OnVideoFail(const std::string& errorMessage);
    void OnVideoShow();
    void OnVideoClick(const std::string& networkName);
    void OnVideoDismiss();
    void OnVideoComplete();

private:
    AdMediationSdk& sdk() const;
    bool promotionActive() const;
    void pay(int reward);

    bool sdkStarted_ = false;
    bool armed_ = false;        // a shown video may still pay
    int armedGeneration_ = -1;  // GlobalManager::levelGeneration when it was shown
};

}  // namespace lettrail
