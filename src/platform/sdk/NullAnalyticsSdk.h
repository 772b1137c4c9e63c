#pragma once
// NullAnalyticsSdk: no analytics service at all; every event goes nowhere, as with a service
// that is unreachable.

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/AnalyticsSdk.h"

namespace lettrail {

class NullAnalyticsSdk final : public AnalyticsSdk {
public:
    void logEvent(std::string_view) override {}
    void publishState(nlohmann::json& out) const override;
};

}  // namespace lettrail
