/*
 * Turns one scripted ad action and a format name into calls on the simulated ad service. The
 * format is resolved first, then the service, then the action, so a line with several mistakes
 * reports the format. Nothing here advances a frame.
 */
#include "frontend/sim/SimAdCommand.h"

#include <string>

#include "platform/Engine.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"

namespace lettrail::sim {

Status adCommand(Engine& engine, std::string_view action, std::string_view formatName) {
    AdFormat format;
    if (formatName == "banner") {
        format = AdFormat::Banner;
    } else if (formatName == "interstitial") {
        format = AdFormat::Interstitial;
    } else if (formatName == "rewarded") {
        format = AdFormat::Rewarded;
    } else {
        return Status::failure("expected banner, interstitial or rewarded, not \"" +
                               std::string(formatName) + "\"");
    }
    // The engine hands out the general ad interface; only the simulated class has the scripting
    // calls, so any other service is refused.
    auto* ads = dynamic_cast<SimulatedAdMediationSdk*>(&engine.adMediation());
    if (!ads) return Status::failure("the ad service is not the simulated one");
    if (action == "fill") {
        ads->setMode(format, AdLoadMode::Fill);
    } else if (action == "nofill") {
        ads->setMode(format, AdLoadMode::NoFill);
    } else if (action == "fail") {
        ads->setMode(format, AdLoadMode::Fail);
    } else if (action == "close" || action == "complete") {
        if (format == AdFormat::Banner)
            return Status::failure("close and complete end an interstitial or a video");
        // Without an ad showing there is nothing to end, so the script line fails.
        if (!ads->unit(format).showing())
            return Status::failure("no " + std::string(formatName) + " ad is on screen");
        // Both actions share the close; "complete" only adds the watched-to-the-end step, which
        // must come before it.
        if (action == "complete") ads->complete(format);
        ads->close(format);
    } else {
        return Status::failure("expected fill, nofill, fail, close or complete");
    }
    return success();
}

}  // namespace lettrail::sim
