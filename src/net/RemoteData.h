#pragma once
// RemoteData: the answer record of the basics request and of the account API. A JSON object whose
// members are named as the fields; a missing member leaves its field at 0, false or empty, but a
// member of the wrong kind (a text where a number belongs), in the record or in its `orvPlayer`,
// makes the whole answer unreadable: a half-understood answer must not pass for a good one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/OrvPlayer.h"
#include "platform/DateTime.h"
#include "platform/Result.h"

namespace lettrail {

struct RemoteData {
    // --- fields, in declaration order ---------------------------------------------------------
    std::string systemTime;  ///< server's local time, "dd.MM.yyyy HH:mm"
    std::int32_t version = 0;
    std::int32_t version2 = 0;
    std::int32_t versionEn = 0;
    std::int32_t version2En = 0;
    std::int32_t versionEs = 0;
    std::int32_t version2Es = 0;
    std::int32_t versionDe = 0;
    std::int32_t version2De = 0;
    std::int32_t versionDu = 0;
    std::int32_t version2Du = 0;
    std::int32_t versionRu = 0;
    std::int32_t version2Ru = 0;
    std::int32_t versionTrNew = 0;  ///< must be non-zero for the answer to count
    std::int32_t adFreqInSec = 0;
    std::int32_t startAdLevel = 0;
    std::int32_t diamondAdAmount = 0;
    std::int32_t diamondIpucuCost = 0;
    std::int32_t diamondGameGiftVal = 0;
    /// The player record of an account answer; none when the answer has no object there.
    std::optional<OrvPlayer> orvPlayer;
    /// Not on the wire: the parsed systemTime, set by the game after a good answer.
    DateTime currentTime;
    std::int32_t httpStatus = 0;
    std::int32_t resultCode = 0;
    std::string message;
    std::string accessToken;
    std::string refreshToken;

    /// Reads `text`; an error says what is wrong (not JSON, not an object, a member's kind or a
    /// number outside 32 bits). `anObject`, when given, says whether the text was a JSON object
    /// (then a failure was one of its members).
    static Result<RemoteData> read(std::string_view text, bool* anObject = nullptr);
};

}  // namespace lettrail
