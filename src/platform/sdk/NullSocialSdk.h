#pragma once
// NullSocialSdk: no social SDK at all. It never becomes initialised and its completion handler
// never runs, so the game goes on exactly as it does with a social network that is unreachable.

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/SocialSdk.h"

namespace lettrail {

class NullSocialSdk final : public SocialSdk {
public:
    bool isInitialized() const override { return false; }
    void init(std::function<void()>) override {}
    void activateApp() override {}
    void publishState(nlohmann::json& out) const override;
};

}  // namespace lettrail
