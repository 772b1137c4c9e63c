#pragma once
// AdsFixture: a game scene whose simulated ad services are the test's to configure and script.

#include <memory>

#include "game/GlobalManager.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"
#include "platform/sdk/SimulatedAdNetworkSdk.h"
#include "services/MediationAdManager.h"
#include "support/GameFixture.h"

namespace lettrail::test {

class AdsFixture : public GameFixture {
protected:
    /// A fresh engine on the same stores (a restart), its ad services set up as `ads` says.
    Engine& bootWith(AdSimSettings ads) {
        engine.reset();
        engine = std::make_unique<Engine>(
            EngineConfig{.overrideAssets = assets.path(), .dataDir = data.path(), .ads = ads},
            std::make_unique<SimulatedFrameClock>(), std::make_unique<SimulatedDeviceClock>());
        GameBootstrap::install(*engine);
        return *engine;
    }
    SimulatedAdMediationSdk& ads() {
        return dynamic_cast<SimulatedAdMediationSdk&>(engine->adMediation());
    }
    SimulatedAdNetworkSdk& network() {
        return dynamic_cast<SimulatedAdNetworkSdk&>(engine->adNetwork());
    }
    MediationAdManager& mediation() { return *GlobalManager::instance()->mediationAdManager; }
    /// The promotion off for good, as a player who closed it: the mediation banner may show.
    void promotionOff() { engine->prefs().setInt("privateads", 0); }
    /// The level's last word found: its panel (a step to collect) opens.
    void finishSet(GlobalManager& g) {
        g.board->currentWords.clear();
        g.checkNextLevel();
        seconds(1.5);
    }
};

}  // namespace lettrail::test
