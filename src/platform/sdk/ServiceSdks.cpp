/*
 * Builds the set of outside services for a game, either simulated or inert, and drives them once a
 * frame. Both factories fill a Parts with a worker first, because the remote configuration keeps a
 * reference to it, then hand it to the constructor, which adds the host. From then on frame(),
 * publishState() and the destructor each visit the members in an order that matters or is fixed
 * here.
 */
#include "platform/sdk/ServiceSdks.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/DateTime.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/FrameWorker.h"
#include "platform/sdk/NullAnalyticsSdk.h"
#include "platform/sdk/NullAttributionSdk.h"
#include "platform/sdk/NullSocialSdk.h"
#include "platform/sdk/ServerRemoteConfig.h"
#include "platform/sdk/ServiceHost.h"
#include "platform/sdk/SimulatedAnalyticsSdk.h"
#include "platform/sdk/SimulatedAttributionSdk.h"
#include "platform/sdk/SimulatedSocialSdk.h"
#include "platform/sdk/ThreadWorker.h"

namespace lettrail {

std::unique_ptr<ServiceSdks> ServiceSdks::simulated(const std::string& configUrl, bool threadless,
                                                    double threadlessCapSeconds) {
    Parts parts;
    // Without a server there is nothing slow to do, and a thread would only make the order of
    // the log lines differ from run to run.
    if (threadless || configUrl.empty())
        parts.worker = std::make_unique<FrameWorker>();
    else
        parts.worker = std::make_unique<ThreadWorker>();
    parts.social = std::make_unique<SimulatedSocialSdk>();
    parts.attribution = std::make_unique<SimulatedAttributionSdk>();
    parts.analytics = std::make_unique<SimulatedAnalyticsSdk>();
    // A threadless fetch blocks the frame loop, so the cap can shorten it: a cap of 2 gives 2
    // seconds, while 8 or 0 gives the usual 5. With threads the cap is ignored.
    const double timeout = threadless && threadlessCapSeconds > 0
                               ? std::min(threadlessCapSeconds, ServerRemoteConfig::kTimeoutSeconds)
                               : ServerRemoteConfig::kTimeoutSeconds;
    // The reference stays valid when `parts` is moved, since moving a unique_ptr leaves the object
    // it owns where it is.
    parts.remoteConfig = std::make_unique<ServerRemoteConfig>(configUrl, *parts.worker, timeout);
    return std::make_unique<ServiceSdks>(std::move(parts));
}

std::unique_ptr<ServiceSdks> ServiceSdks::null() {
    Parts parts;
    parts.worker = std::make_unique<FrameWorker>();
    parts.social = std::make_unique<NullSocialSdk>();
    parts.attribution = std::make_unique<NullAttributionSdk>();
    parts.analytics = std::make_unique<NullAnalyticsSdk>();
    // With an empty URL a fetch fails without sending a request, so no time-out is needed.
    parts.remoteConfig = std::make_unique<ServerRemoteConfig>("", *parts.worker);
    return std::make_unique<ServiceSdks>(std::move(parts));
}

ServiceSdks::ServiceSdks(Parts parts)
    : worker_(std::move(parts.worker)),
      social_(std::move(parts.social)),
      attribution_(std::move(parts.attribution)),
      analytics_(std::move(parts.analytics)),
      remoteConfig_(std::move(parts.remoteConfig)),
      host_(std::make_unique<ServiceHost>()) {}

// The resets spell out the reverse of the declaration order, so reordering the members can't
// change the teardown.
ServiceSdks::~ServiceSdks() {
    host_.reset();
    remoteConfig_.reset();
    analytics_.reset();
    attribution_.reset();
    social_.reset();
    worker_.reset();
}

void ServiceSdks::frame(const DateTime& deviceNow) {
    // The time goes in before the worker runs, so a fetch job run in this frame judges its cache
    // age by this frame's clock.
    remoteConfig_->frame(deviceNow);
    worker_->frame();
    social_->frame();
    host_->frame();
}

void ServiceSdks::publishState(nlohmann::json& out) const {
    // Each service writes to its own object: the remote configuration assigns its whole output,
    // which would wipe the other entries if it were given `out`.
    nlohmann::json social, attribution, analytics, remote;
    social_->publishState(social);
    attribution_->publishState(attribution);
    analytics_->publishState(analytics);
    remoteConfig_->publishState(remote);
    out["social"] = std::move(social);
    out["attribution"] = std::move(attribution);
    out["analytics"] = std::move(analytics);
    out["remoteConfigService"] = std::move(remote);
}

}  // namespace lettrail
