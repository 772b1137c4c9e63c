#pragma once
// SocialSdkManager: starts the social SDK when its object is created and reports an app
// activation to it; nothing else in the game calls it or reads a result of it. The SDK belongs to
// the process (Engine::sdks()), so a scene that starts again finds it initialised and only
// reports the activation.

#include "game/Manager.h"

namespace lettrail {

class SocialSdkManager final : public Manager {
public:
    static constexpr const char* kName = "SocialSdkManager";

    explicit SocialSdkManager(Engine& engine) : Manager(engine, kName) {}

    /// Initialises the SDK, or reports an activation at once when it already is.
    void awake() override;
};

}  // namespace lettrail
