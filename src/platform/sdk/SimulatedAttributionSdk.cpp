/*
 * Checks and records the calls that set up attribution, and reports them as JSON. A configuration
 * from makeConfig() belongs to the caller, who adjusts it through the setters and hands it to
 * start(), which keeps a copy. Each of these calls is logged before its checks, so refused ones
 * show up in the state too. The part placed on the host only counts frames, whether or not start()
 * has run.
 */
#include "platform/sdk/SimulatedAttributionSdk.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/ServiceHost.h"

namespace lettrail {

namespace {

const char* levelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

bool tokenOk(const std::string& token) {
    // Length is checked first: 11 characters fail whatever they are, and so do 12 with a capital
    // or a dash among them.
    if (token.size() != 12) return false;
    for (char c : token) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

Result<AttributionConfig> SimulatedAttributionSdk::makeConfig(const std::string& appToken,
                                                              AttributionEnvironment environment,
                                                              bool allowSuppressLogLevel) {
    calls_.push_back("makeConfig");
    if (!tokenOk(appToken)) {
        return Result<AttributionConfig>::failure(
            "the app token must be 12 lowercase letters or digits");
    }
    return AttributionConfig{.appToken = appToken,
                             .environment = environment,
                             .allowSuppressLogLevel = allowSuppressLogLevel};
}

Status SimulatedAttributionSdk::setLogLevel(AttributionConfig& config, AttributionLogLevel level) {
    calls_.push_back("setLogLevel");
    if (level == AttributionLogLevel::Suppress && !config.allowSuppressLogLevel) {
        // The configuration keeps its previous level when this is refused.
        return Status::failure("the suppress log level needs a configuration that allows it");
    }
    config.logLevel = level;
    return success();
}

Status SimulatedAttributionSdk::setSendInBackground(AttributionConfig& config, bool allowed) {
    calls_.push_back("setSendInBackground");
    config.sendInBackground = allowed;
    return success();
}

Status SimulatedAttributionSdk::hostOn(ServiceHost& host) {
    calls_.push_back("hostOn");
    // The hosted function holds this, so the object must still exist whenever the host runs the
    // part.
    host.host(kPartName, [this] { ++hostedFrames_; });
    return success();
}

Status SimulatedAttributionSdk::start(const AttributionConfig& config) {
    calls_.push_back("start");
    if (started_) return Status::failure("the attribution SDK has already been started");
    // Copied, so later setter calls on the caller's configuration change nothing here; a refused
    // second start leaves the first one's values in place.
    config_ = config;
    started_ = true;
    return success();
}

void SimulatedAttributionSdk::publishState(nlohmann::json& out) const {
    out = {{"sdk", "simulated"},
           {"started", started_},
           {"calls", calls_},
           {"hostedFrames", hostedFrames_}};
    // Before a start config_ holds only defaults, so its keys are left out rather than shown as if
    // chosen.
    if (started_) {
        out["appToken"] = config_.appToken;
        out["environment"] =
            config_.environment == AttributionEnvironment::Production ? "production" : "sandbox";
        out["logLevel"] = levelName(config_.logLevel);
        out["sendInBackground"] = config_.sendInBackground;
    }
}

}  // namespace lettrail
