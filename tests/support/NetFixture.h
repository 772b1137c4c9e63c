#pragma once
// NetFixture: a game scene (GameFixture) whose engine talks to a server of the test's own on
// 127.0.0.1, with the simulator's lockstep network: a request sent in one frame is answered in
// the next, so a few frames after a start every chain of requests has run.

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "support/GameFixture.h"

namespace lettrail::test {

class NetFixture : public GameFixture {
protected:
    /// A fresh engine on the same stores whose servers are all at `url` (none when empty).
    Engine& bootAt(const std::string& url, bool lockstep = true) {
        return bootAt(data, url, lockstep);
    }
    /// A fresh engine on the stores in `dir` (another phone when it is not `data`); without
    /// `lockstep` the network and the remote configuration answer from threads of their own.
    Engine& bootAt(const TempDir& dir, const std::string& url, bool lockstep = true) {
        engine.reset();
        ServerSettings servers;
        if (!url.empty()) servers.setAll(url);
        engine = std::make_unique<Engine>(EngineConfig{.overrideAssets = assets.path(),
                                                       .dataDir = dir.path(),
                                                       .servers = servers,
                                                       .lockstepNetwork = lockstep},
                                          std::make_unique<SimulatedFrameClock>(),
                                          std::make_unique<SimulatedDeviceClock>());
        GameBootstrap::install(*engine);
        return *engine;
    }
    /// Some kept log line begins with `prefix`.
    bool logged(const std::string& prefix) const {
        const auto& lines = engine->log().lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

}  // namespace lettrail::test
