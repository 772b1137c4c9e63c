#pragma once
// SimulatedAdMediationSdk: the ad-mediation service of a desktop, a simulator run or a test. It
// answers the consent question as its settings say, fills loads at the settings' rate after the
// settings' delay, and keeps what is on screen for the window to draw: the banner strip, and an
// interstitial or a video with its countdown, until the player (or a script) closes it.
//
// Scripting (lettrail-sim's "ad" command, tests): setMode() chooses what the next loads of a
// format do; close() and complete() end the ad on screen; failNextShow() breaks the next show.

#include <functional>
#include <memory>
#include <optional>

#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AdSimSettings.h"
#include "platform/sdk/SimulatedAdUnit.h"

namespace lettrail {

class SdkCallbackQueue;
class BackgroundWorker;

class SimulatedAdMediationSdk final : public AdMediationSdk {
public:
    SimulatedAdMediationSdk(SdkCallbackQueue& queue, const AdSimSettings& settings);
    ~SimulatedAdMediationSdk() override;

    void setGdprHandler(std::function<void(bool)> handler) override;
    void start(const AdMediationConfig& config) override;
    bool started() const override { return started_; }
    void setInterstitialListener(InterstitialListener listener) override;
    void setRewardedListener(RewardedListener listener) override;
    void clearListeners() override;
    void loadBanner(BannerPosition position, bool autoShow) override;
    void showBanner() override;
    void hideBanner() override;
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return interstitial_.ready(); }
    void showInterstitial() override;
    void loadRewarded() override;
    bool isRewardedReady() const override { return rewarded_.ready(); }
    void showRewarded() override;
    void destroy() override;
    void beginFrame() override;

    // --- what is on screen (the window draws it) ---------------------------------------------
    /// The banner strip: the canvas's full width, its bottom this many UI units.
    static constexpr float kBannerHeight = 64;
    bool bannerShown() const { return bannerShown_; }
    SimulatedAdUnit& unit(AdFormat format);
    const SimulatedAdUnit& unit(AdFormat format) const;
    /// The full-screen ad on screen, if any.
    std::optional<AdFormat> fullScreen() const;
    bool coversScreen() const override { return fullScreen().has_value(); }
    const AdMediationConfig& config() const { return config_; }
    /// How often start() was called.
    int starts() const { return starts_; }
    bool hasListener(AdFormat format) const;
    bool hasGdprHandler() const { return static_cast<bool>(gdprHandler_); }
    const AdSimSettings& settings() const { return settings_; }

    // --- scripting -----------------------------------------------------------------------------
    void setMode(AdFormat format, std::optional<AdLoadMode> mode) { unit(format).setMode(mode); }
    /// The player closes the full-screen ad of `format` (a video before its end pays nothing).
    void close(AdFormat format) { unit(format).close(); }
    /// The ad of `format` on screen reports it was watched to the end.
    void complete(AdFormat format) { unit(format).complete(); }

private:
    void emitBanner(SimulatedAdUnit::Event event);

    SdkCallbackQueue& queue_;
    AdSimSettings settings_;
    std::unique_ptr<BackgroundWorker> worker_;
    SimulatedAdUnit banner_;
    SimulatedAdUnit interstitial_;
    SimulatedAdUnit rewarded_;
    std::function<void(bool)> gdprHandler_;
    InterstitialListener interstitialListener_;
    RewardedListener rewardedListener_;
    AdMediationConfig config_;
    bool started_ = false;
    bool bannerAutoShow_ = false;
    bool bannerShown_ = false;
    int starts_ = 0;
};

}  // namespace lettrail
