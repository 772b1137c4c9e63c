/*
 * Keeps a capped list of event names beside an uncapped count and reports both as JSON.
 */
#include "platform/sdk/SimulatedAnalyticsSdk.h"

#include <nlohmann/json.hpp>

namespace lettrail {

void SimulatedAnalyticsSdk::logEvent(std::string_view name) {
    ++sent_;
    events_.emplace_back(name);
    // After 257 calls, 256 names remain and sent_ is 257.
    if (events_.size() > kMaxEvents) events_.pop_front();
}

void SimulatedAnalyticsSdk::publishState(nlohmann::json& out) const {
    out = {{"sdk", "simulated"}, {"sent", sent_}, {"events", events_}};
}

}  // namespace lettrail
