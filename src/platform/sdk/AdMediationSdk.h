#pragma once
// AdMediationSdk: the ad-mediation service the game drives (consent question, banner,
// interstitial, rewarded video), as the calls the game makes and the answers it relies on.
// Implementations: SimulatedAdMediationSdk (scriptable), NullAdMediationSdk (below: nothing ever
// loads and no answer ever comes).
//
// Every answer reaches the game on the main loop, at the start of a frame (SdkCallbackQueue),
// tagged with the scene that asked; an answer for a scene that has ended is dropped. Each format
// has one listener slot: setting a listener replaces the one before, and the engine clears every
// slot when a scene ends, so no answer reaches a manager that is gone.

#include <functional>
#include <string>

namespace lettrail {

/// What the service is started with: the ids of the app and its zones, and the player's consent
/// ("0" or "1") where the consent rule applies; empty where it does not.
struct AdMediationConfig {
    std::string appId;
    std::string bannerZoneId;
    std::string interstitialZoneId;
    std::string rewardedZoneId;
    std::string userConsent;
};

struct InterstitialListener {
    std::function<void(const std::string& networkName, double ecpm)> onReady;
    std::function<void(const std::string& errorMessage)> onFail;
    std::function<void()> onShow;
    std::function<void(const std::string& networkName)> onClick;
    std::function<void()> onDismiss;
};

struct RewardedListener {
    std::function<void(const std::string& networkName, double ecpm)> onReady;
    std::function<void(const std::string& errorMessage)> onFail;
    std::function<void()> onShow;
    std::function<void(const std::string& networkName)> onClick;
    std::function<void()> onDismiss;
    std::function<void()> onComplete;
};

enum class BannerPosition { Bottom, Top };

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    /// Registers the handler of the answer to "does the consent rule apply here?"; the service
    /// answers once, some frames later.
    virtual void setGdprHandler(std::function<void(bool applies)> handler) = 0;
    /// Starts the service; loads asked for before this start nothing.
    virtual void start(const AdMediationConfig& config) = 0;
    virtual bool started() const = 0;

    virtual void setInterstitialListener(InterstitialListener listener) = 0;
    virtual void setRewardedListener(RewardedListener listener) = 0;
    /// Empties every listener slot (the consent handler's too).
    virtual void clearListeners() = 0;

    /// Loads a banner at `position`; with `autoShow` it shows itself once loaded.
    virtual void loadBanner(BannerPosition position, bool autoShow) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;

    virtual void loadRewarded() = 0;
    virtual bool isRewardedReady() const = 0;
    virtual void showRewarded() = 0;

    /// Shuts the service down (the app quits).
    virtual void destroy() = 0;

    /// The engine, at the start of every frame before the frame's answers are delivered.
    virtual void beginFrame() {}
    /// True while an interstitial or a video of this service covers the whole screen.
    virtual bool coversScreen() const { return false; }
};

/// Nothing ever loads and no answer ever comes, not even the consent question's.
class NullAdMediationSdk final : public AdMediationSdk {
public:
    void setGdprHandler(std::function<void(bool)>) override {}
    void start(const AdMediationConfig&) override { started_ = true; }
    bool started() const override { return started_; }
    void setInterstitialListener(InterstitialListener) override {}
    void setRewardedListener(RewardedListener) override {}
    void clearListeners() override {}
    void loadBanner(BannerPosition, bool) override {}
    void showBanner() override {}
    void hideBanner() override {}
    void loadInterstitial() override {}
    bool isInterstitialReady() const override { return false; }
    void showInterstitial() override {}
    void loadRewarded() override {}
    bool isRewardedReady() const override { return false; }
    void showRewarded() override {}
    void destroy() override {}

private:
    bool started_ = false;
};

}  // namespace lettrail
