#pragma once
// ServerRemoteConfig: the remote-configuration service on the game's own server. A fetch is one
// GET of base + "/config", answered by a JSON object of key → value, made as a blocking request
// on a BackgroundWorker (a thread, or the frame loop for a threadless build), never on the
// frame loop's HttpClient.
//
// Traps:
//  - No base URL (no server configured) makes the dependencies unavailable: nothing is ever
//    fetched and every read returns its default.
//  - A failed fetch (network error, time-out, any status but 2xx, a body over the cap, an
//    answer that is not a JSON object) keeps the values fetched before it; nothing is retried.
//  - The service never throttles; its fetch status is never Throttled.
//  - The jobs it posts hold their own share of its state, so a job that ends after the service
//    has gone harms nothing; the service's end cancels a request in flight.

#include <memory>
#include <string>

#include "platform/sdk/RemoteConfigService.h"

namespace lettrail {

class BackgroundWorker;

class ServerRemoteConfig final : public RemoteConfigService {
public:
    /// Seconds a fetch may take, connection included.
    static constexpr double kTimeoutSeconds = 5.0;

    /// `baseUrl`: where "/config" is; empty for no server. `worker` must outlive the service.
    ServerRemoteConfig(std::string baseUrl, BackgroundWorker& worker,
                       double timeoutSeconds = kTimeoutSeconds);
    ~ServerRemoteConfig() override;
    ServerRemoteConfig(const ServerRemoteConfig&) = delete;
    ServerRemoteConfig& operator=(const ServerRemoteConfig&) = delete;

    void setDefaults(const nlohmann::json& table) override;
    void checkDependencies(std::function<void(Dependencies)> done) override;
    void fetch(double cacheExpirationSeconds, std::function<void(TaskOutcome)> done) override;
    FetchInfo info() const override;
    bool activate() override;
    double getDouble(std::string_view key) const override;
    void frame(const DateTime& deviceNow) override;
    void publishState(nlohmann::json& out) const override;

private:
    struct State;
    std::string baseUrl_;
    double timeoutSeconds_;
    BackgroundWorker& worker_;
    std::shared_ptr<State> state_;
};

}  // namespace lettrail
