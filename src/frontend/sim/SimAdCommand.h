#pragma once
// SimAdCommand: lettrail-sim's "ad" command, which scripts the simulated ad-mediation service:
//   ad fill|nofill|fail FORMAT   what the next loads of FORMAT do
//   ad close|complete FORMAT     end the interstitial or video on screen (complete: watched to
//                                the end, then closed)
// FORMAT is banner, interstitial or rewarded. The service's answers arrive in the next frame.

#include <string_view>

#include "platform/Result.h"

namespace lettrail {

class Engine;

namespace sim {

inline constexpr const char* kAdUsage = "ad fill|nofill|fail|close|complete FORMAT";
inline constexpr const char* kAdHelp =
    "script the simulated ads (FORMAT: banner, interstitial or rewarded): fill makes the next "
    "loads succeed, nofill and fail make them fail, close ends the ad on screen early and "
    "complete ends it watched to the end; the answers arrive in the next frame";

Status adCommand(Engine& engine, std::string_view action, std::string_view format);

}  // namespace sim
}  // namespace lettrail
