#pragma once
// ServerSettings: where the game's servers are, from the settings file or the command line. The
// basics API, the level files, the test level files, the faulty-level reports, the account API and
// the remote configuration may each live on a server of its own; `--server URL` puts them all on
// one.
//
// Traps:
//  - Every base URL is either empty (that service is off: nothing is sent) or passes checkBaseUrl:
//    https anywhere, plain http only to this machine (127.0.0.1, localhost, [::1]). The account
//    password travels in later requests, so a remote server is never spoken to in clear text.
//  - The report code is a secret of the report server: register it with Log::addSecret before
//    any request that carries it, and never write it into a line yourself.

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lettrail {

struct ServerSettings {
    /// The report code the reference server expects unless its config names another.
    static constexpr const char* kDefaultReportCode = "LT7R4K";

    std::string basicsUrl;                        ///< base of "/basic/orv/start/get"
    std::string levelFileUrl;                     ///< base of "/lttr/data" + language + "NEW.json"
    std::string testLevelFileUrl;                 ///< base of "/lttr/data" + language + "2.json"
    std::string reportUrl;                        ///< base of "/corrupted.jsp"
    std::string reportCode = kDefaultReportCode;  ///< six letters and digits
    std::string accountUrl;                       ///< base of "/orvuser/player/..."
    std::string configUrl;                        ///< base of "/config" (remote configuration)

    /// Every base URL set to `url` without its trailing slashes; the report code unchanged.
    void setAll(std::string_view url);
    /// True when no base URL is set: the game sends nothing.
    bool none() const;
    /// Every set base URL passes checkBaseUrl and the report code is six letters or digits; the
    /// error names the first that does not.
    Status check() const;

    /// https://HOST[...] for any host, http://HOST[...] only for 127.0.0.1, localhost and [::1];
    /// no user name in front of the host (a "127.0.0.1@elsewhere" trick), no spaces or control
    /// characters. An error says why in words fit for a log line.
    static Status checkBaseUrl(std::string_view url);
    /// `url` without trailing slashes, so that a base and a path beginning with "/" join cleanly.
    static std::string trimBase(std::string_view url);
};

}  // namespace lettrail
