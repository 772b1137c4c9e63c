/*
 * Starts the attribution SDK once, with the app token from this manager's settings. start() reads
 * the token and InitAttribution runs the setup steps in order, stopping at the first that fails
 * and logging its error.
 */
#include "services/AttributionManager.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/ServiceSdks.h"

namespace lettrail {

void AttributionManager::start() {
    // A missing or non-text token becomes an empty string and is still passed on, leaving
    // makeConfig to judge it.
    auto token = settings().find("appToken");
    InitAttribution(token != settings().end() && token->is_string() ? token->get<std::string>()
                                                                    : std::string());
}

void AttributionManager::InitAttribution(const std::string& appToken) {
    AttributionSdk& sdk = engine().sdks().attribution();
    if (sdk.isStarted()) {
        log("Attribution already started");
        return;
    }
    Result<AttributionConfig> config =
        sdk.makeConfig(appToken, AttributionEnvironment::Production, true);
    // `done` carries the first failure through the chain: each later step is skipped once it is
    // set, so config.value() is never reached without a configuration.
    Status done = config ? success() : Status::failure(config.error().message);
    if (done) done = sdk.setLogLevel(config.value(), AttributionLogLevel::Info);
    if (done) done = sdk.setSendInBackground(config.value(), true);
    if (done) done = sdk.hostOn(engine().sdks().host());
    if (done) done = sdk.start(config.value());
    if (!done) log("Attribution ERR: " + done.error().message);
}

}  // namespace lettrail
