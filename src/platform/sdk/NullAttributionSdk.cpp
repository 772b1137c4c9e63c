/*
 * Reports {"sdk": "null"} by assignment, the same whether or not start() was called.
 */
#include "platform/sdk/NullAttributionSdk.h"

#include <nlohmann/json.hpp>

namespace lettrail {

void NullAttributionSdk::publishState(nlohmann::json& out) const {
    out = {{"sdk", "null"}};
}

}  // namespace lettrail
