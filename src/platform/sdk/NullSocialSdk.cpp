/*
 * Sets `out` to {"sdk": "null"}; the double braces build an object, not an array.
 */
#include "platform/sdk/NullSocialSdk.h"

#include <nlohmann/json.hpp>

namespace lettrail {

void NullSocialSdk::publishState(nlohmann::json& out) const {
    out = {{"sdk", "null"}};
}

}  // namespace lettrail
