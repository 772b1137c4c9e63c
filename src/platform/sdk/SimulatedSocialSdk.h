#pragma once
// SimulatedSocialSdk: a social SDK that records every call, for tests and the simulator's
// state. An initialisation completes at the next frame(), as a real SDK's does a little later.

#include <string>
#include <vector>

#include "platform/sdk/SocialSdk.h"

namespace lettrail {

class SimulatedSocialSdk final : public SocialSdk {
public:
    bool isInitialized() const override;
    void init(std::function<void()> onInitComplete) override;
    void activateApp() override;
    void frame() override;
    void publishState(nlohmann::json& out) const override;

    /// Every call in order: "isInitialized", "init", "initComplete", "activateApp".
    const std::vector<std::string>& calls() const { return calls_; }
    int activations() const { return activations_; }

private:
    mutable std::vector<std::string> calls_;
    std::vector<std::function<void()>> completing_;
    bool initialized_ = false;
    int activations_ = 0;
};

}  // namespace lettrail
