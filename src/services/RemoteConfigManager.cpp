/*
 * Runs each attempt to get remote values as a chain: dependency check, fetch, outcome, activation.
 * The service's handlers carry the chain as far as two atomic flags, and a frame handler on the
 * main loop picks it up from there, reads the service's own status and activates. A generation
 * number ties each handler to the attempt that started it, and start() and remoteInit() both begin
 * an attempt through initRemoteConfig().
 */
#include "services/RemoteConfigManager.h"

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/sdk/ServiceSdks.h"

namespace lettrail {

RemoteConfigManager::RemoteConfigManager(Engine& engine)
    : Manager(engine, kName), service_(engine.sdks().remoteConfig()) {}

RemoteConfigManager::~RemoteConfigManager() {
    // Before any member goes: a handler running on the worker finishes first, later ones are void.
    lifeline_.cut();
}

void RemoteConfigManager::awake() {
    setDefaultConfigs();
}

void RemoteConfigManager::start() {
    fetchedOK = false;
    // Polls on the main loop; `statusApplied_` is set before the call, so each attempt has its
    // status applied at most once, and a status still pending then is not looked at again.
    engine().onFrame(this, [this] {
        if (!statusApplied_ && fetchCompleted.load()) {
            statusApplied_ = true;
            applyFetchStatus();
        }
    });
    engine().addStateProvider(this, [this](nlohmann::json& out) { publishState(out); });
    initRemoteConfig();
}

void RemoteConfigManager::setDefaultConfigs() {
    service_.setDefaults({{kInterstitialLevel, kInterstitialLevelDefault}});
}

// The flags are reset before the check starts, since an answer may come from the worker at once
// and a later reset would wipe it out. `fetchedOK` is not touched here; start() clears it.
void RemoteConfigManager::initRemoteConfig() {
    fetchCompleted = false;
    statusApplied_ = false;
    // Example: the first attempt gets 1 and a retry gets 2; a late answer that captured 1 finds 2
    // in `generation_` and returns without touching the flags.
    const std::uint64_t generation = ++generation_;
    // Starting the check can fail (no thread to be had): one line, and the default stays.
    try {
        // If this throws, `fetchCompleted` stays false, so no status is applied, and remoteInit()
        // can still try again.
        checkDependencies(generation);
    } catch (const std::exception& e) {
        log(std::string("Remote config check failed: ") + e.what());
    }
}

void RemoteConfigManager::checkDependencies(std::uint64_t generation) {
    service_.checkDependencies(
        lifeline_.guard([this, generation](RemoteConfigService::Dependencies found) {
            if (generation != generation_.load()) return;
            if (found.available) {
                log("Remote config ready");
                fetchIt();
            } else {
                // The chain ends here without setting `fetchCompleted`, because no fetch was made
                // whose status could be applied.
                log("Could not resolve all remote config dependencies: " + found.status);
            }
        }));
}

// Reads the generation without raising it, so the fetch belongs to the attempt already under way.
void RemoteConfigManager::fetchIt() {
    const std::uint64_t generation = generation_.load();
    service_.fetch(0, lifeline_.guard([this, generation](RemoteConfigService::TaskOutcome task) {
        if (generation != generation_.load()) return;
        FetchComplete(task);
    }));
}

// `fetchedOK` is written before `fetchCompleted`, so whoever sees the fetch completed also sees
// its result. A cancelled or failed task completes too: its status still gets logged, and
// `fetchedOK` is left alone so that remoteInit() may retry.
void RemoteConfigManager::FetchComplete(RemoteConfigService::TaskOutcome task) {
    using Outcome = RemoteConfigService::TaskOutcome;
    if (task == Outcome::Cancelled) {
        log("Fetch canceled.");
    } else if (task == Outcome::Failed) {
        log("Fetch encountered an error.");
    } else {
        log("Fetch completed successfully!");
        fetchedOK = true;
    }
    // The status and the activation follow on the main loop (applyFetchStatus).
    fetchCompleted = true;
}

void RemoteConfigManager::applyFetchStatus() {
    using Status = RemoteConfigService::FetchStatus;
    const RemoteConfigService::FetchInfo info = service_.info();
    switch (info.lastFetchStatus) {
        case Status::Pending:
            log("Latest Fetch call still pending.");
            break;
        case Status::Failure:
            if (info.failureReason == RemoteConfigService::FailureReason::Throttled)
                log("Fetch throttled until " + info.throttledEndTime.formatDdMmYyyyHhMm());
            else
                log("Fetch failed for unknown reason");
            break;
        case Status::Success:
            // Until this call interstitialLevel() does not see the fetched values, even though
            // `fetchedOK` may already be true.
            service_.activate();
            log(" Last Fetch Date: " + info.fetchTime.formatDdMmYyyyHhMm());
            log("Remote data loaded and ready.");
            break;
    }
}

// While a fetch is still unanswered `fetchedOK` is false, so a call then starts a new attempt and
// the older answer is dropped.
void RemoteConfigManager::remoteInit() {
    if (fetchedOK) {
        log("***ALREADY FETCHED!");
        return;
    }
    initRemoteConfig();
}

double RemoteConfigManager::interstitialLevel() const {
    return service_.getDouble(kInterstitialLevel);
}

void RemoteConfigManager::publishState(nlohmann::json& out) const {
    out["remoteConfig"] = {{"fetchCompleted", fetchCompleted.load()},
                           {"fetchedOK", fetchedOK.load()},
                           {kInterstitialLevel, interstitialLevel()}};
}

}  // namespace lettrail
