#pragma once
// AdsManager: a second, alternative ad driver for another network's service (AdNetworkSdk): a
// bottom banner and rewarded ads that pay as MediationAdManager's do; its interstitial part
// does nothing. No game flow starts it: it stays idle until a scene control calls init(). What
// the game uses of it otherwise are its four reward-type constants, the same values as the
// mediation's.
//
// Traps:
//  - One instance: a second one destroys its own object at creation and stays inert. The
//    instance pointer is cleared when its object is destroyed, so a later scene never meets the
//    driver of the scene before it.
//  - showRewarded() with no loaded ad shows nothing and starts no load, and changes nothing of
//    what the ad on screen pays.

#include <string>

#include "game/Manager.h"
#include "platform/sdk/AdNetworkSdk.h"

namespace lettrail {

class AdsManager : public Manager {
public:
    static constexpr const char* kName = "AdsManager";
    /// Build settings: the network's banner and rewarded ad unit ids.
    static constexpr const char* kBannerUnitId = "ca-app-pub-4820591736284015/6204817395";
    static constexpr const char* kRewardedUnitId = "ca-app-pub-4820591736284015/1938475620";

    explicit AdsManager(Engine& engine) : Manager(engine, kName) {}
    ~AdsManager() override;
    /// Creation: the first becomes the instance; a second destroys its object.
    void awake() override;

    // --- fields, in declaration order -----------------------------------------------------------
    int rewardedTry = 0;
    static constexpr int REWARD_TYPE_GAME_VIDEO = 1;
    static constexpr int REWARD_TYPE_HAZINE_VIDEO = 2;
    static constexpr int REWARD_TYPE_ISLAND_VIDEO = 3;
    static constexpr int REWARD_TYPE_STEP_VIDEO = 4;
    bool adsPlaying = false;  ///< set when an ad is asked to show; nothing reads it
    /// The single instance, or nullptr.
    static AdsManager* instance();
    AdNetworkSdk::AdId rewardedAd = 0;
    AdNetworkSdk::AdId bannerView = 0;
    AdNetworkSdk::AdId interstitial = 0;  ///< never created
    /// Reward type of the ad last put on screen, bound when it is shown.
    int currentRequest = 0;

    void init();
    void RequestBanner();
    void showBanner();
    void hideBanner();
    void destroyBanner();
    void reloadBanner();
    void requestRewardedCore();
    void showRewarded(int reward);
    void requestInterstitialCore() {}
    void requestInterstitialWithCheck() {}
    void requestInterstitial() {}
    void destroyInterstitial() {}
    void showInterstitial() { adsPlaying = true; }
    /// Computes the elapsed time as the mediation's check does, and shows nothing.
    void showInterstitialWithCheck();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();
    // Attached to nothing.
    void HandleOnAdOpened();
    void HandleOnAdLoaded();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

private:
    AdNetworkSdk& sdk() const;
    bool inert_ = false;
    bool armed_ = false;        // a shown ad may still pay
    int armedGeneration_ = -1;  // GlobalManager::levelGeneration when it was shown
};

}  // namespace lettrail
