#pragma once
// SocialSdk: the social network's SDK as the game uses it: started once and told that the app
// was activated. The game relies on nothing it returns. Main thread only.

#include <functional>

#include <nlohmann/json_fwd.hpp>

namespace lettrail {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    /// True once an initialisation has completed in this process.
    virtual bool isInitialized() const = 0;
    /// Starts the SDK (no hide handler, no authentication data). `onInitComplete` runs once, on
    /// the main loop in a later frame, when the SDK is ready; never inside this call.
    virtual void init(std::function<void()> onInitComplete) = 0;
    /// Reports an app activation (the app was opened).
    virtual void activateApp() = 0;

    /// Once a frame, from the engine.
    virtual void frame() {}
    /// Adds what the simulator's "state" shows of the SDK to `out`.
    virtual void publishState(nlohmann::json& out) const = 0;
};

}  // namespace lettrail
