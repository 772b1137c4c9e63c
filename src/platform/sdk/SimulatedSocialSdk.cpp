/*
 * Records calls and holds completion handlers from init() until frame() runs them.
 */
#include "platform/sdk/SimulatedSocialSdk.h"

#include <nlohmann/json.hpp>

namespace lettrail {

bool SimulatedSocialSdk::isInitialized() const {
    // Even this query is recorded, which is why calls_ is mutable.
    calls_.push_back("isInitialized");
    return initialized_;
}

void SimulatedSocialSdk::init(std::function<void()> onInitComplete) {
    calls_.push_back("init");
    completing_.push_back(std::move(onInitComplete));
}

void SimulatedSocialSdk::activateApp() {
    calls_.push_back("activateApp");
    ++activations_;
}

void SimulatedSocialSdk::frame() {
    if (completing_.empty()) return;
    std::vector<std::function<void()>> done;
    // Swapped out first, so an init() made by a handler waits for the next frame instead of
    // growing the list being walked.
    done.swap(completing_);
    initialized_ = true;
    for (auto& handler : done) {
        calls_.push_back("initComplete");
        if (handler) handler();
    }
}

void SimulatedSocialSdk::publishState(nlohmann::json& out) const {
    out = {{"sdk", "simulated"},
           {"initialized", initialized_},
           {"activations", activations_},
           {"calls", calls_}};
}

}  // namespace lettrail
