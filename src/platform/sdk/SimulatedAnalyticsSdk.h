#pragma once
// SimulatedAnalyticsSdk: an analytics service that keeps the events it was sent, in order, for
// the simulator's "state" and the tests. It keeps the last kMaxEvents only, so a long session
// does not grow without bound.

#include <cstddef>
#include <deque>
#include <string>

#include "platform/sdk/AnalyticsSdk.h"

namespace lettrail {

class SimulatedAnalyticsSdk final : public AnalyticsSdk {
public:
    static constexpr std::size_t kMaxEvents = 256;

    void logEvent(std::string_view name) override;
    void publishState(nlohmann::json& out) const override;

    /// The events kept, oldest first.
    const std::deque<std::string>& events() const { return events_; }

private:
    std::deque<std::string> events_;
    std::size_t sent_ = 0;
};

}  // namespace lettrail
