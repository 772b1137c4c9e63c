#pragma once
// AttributionManager: starts the attribution-tracking SDK when its object starts, with the app
// token of its settings ("AttributionManager": {"appToken": "..."}: 12 lowercase letters or
// digits, given by the attribution service). Nothing else in the game calls it.
//
// The SDK and the host of its per-frame part belong to the process (Engine::sdks()), not to
// the scene: a later scene with this manager finds the SDK started and leaves it be, so it is
// started once per process. A failure is one log line; the game goes on without attribution.

#include <string>

#include "game/Manager.h"

namespace lettrail {

class AttributionManager final : public Manager {
public:
    static constexpr const char* kName = "AttributionManager";

    explicit AttributionManager(Engine& engine) : Manager(engine, kName) {}

    void start() override;

    /// Configures, hosts and starts the SDK for `appToken`.
    void InitAttribution(const std::string& appToken);
};

}  // namespace lettrail
