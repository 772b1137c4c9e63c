#pragma once
// AdNetworkSdk: the second ad network's service (banner and rewarded ads), as the calls the game
// makes and the events it relies on. Implementations: SimulatedAdNetworkSdk (scriptable) and
// NullAdNetworkSdk (below: nothing ever loads). Events reach the game as the mediation's do: on
// the main loop at the start of a frame, for the scene that asked, through the listener slot of
// the rewarded ad (the latest one created), which the engine clears when a scene ends.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sdk/AdMediationSdk.h"

namespace lettrail {

/// An ad request; the game sends empty ones.
struct AdRequest {};

/// The standard banner size of the network.
enum class AdSize { Banner };

struct RewardedAdEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const std::string& message)> onFailedToShow;
    std::function<void()> onEarnedReward;
    std::function<void()> onClosed;
};

class AdNetworkSdk {
public:
    /// Names a banner or a rewarded ad the service made; 0 is none.
    using AdId = std::uint64_t;

    virtual ~AdNetworkSdk() = default;
    /// Starts the service; `done` is its completion report, some frames later.
    virtual void initialize(std::function<void()> done) = 0;

    virtual AdId createBanner(const std::string& unitId, AdSize size, BannerPosition position) = 0;
    virtual void loadBanner(AdId banner, const AdRequest& request) = 0;
    virtual void showBanner(AdId banner) = 0;
    virtual void hideBanner(AdId banner) = 0;
    virtual void destroyBanner(AdId banner) = 0;

    /// A new rewarded ad; the one before it (and its events) is let go.
    virtual AdId createRewarded(const std::string& unitId) = 0;
    virtual void subscribe(AdId rewarded, RewardedAdEvents events) = 0;
    virtual void loadRewarded(AdId rewarded, const AdRequest& request) = 0;
    virtual bool isLoaded(AdId rewarded) const = 0;
    virtual void showRewarded(AdId rewarded) = 0;

    virtual void clearListeners() = 0;
    /// The engine, at the start of every frame before the frame's answers are delivered.
    virtual void beginFrame() {}
    /// True while a video of this network covers the whole screen.
    virtual bool coversScreen() const { return false; }

    static AdRequest emptyRequest() { return AdRequest{}; }
};

class NullAdNetworkSdk final : public AdNetworkSdk {
public:
    void initialize(std::function<void()>) override {}
    AdId createBanner(const std::string&, AdSize, BannerPosition) override { return ++ids_; }
    void loadBanner(AdId, const AdRequest&) override {}
    void showBanner(AdId) override {}
    void hideBanner(AdId) override {}
    void destroyBanner(AdId) override {}
    AdId createRewarded(const std::string&) override { return ++ids_; }
    void subscribe(AdId, RewardedAdEvents) override {}
    void loadRewarded(AdId, const AdRequest&) override {}
    bool isLoaded(AdId) const override { return false; }
    void showRewarded(AdId) override {}
    void clearListeners() override {}

private:
    AdId ids_ = 0;
};

}  // namespace lettrail
