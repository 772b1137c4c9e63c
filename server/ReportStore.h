#pragma once
// ReportStore: the faulty-level reports and the per-client report counters behind their rate
// limit, kept in the server's database (AccountStore) beside the accounts, so that servers on one
// PostgreSQL database keep one report list and count one limit. Opened for one request and
// closed after it: the server keeps no state in memory between requests.

#include <cstdint>
#include <string>

namespace lettrail::server {

class ReportStore {
public:
    enum class Outcome { Stored, Limited, Failed };

    /// Records a report of `levelId` by `client` at `time` (the server clock's text) in
    /// `database` (a SQLite file or a postgresql:// URI, see AccountStore) unless the client has
    /// sent `perHour` reports in the hour window that `nowSeconds` (Unix time) falls in; counter
    /// and report are written in one transaction. `error` says why on Failed.
    static Outcome add(const std::string& database, std::int64_t levelId, const std::string& time,
                       const std::string& client, std::int64_t nowSeconds, int perHour,
                       std::string& error);

    /// How many reports of `levelId` are stored (for tests, operators and the health check);
    /// -1 on failure.
    static long long count(const std::string& database, std::int64_t levelId);

    /// Moves the reports an older server kept in the SQLite file `oldFile` (--store) into
    /// `database`, once: the old table is renamed to reports_moved afterwards and kept. Nothing
    /// happens when the file does not exist or has no such table. The number moved, or -1 with
    /// `error`.
    static long long moveOldFile(const std::string& oldFile, const std::string& database,
                                 std::string& error);
};

}  // namespace lettrail::server
