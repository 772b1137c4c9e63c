#pragma once
// ReportStore: the server's SQLite database of faulty-level reports and of the per-client report
// counters behind the rate limit. Opened for one request and closed after it: the server keeps no
// state in memory between requests, so any number of servers may share the store's truth (today
// one SQLite file on one machine; the accounts work moves it to PostgreSQL for several).

#include <cstdint>
#include <string>

namespace lettrail::server {

class ReportStore {
public:
    enum class Outcome { Stored, Limited, Failed };

    /// Records a report of `levelId` by `client` at `time` (the server clock's text) unless the
    /// client has sent `perHour` reports in the hour window that `nowSeconds` (Unix time) falls
    /// in; counter and report are written in one transaction. `error` says why on Failed.
    static Outcome add(const std::string& path, std::int64_t levelId, const std::string& time,
                       const std::string& client, std::int64_t nowSeconds, int perHour,
                       std::string& error);

    /// How many reports of `levelId` are stored (for tests and operators); -1 on failure.
    static long long count(const std::string& path, std::int64_t levelId);
};

}  // namespace lettrail::server
