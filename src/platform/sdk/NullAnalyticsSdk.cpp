/*
 * Publishes a fixed state, {"sdk": "null"}, replacing whatever `out` held before.
 */
#include "platform/sdk/NullAnalyticsSdk.h"

#include <nlohmann/json.hpp>

namespace lettrail {

void NullAnalyticsSdk::publishState(nlohmann::json& out) const {
    out = {{"sdk", "null"}};
}

}  // namespace lettrail
