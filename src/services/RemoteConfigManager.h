#pragma once
// RemoteConfigManager: makes "interstitial_level" — the lowest level within an island at which
// interstitials may show — available from the remote-configuration service. It registers the
// default when its object is created, and at every scene start fetches fresh values and
// activates them. It writes nothing into the player's stored state.
//
// Threads: the service's completion handlers may run on its worker thread. There they touch
// only the service, the debug log (safe from any thread) and the two flags below, which are
// atomics for that reason. Putting fetched values in use (activation) waits for the main loop:
// a frame handler sees `fetchCompleted` and activates in the frame after the answer, so a value
// never changes under a reader in the middle of a frame.
//
// Traps:
//  - Every handler handed to the service is guarded by this manager's Lifeline: an answer that
//    arrives after the scene has gone reaches nobody.
//  - Only the latest fetch counts: an answer to an earlier start (a retry overtaken by
//    remoteInit) is dropped.

#include <atomic>
#include <cstdint>

#include "game/Manager.h"
#include "platform/Lifeline.h"
#include "platform/sdk/RemoteConfigService.h"

namespace lettrail {

class RemoteConfigManager final : public Manager {
public:
    static constexpr const char* kName = "RemoteConfigManager";
    /// The one key the game reads (MediationAdManager's interstitial check).
    static constexpr const char* kInterstitialLevel = "interstitial_level";
    static constexpr int kInterstitialLevelDefault = 15;

    /// False when a start begins, true once a fetch has been answered (whatever the answer).
    std::atomic<bool> fetchCompleted{false};
    /// The last fetch task completed without being cancelled or failing.
    std::atomic<bool> fetchedOK{false};

    explicit RemoteConfigManager(Engine& engine);
    ~RemoteConfigManager() override;

    /// setDefaultConfigs().
    void awake() override;
    /// fetchedOK = false, then initRemoteConfig().
    void start() override;

    /// Registers {"interstitial_level": 15} with the service.
    void setDefaultConfigs();
    /// Checks the service's dependencies, then fetches (fetchIt) when they are available.
    void initRemoteConfig();
    /// Fetches with a cache expiration of zero; FetchComplete follows.
    void fetchIt();
    /// The fetch task's end: logs it, sets fetchedOK on success and fetchCompleted. Any thread.
    void FetchComplete(RemoteConfigService::TaskOutcome task);
    /// A retry: "***ALREADY FETCHED!" when the last fetch succeeded, else initRemoteConfig().
    void remoteInit();

    /// "interstitial_level" as the service has it: the default until a fetch is activated.
    double interstitialLevel() const;

private:
    void checkDependencies(std::uint64_t generation);
    // Main loop, the frame after an answer: the fetch status, and activation when it succeeded.
    void applyFetchStatus();
    void publishState(nlohmann::json& out) const;

    RemoteConfigService& service_;
    // Which start the handlers in flight belong to; older ones are dropped.
    std::atomic<std::uint64_t> generation_{0};
    bool statusApplied_ = true;  // main loop only
    Lifeline lifeline_;          // cut first in the destructor
};

}  // namespace lettrail
