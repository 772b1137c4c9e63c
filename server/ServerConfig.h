#pragma once
// ServerConfig: the operator's settings of lettrail-server, one JSON file read again on every
// request, so a changed clock, report code or tuning value takes effect at once and several
// servers behind a load balancer agree as soon as they share the file.
//
//   {
//     "reportCode": "LT7R4K",               six letters or digits the game sends with a report
//     "reportsPerHour": 30,                 reports one client may send in an hour
//     "clock": { "fixed": "05.03.2021 23:00", "offsetMinutes": 0 },
//     "tuning": { "adFreqInSec": 180, "startAdLevel": 3, "diamondAdAmount": 30,
//                 "diamondIpucuCost": 20, "diamondGameGiftVal": 50 }
//   }
//
// Every member is optional. Without "fixed" the clock is the machine's local time; the offset
// moves either. A tuning value left out is sent as 0, which the game ignores (it keeps its own).

#include <map>
#include <optional>
#include <string>

namespace lettrail::server {

struct ServerConfig {
    static constexpr const char* kDefaultReportCode = "LT7R4K";

    std::string reportCode = kDefaultReportCode;
    int reportsPerHour = 30;
    std::optional<std::string> fixedClock;  ///< "dd.MM.yyyy HH:mm"
    long long offsetMinutes = 0;
    std::map<std::string, int> tuning;

    /// The file at `path`; the defaults when it does not exist. A file that exists but cannot be
    /// read as above gives nullopt and `error` says why (the server then answers 500).
    static std::optional<ServerConfig> load(const std::string& path, std::string& error);

    /// The server's local time as "dd.MM.yyyy HH:mm", after the fixed clock and the offset;
    /// nullopt (with `error`) when "fixed" is not in that form.
    std::optional<std::string> systemTime(std::string& error) const;
};

}  // namespace lettrail::server
