/*
 * Stores level reports in a SQLite file and limits how many each client may add per clock hour.
 * Both public methods open the database for the one call, creating the file and its tables when
 * missing. add() reads the client's counter, raises it and inserts the report inside one write
 * transaction, so that the counter and the reports cannot drift apart. count() only reads.
 */
#include "ReportStore.h"

#include <memory>

#include <sqlite3.h>

namespace lettrail::server {

namespace {

// sqlite3_close refuses while statements are still open, so a Db has to be declared before its
// Stmts; they are then finalized first.
struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbDeleter>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reports(id INTEGER PRIMARY KEY, level_id INTEGER NOT NULL,"
    " time TEXT NOT NULL, client TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS report_limits(client TEXT PRIMARY KEY,"
    " window_start INTEGER NOT NULL, count INTEGER NOT NULL);";

Db open(const std::string& path, std::string& error) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails; owning it first closes it on
    // that path, after its message was copied.
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = "cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
        return nullptr;
    }
    // Waits up to two seconds for another connection's lock. It is set before the statements below
    // because they can meet a lock themselves.
    sqlite3_busy_timeout(db.get(), 2000);
    char* message = nullptr;
    rc = sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                      nullptr, &message);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = std::string("cannot prepare the store: ") + (message ? message : "");
        sqlite3_free(message);
        return nullptr;
    }
    return db;
}

// Gives null when the SQL cannot be prepared; the reason stays in the database handle for
// sqlite3_errmsg.
Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return Stmt(s);
}

}  // namespace

ReportStore::Outcome ReportStore::add(const std::string& path, std::int64_t levelId,
                                      const std::string& time, const std::string& client,
                                      std::int64_t nowSeconds, int perHour, std::string& error) {
    Db db = open(path, error);
    if (!db) return Outcome::Failed;
    // IMMEDIATE takes the write lock first, so two servers cannot both read a count under the
    // limit and both add to it.
    if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db.get());
        return Outcome::Failed;
    }
    // Copies the message before the ROLLBACK, which would replace it.
    auto fail = [&]() {
        error = sqlite3_errmsg(db.get());
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return Outcome::Failed;
    };
    // Start of the current clock hour: 7500 gives 7500 - 300 = 7200. The limit therefore resets at
    // each full hour and does not slide with the client's first report.
    const std::int64_t window = nowSeconds - nowSeconds % 3600;
    std::int64_t count = 0;
    {
        Stmt read =
            prepare(db.get(), "SELECT window_start, count FROM report_limits WHERE client = ?1");
        if (!read) return fail();
        sqlite3_bind_text(read.get(), 1, client.c_str(), -1, SQLITE_TRANSIENT);
        // A counter from another hour is ignored, so the client starts again from 0.
        if (sqlite3_step(read.get()) == SQLITE_ROW &&
            sqlite3_column_int64(read.get(), 0) == window) {
            count = sqlite3_column_int64(read.get(), 1);
        }
    }
    // With perHour 5, a count of 4 still passes and is stored as 5, and the next report is
    // refused. A limit of 0 or less refuses everything.
    if (count >= perHour) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return Outcome::Limited;
    }
    // One row per client is overwritten, so a new hour replaces the old counter.
    Stmt limit = prepare(db.get(),
                         "INSERT INTO report_limits(client, window_start, count) VALUES(?1, ?2, ?3)"
                         " ON CONFLICT(client) DO UPDATE SET window_start = ?2, count = ?3");
    if (!limit) return fail();
    sqlite3_bind_text(limit.get(), 1, client.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(limit.get(), 2, window);
    sqlite3_bind_int64(limit.get(), 3, count + 1);
    if (sqlite3_step(limit.get()) != SQLITE_DONE) return fail();
    Stmt report =
        prepare(db.get(), "INSERT INTO reports(level_id, time, client) VALUES(?1, ?2, ?3)");
    if (!report) return fail();
    sqlite3_bind_int64(report.get(), 1, levelId);
    sqlite3_bind_text(report.get(), 2, time.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(report.get(), 3, client.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(report.get()) != SQLITE_DONE) return fail();
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return Outcome::Stored;
}

// Returns -1 when the store cannot be opened or read; a level without reports gives 0.
long long ReportStore::count(const std::string& path, std::int64_t levelId) {
    std::string error;
    Db db = open(path, error);
    if (!db) return -1;
    Stmt s = prepare(db.get(), "SELECT COUNT(*) FROM reports WHERE level_id = ?1");
    if (!s) return -1;
    sqlite3_bind_int64(s.get(), 1, levelId);
    return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : -1;
}

}  // namespace lettrail::server
