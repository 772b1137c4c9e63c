#pragma once
// NullAttributionSdk: no attribution SDK at all. Every call succeeds and nothing is tracked;
// it never counts as started, so a build without the SDK behaves like one whose SDK is silent.

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/AttributionSdk.h"

namespace lettrail {

class NullAttributionSdk final : public AttributionSdk {
public:
    Result<AttributionConfig> makeConfig(const std::string& appToken,
                                         AttributionEnvironment environment,
                                         bool allowSuppressLogLevel) override {
        return AttributionConfig{.appToken = appToken,
                                 .environment = environment,
                                 .allowSuppressLogLevel = allowSuppressLogLevel};
    }
    Status setLogLevel(AttributionConfig&, AttributionLogLevel) override { return success(); }
    Status setSendInBackground(AttributionConfig&, bool) override { return success(); }
    Status hostOn(ServiceHost&) override { return success(); }
    Status start(const AttributionConfig&) override { return success(); }
    bool isStarted() const override { return false; }
    void publishState(nlohmann::json& out) const override;
};

}  // namespace lettrail
