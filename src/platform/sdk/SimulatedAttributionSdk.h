#pragma once
// SimulatedAttributionSdk: an attribution SDK that records every call, for tests and the
// simulator's state. It refuses what the real service refuses: an app token that is not 12
// lowercase letters or digits, and a second start.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdk/AttributionSdk.h"

namespace lettrail {

class SimulatedAttributionSdk final : public AttributionSdk {
public:
    /// The name of its part on the ServiceHost.
    static constexpr const char* kPartName = "attribution";

    Result<AttributionConfig> makeConfig(const std::string& appToken,
                                         AttributionEnvironment environment,
                                         bool allowSuppressLogLevel) override;
    Status setLogLevel(AttributionConfig& config, AttributionLogLevel level) override;
    Status setSendInBackground(AttributionConfig& config, bool allowed) override;
    Status hostOn(ServiceHost& host) override;
    Status start(const AttributionConfig& config) override;
    bool isStarted() const override { return started_; }
    void publishState(nlohmann::json& out) const override;

    /// Every call in order: "makeConfig", "setLogLevel", "setSendInBackground", "hostOn",
    /// "start".
    const std::vector<std::string>& calls() const { return calls_; }
    /// The configuration it was started with (meaningful once started).
    const AttributionConfig& startedWith() const { return config_; }
    /// Frames its hosted part has run.
    std::uint64_t hostedFrames() const { return hostedFrames_; }

private:
    std::vector<std::string> calls_;
    AttributionConfig config_;
    bool started_ = false;
    std::uint64_t hostedFrames_ = 0;
};

}  // namespace lettrail
