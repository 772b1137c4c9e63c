#pragma once
// ServiceSdks: the outside services' SDKs of one running game — social, attribution, analytics,
// remote configuration — and what they run on: the worker of the remote configuration's fetch and
// the host of the SDKs' per-frame parts. The Engine owns it, so it lives as long as the process and
// outlasts every scene: an SDK started in the first scene stays started after a scene change,
// and a manager of the next scene finds it so.
//
// Traps:
//  - Destruction order: the services go before the worker, so a fetch in flight is cancelled
//    before the worker thread is joined, and the host's parts go before the SDKs they call.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lettrail {

class AnalyticsSdk;
class AttributionSdk;
class BackgroundWorker;
class DateTime;
class RemoteConfigService;
class ServiceHost;
class SocialSdk;

class ServiceSdks {
public:
    /// What a ServiceSdks is made of; every member must be set.
    struct Parts {
        std::unique_ptr<BackgroundWorker> worker;
        std::unique_ptr<SocialSdk> social;
        std::unique_ptr<AttributionSdk> attribution;
        std::unique_ptr<AnalyticsSdk> analytics;
        /// May use `worker`, which outlives it.
        std::unique_ptr<RemoteConfigService> remoteConfig;
    };

    /// The simulated social, attribution and analytics SDKs and the remote configuration of the
    /// server at `configUrl` (empty: none), fetched on a thread of its own or, `threadless` or
    /// without a server, in the frame loop. `threadlessCapSeconds` (> 0, threadless only) bounds
    /// the frame loop's fetch below its own time-out, as the lockstep network's cap does.
    static std::unique_ptr<ServiceSdks> simulated(const std::string& configUrl, bool threadless,
                                                  double threadlessCapSeconds = 0);
    /// SDKs that never do anything; the remote configuration has no server.
    static std::unique_ptr<ServiceSdks> null();

    explicit ServiceSdks(Parts parts);
    ~ServiceSdks();
    ServiceSdks(const ServiceSdks&) = delete;
    ServiceSdks& operator=(const ServiceSdks&) = delete;

    SocialSdk& social() { return *social_; }
    AttributionSdk& attribution() { return *attribution_; }
    AnalyticsSdk& analytics() { return *analytics_; }
    RemoteConfigService& remoteConfig() { return *remoteConfig_; }
    BackgroundWorker& worker() { return *worker_; }
    ServiceHost& host() { return *host_; }

    /// Once a frame, from the engine, with the device's time: the threadless worker's jobs, the
    /// SDKs' completions and the hosted parts.
    void frame(const DateTime& deviceNow);
    /// Adds "social", "attribution", "analytics" and "remoteConfigService" to a "state" object.
    void publishState(nlohmann::json& out) const;

private:
    std::unique_ptr<BackgroundWorker> worker_;
    std::unique_ptr<SocialSdk> social_;
    std::unique_ptr<AttributionSdk> attribution_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    std::unique_ptr<RemoteConfigService> remoteConfig_;
    std::unique_ptr<ServiceHost> host_;
};

}  // namespace lettrail
