#pragma once
// AttributionSdk: the attribution-tracking SDK as the game uses it: configured, hosted and
// started, nothing else. Every call can fail (a malformed app token, a second start); a failure
// is an error value the caller logs, and the game goes on without attribution. Main thread only.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/Result.h"

namespace lettrail {

class ServiceHost;

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

/// What start() is given. Made by AttributionSdk::makeConfig, changed by its setters.
struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    /// A configuration for the app `appToken` (12 lowercase letters or digits, given by the
    /// attribution service); an error when the SDK refuses the token.
    virtual Result<AttributionConfig> makeConfig(const std::string& appToken,
                                                 AttributionEnvironment environment,
                                                 bool allowSuppressLogLevel) = 0;
    virtual Status setLogLevel(AttributionConfig& config, AttributionLogLevel level) = 0;
    virtual Status setSendInBackground(AttributionConfig& config, bool allowed) = 0;
    /// Hangs the SDK's own per-frame part on `host`, which outlives every scene.
    virtual Status hostOn(ServiceHost& host) = 0;
    /// Starts tracking with `config`; an error when already started.
    virtual Status start(const AttributionConfig& config) = 0;
    /// True once start() has succeeded in this process.
    virtual bool isStarted() const = 0;

    /// Adds what the simulator's "state" shows of the SDK to `out`.
    virtual void publishState(nlohmann::json& out) const = 0;
};

}  // namespace lettrail
