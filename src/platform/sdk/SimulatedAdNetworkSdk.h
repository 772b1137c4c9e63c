#pragma once
// SimulatedAdNetworkSdk: the second ad network of a desktop, a simulator run or a test: one
// banner and one rewarded ad at a time, each a SimulatedAdUnit, with the settings' fill rate and
// delays. Scripting as for the mediation: setMode(), close(), complete().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/AdSimSettings.h"
#include "platform/sdk/SimulatedAdUnit.h"

namespace lettrail {

class SdkCallbackQueue;
class BackgroundWorker;

class SimulatedAdNetworkSdk final : public AdNetworkSdk {
public:
    SimulatedAdNetworkSdk(SdkCallbackQueue& queue, const AdSimSettings& settings);
    ~SimulatedAdNetworkSdk() override;

    void initialize(std::function<void()> done) override;
    AdId createBanner(const std::string& unitId, AdSize size, BannerPosition position) override;
    void loadBanner(AdId banner, const AdRequest& request) override;
    void showBanner(AdId banner) override;
    void hideBanner(AdId banner) override;
    void destroyBanner(AdId banner) override;
    AdId createRewarded(const std::string& unitId) override;
    void subscribe(AdId rewarded, RewardedAdEvents events) override;
    void loadRewarded(AdId rewarded, const AdRequest& request) override;
    bool isLoaded(AdId rewarded) const override;
    void showRewarded(AdId rewarded) override;
    void clearListeners() override;
    void beginFrame() override;

    bool initialized() const { return initialized_; }
    bool bannerShown() const { return banner_ != 0 && bannerShown_; }
    AdId banner() const { return banner_; }
    AdId rewarded() const { return rewardedId_; }
    const std::string& rewardedUnitId() const { return rewardedUnitId_; }
    SimulatedAdUnit& rewardedUnit() { return *rewardedUnit_; }
    bool coversScreen() const override { return rewardedId_ != 0 && rewardedUnit_->showing(); }

    void setMode(std::optional<AdLoadMode> mode);
    void close() { rewardedUnit_->close(); }
    void complete() { rewardedUnit_->complete(); }

private:
    void emit(AdId id, SimulatedAdUnit::Event event, const std::string& message);
    std::unique_ptr<SimulatedAdUnit> makeUnit(AdId id, bool completesOnTime);

    SdkCallbackQueue& queue_;
    AdSimSettings settings_;
    std::unique_ptr<BackgroundWorker> worker_;
    AdId ids_ = 0;
    AdId banner_ = 0;
    bool bannerShown_ = false;
    std::unique_ptr<SimulatedAdUnit> bannerUnit_;
    AdId rewardedId_ = 0;
    std::string rewardedUnitId_;
    std::unique_ptr<SimulatedAdUnit> rewardedUnit_;
    // Units let go while an answer of theirs may still be queued; kept until none can be.
    std::vector<std::unique_ptr<SimulatedAdUnit>> retired_;
    RewardedAdEvents events_;
    std::optional<AdLoadMode> mode_;
    bool initialized_ = false;
};

}  // namespace lettrail
