/*
 * Turns each report operation into one call on an AccountStore that is opened for it and closed
 * when the function returns. Adding and counting translate the store's answer into this class's
 * own results. Moving an old file reads its whole table into memory, hands the list to the store
 * in one call, and then renames the old table so that a later run finds nothing to move.
 */
#include "ReportStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "AccountStore.h"

namespace lettrail::server {

ReportStore::Outcome ReportStore::add(const std::string& database, std::int64_t levelId,
                                      const std::string& time, const std::string& client,
                                      std::int64_t nowSeconds, int perHour, std::string& error) {
    std::unique_ptr<AccountStore> store = AccountStore::open(database, error);
    if (!store) return Outcome::Failed;
    switch (store->addReport(levelId, time, client, nowSeconds, perHour, error)) {
        case AccountStore::Reported::Stored:
            return Outcome::Stored;
        case AccountStore::Reported::Limited:
            return Outcome::Limited;
        case AccountStore::Reported::Failed:
            break;
    }
    return Outcome::Failed;
}

// The error text stays in this function, so a caller sees -1 alike for a store that did not open
// and for a failed count.
long long ReportStore::count(const std::string& database, std::int64_t levelId) {
    std::string error;
    std::unique_ptr<AccountStore> store = AccountStore::open(database, error);
    return store ? store->countReports(levelId, error) : -1;
}

long long ReportStore::moveOldFile(const std::string& oldFile, const std::string& database,
                                   std::string& error) {
    std::error_code ec;
    if (oldFile.empty() || !std::filesystem::is_regular_file(oldFile, ec)) return 0;
    // When both names lead to the same file the reports are already in place, and going on would
    // rename the live table. A database that is no existing file, such as a URI, gives false here
    // and the move goes on.
    if (std::filesystem::equivalent(oldFile, database, ec)) return 0;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(oldFile.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owned before rc is looked at, because SQLite can hand back a handle even when opening fails.
    // The statement is declared later and so is finalized first, as sqlite3_close needs.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    auto fail = [&](const std::string& what) {
        error = "cannot move the reports of " + oldFile + ": " + what +
                (raw ? std::string(": ") + sqlite3_errmsg(raw) : std::string());
        return -1LL;
    };
    if (rc != SQLITE_OK) return fail("cannot open it");
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_stmt* rawStmt = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT level_id, time, client FROM reports ORDER BY id", -1,
                           &rawStmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(rawStmt);
        return 0;  // no table of reports: a file from before the reports, or moved already
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> read(rawStmt, sqlite3_finalize);
    std::vector<StoredReport> reports;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rawStmt)) == SQLITE_ROW) {
        StoredReport r;
        r.levelId = sqlite3_column_int64(rawStmt, 0);
        const unsigned char* time = sqlite3_column_text(rawStmt, 1);
        const unsigned char* client = sqlite3_column_text(rawStmt, 2);
        r.time = time ? reinterpret_cast<const char*>(time) : "";
        r.client = client ? reinterpret_cast<const char*>(client) : "";
        reports.push_back(std::move(r));
    }
    // Stops on a read error as well as at the end; without this check a partial list would be
    // imported and the rest left behind in the renamed table.
    if (step != SQLITE_DONE) return fail("cannot read it");
    std::unique_ptr<AccountStore> store = AccountStore::open(database, error);
    if (!store || !store->importReports(reports, error)) {
        error = "cannot move the reports of " + oldFile + ": " + error;
        return -1;
    }
    // A server stopped between the two steps would move them again at its next start: the copy
    // is written first, so nothing is ever lost.
    if (sqlite3_exec(raw, "ALTER TABLE reports RENAME TO reports_moved", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        return fail("moved, but cannot mark them moved");
    }
    return static_cast<long long>(reports.size());
}

}  // namespace lettrail::server
