#pragma once
// AnalyticsSdk: the analytics service as the game uses it: a named event, nothing else. The
// game never waits for it and ignores its failures. Main thread only.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lettrail {

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    /// Logs the event `name` (no parameters).
    virtual void logEvent(std::string_view name) = 0;
    /// Adds what the simulator's "state" shows of the SDK to `out`.
    virtual void publishState(nlohmann::json& out) const = 0;
};

}  // namespace lettrail
