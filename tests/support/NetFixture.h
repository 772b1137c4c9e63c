#pragma once
// NetFixture: a game scene (GameFixture) whose engine talks to a server of the test's own on
// 127.0.0.1, with the simulator's lockstep network: a request sent in one frame is answered in
// the next, so a few frames after a start every chain of requests has run.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/CredentialStore.h"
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
                                                       .lockstepNetwork = lockstep,
                                                       .lockstepCapSeconds = lockstepCapSeconds},
                                          std::make_unique<SimulatedFrameClock>(),
                                          std::make_unique<SimulatedDeviceClock>());
        GameBootstrap::install(*engine);
        return *engine;
    }
    /// Everything a login could change: the plain store and the three credentials, as one text.
    std::string localState() const {
        nlohmann::json out;
        for (const auto& [key, value] : engine->prefs().all())
            out[key] = std::holds_alternative<std::int32_t>(value)
                           ? nlohmann::json(std::get<std::int32_t>(value))
                           : nlohmann::json(std::get<std::string>(value));
        for (std::string_view k : CredentialStore::kKeys)
            out["cred:" + std::string(k)] = engine->credentials().get(k, "<none>");
        return out.dump();
    }
    /// The next boots' lockstep cap (0: the game's own limits): a test of a slow server sets it
    /// short, so the time-out comes without waiting out the real one.
    double lockstepCapSeconds = 0;
    /// Some kept log line begins with `prefix`.
    bool logged(const std::string& prefix) const {
        const auto& lines = engine->log().lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

}  // namespace lettrail::test
