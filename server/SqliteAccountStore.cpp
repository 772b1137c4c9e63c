/*
 * Keeps accounts, tokens, login counters and reports in one SQLite database, over the single
 * connection each store owns. open() prepares the connection and migrate() checks the file and
 * brings its tables up to date, which the other statements depend on. Writes that belong together
 * share a StoreTransaction, and a failing path returns before its commit. The helpers step(),
 * forgive(), count() and addTokens() begin no transaction, so that they can run inside their
 * caller's. SQLite's message for a failure goes into `error`, and the return value tells that it
 * failed.
 */
#include "SqliteAccountStore.h"

#include <map>

#include <sqlite3.h>

#include "SchemaMigrations.h"
#include "StoreTransaction.h"

namespace lettrail::server {

namespace {

// Finalizes a statement on every way out of a scope. This matters beyond memory: sqlite3_close()
// refuses to close a connection that still has statements open.
struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Migration n takes schema version n - 1 to n. Never edit one that has shipped: add the next.
// Migration 1 is the schema from before the versions, created only where missing, so that it
// adopts the tables of such a database.
constexpr const char* kMigrations[] = {
    "CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE,"
    " password_hash TEXT NOT NULL, s1data TEXT NOT NULL, s2data TEXT NOT NULL,"
    " s3data TEXT NOT NULL, s4data TEXT NOT NULL, diamond INTEGER NOT NULL,"
    " created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tokens(hash TEXT PRIMARY KEY,"
    " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    " kind TEXT NOT NULL, expires_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS tokens_account ON tokens(account_id);"
    "CREATE TABLE IF NOT EXISTS login_attempts(key TEXT PRIMARY KEY,"
    " window_start INTEGER NOT NULL, count INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS login_attempts_window ON login_attempts(window_start);",
    // The reports and their limit, until now in a file of their own (--store).
    "CREATE TABLE reports(id INTEGER PRIMARY KEY, level_id INTEGER NOT NULL,"
    " time TEXT NOT NULL, client TEXT NOT NULL);"
    "CREATE INDEX reports_level ON reports(level_id);"
    "CREATE TABLE report_limits(client TEXT PRIMARY KEY, window_start INTEGER NOT NULL,"
    " count INTEGER NOT NULL);",
    // The keyed fast hash an update checks; '' until the account's next Argon2id check.
    "ALTER TABLE accounts ADD COLUMN fast_hash TEXT NOT NULL DEFAULT ''",
};

// Raised only while under the limit: no row comes back when the client has used it up.
constexpr const char* kReportLimit =
    "INSERT INTO report_limits AS l(client, window_start, count) VALUES(?1, ?2, 1)"
    " ON CONFLICT(client) DO UPDATE SET"
    " count = CASE WHEN l.window_start = ?2 THEN l.count + 1 ELSE 1 END, window_start = ?2"
    " WHERE l.window_start <> ?2 OR l.count < ?3 RETURNING count";

// Compiles the first statement of `sql` only, so a text with several goes through exec(). A null
// result means `error` is set; a table or column that does not exist yet already fails here.
Stmt prepare(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

// SQLITE_TRANSIENT has SQLite copy the text at once, so the string may go away before the
// statement runs. Parameters count from 1, while the columns in column() count from 0.
void bind(sqlite3_stmt* s, int at, const std::string& text) {
    sqlite3_bind_text(s, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The text is asked for before its size, because fetching it may convert the value and change the
// byte count. It is copied since SQLite's pointer lasts only until the next step or finalize; NULL
// becomes an empty string.
std::string column(sqlite3_stmt* s, int at) {
    const unsigned char* text = sqlite3_column_text(s, at);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(s, at)))
                : std::string();
}

// IMMEDIATE takes the write lock first: no other server can slip in between our reads and
// writes, and a busy database waits (busy timeout) instead of failing half-way.
StoreTransaction transaction(sqlite3* db) {
    // The callback keeps the bare connection pointer, so the transaction has to end before the
    // store does.
    return StoreTransaction(
        [db](const char* sql, std::string& error) {
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
            error = sqlite3_errmsg(db);
            return false;
        },
        "BEGIN IMMEDIATE");
}

}  // namespace

void SqliteAccountStore::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

std::unique_ptr<SqliteAccountStore> SqliteAccountStore::open(const std::string& path,
                                                             std::string& error,
                                                             const StoreSettings& settings) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually returns a handle even when opening fails, and it has to be closed all the
    // same; it is owned before `rc` is looked at. A null handle means there was no memory for one.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) {
        error = "cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
        return nullptr;
    }
    std::unique_ptr<SqliteAccountStore> store(new SqliteAccountStore(std::move(db)));
    store->use(settings);
    if (!store->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
                     " PRAGMA secure_delete=ON;",
                     error)) {
        return nullptr;
    }
    return store;
}

bool SqliteAccountStore::healthy() const {
    // Autocommit is off while a transaction is open. A connection stuck in one is unfit for
    // further use, because its next BEGIN would fail.
    return sqlite3_get_autocommit(db_.get()) != 0;
}

void SqliteAccountStore::use(const StoreSettings& settings) {
    // Another server's write lock is waited for, within the time a statement may take.
    sqlite3_busy_timeout(db_.get(), settings.statementTimeoutMs);
}

// One step that must end in `expected`; callers pass SQLITE_DONE for statements that give no rows.
bool SqliteAccountStore::step(sqlite3_stmt* s, int expected, std::string& error) {
    if (sqlite3_step(s) == expected) return true;
    error = sqlite3_errmsg(db_.get());
    return false;
}

// The counterpart of count(): `all` removes the key's counter, otherwise one attempt is taken
// back, 3 becoming 2, and never below 0. A key without a counter is no fault, since the statement
// then changes nothing. The caller's transaction makes the list all or nothing.
bool SqliteAccountStore::forgive(const std::vector<Forgiven>& forgiven, std::string& error) {
    for (const Forgiven& f : forgiven) {
        Stmt s = prepare(
            db_.get(),
            f.all ? "DELETE FROM login_attempts WHERE key = ?1"
                  : "UPDATE login_attempts SET count = count - 1 WHERE key = ?1 AND count > 0",
            error);
        if (!s) return false;
        bind(s.get(), 1, f.key);
        if (!step(s.get(), SQLITE_DONE, error)) return false;
    }
    return true;
}

std::optional<std::vector<long long>> SqliteAccountStore::count(
    const std::vector<std::string>& keys, std::int64_t now, std::int64_t windowSeconds,
    std::string& error) {
    // Without this an empty list would build an INSERT with no rows, which is a syntax error.
    if (keys.empty()) return std::vector<long long>();
    // Counters of windows long over only take room; a connection is kept for many requests, so
    // now and then is enough.
    if (counted_++ % 256 == 0) {
        Stmt prune =
            prepare(db_.get(), "DELETE FROM login_attempts WHERE window_start <= ?1 - ?2", error);
        if (!prune) return std::nullopt;
        sqlite3_bind_int64(prune.get(), 1, now);
        sqlite3_bind_int64(prune.get(), 2, windowSeconds);
        if (!step(prune.get(), SQLITE_DONE, error)) return std::nullopt;
    }
    // ?1 the clock, ?2 the window, ?3… the keys: one statement for all of them.
    std::string sql = "INSERT INTO login_attempts(key, window_start, count) VALUES";
    // Two keys give " (?3, ?1, 1), (?4, ?1, 1)". Only parameter numbers enter the SQL; the keys
    // themselves are bound.
    for (std::size_t i = 0; i < keys.size(); ++i)
        sql += (i ? ", (?" : " (?") + std::to_string(i + 3) + ", ?1, 1)";
    // The window is counted from its first attempt and does not slide. With 900 seconds, a counter
    // of 4 begun at 1000 becomes 5 at time 1500 and keeps its start; at 1900 it restarts as 1 with
    // start 1900. Both CASE expressions see the row as it was, so their order does not matter.
    sql +=
        " ON CONFLICT(key) DO UPDATE SET"
        " count = CASE WHEN window_start <= ?1 - ?2 THEN 1 ELSE count + 1 END,"
        " window_start = CASE WHEN window_start <= ?1 - ?2 THEN ?1 ELSE window_start END"
        " RETURNING key, count";
    Stmt s = prepare(db_.get(), sql.c_str(), error);
    if (!s) return std::nullopt;
    sqlite3_bind_int64(s.get(), 1, now);
    sqlite3_bind_int64(s.get(), 2, windowSeconds);
    for (std::size_t i = 0; i < keys.size(); ++i)
        bind(s.get(), static_cast<int>(i + 3), keys[i]);
    // RETURNING promises no order, so the counts are collected by key and then put in the order of
    // `keys`. A key given twice is counted twice, and both its places show the same number.
    std::map<std::string, long long> counts;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        counts[column(s.get(), 0)] = sqlite3_column_int64(s.get(), 1);
    // The loop also ends on an error, and only SQLITE_DONE shows that all rows were delivered.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_.get());
        return std::nullopt;
    }
    std::vector<long long> out;
    for (const std::string& k : keys) {
        auto it = counts.find(k);
        if (it == counts.end()) {
            error = "a counted attempt came back without its count";
            return std::nullopt;
        }
        out.push_back(it->second);
    }
    return out;
}

bool SqliteAccountStore::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_.get());
    sqlite3_free(message);
    return false;
}

bool SqliteAccountStore::migrate(std::string& error) {
    sqlite3* db = db_.get();
    // A damaged file goes on answering until a request reaches a bad page, and then fails that
    // one player's account for good; refused at the start it is restored before anyone plays.
    const char* file = sqlite3_db_filename(db, "main");
    // A database without a file, such as one in memory, has an empty name here.
    const std::string name = file && *file ? file : "the SQLite database";
    std::string damage;
    {
        // A check that cannot even be prepared counts as damage, so its message is caught apart
        // from `error` and reported in the same words. The enclosing braces finalize the check
        // before a migration starts.
        std::string failed;
        Stmt check = prepare(db, "PRAGMA quick_check", failed);
        if (!check) {
            damage = failed;
        } else {
            const int rc = sqlite3_step(check.get());
            if (rc == SQLITE_ROW) {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
                // A sound file answers with the single row "ok". Otherwise the first row describes
                // a problem, and that one is enough for the message.
                if (!text || std::string(text) != "ok") damage = text ? text : "no answer";
            } else {
                damage = sqlite3_errmsg(db);
            }
        }
    }
    if (!damage.empty()) {
        // SQLite's description may span lines; the error has to stay on one.
        for (char& c : damage)
            if (c == '\n' || c == '\r') c = ' ';
        error = name + " is damaged (PRAGMA quick_check: " + damage +
                "); restore it from a backup before starting the server";
        return false;
    }
    SchemaMigrations::Database migrations;
    migrations.exec = [this](const char* sql, std::string& e) { return exec(sql, e); };
    // Gives the first column of the first row, for queries that answer with one number; no row is
    // a failure.
    migrations.number = [db](const char* sql, std::string& e) -> std::optional<long long> {
        Stmt s = prepare(db, sql, e);
        if (!s) return std::nullopt;
        if (sqlite3_step(s.get()) != SQLITE_ROW) {
            e = sqlite3_errmsg(db);
            return std::nullopt;
        }
        return sqlite3_column_int64(s.get(), 0);
    };
    // Takes the write lock at the start, so two servers starting on the same file migrate one
    // after the other.
    migrations.begin = "BEGIN IMMEDIATE";
    return SchemaMigrations::apply(migrations, kMigrations, error);
}

// Runs inside the caller's transaction, so tokens are stored together with the change they belong
// to. The account must exist, as foreign keys are enforced, and a hash already stored fails the
// insert.
bool SqliteAccountStore::addTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                                   std::string& error) {
    Stmt add = prepare(
        db_.get(), "INSERT INTO tokens(hash, account_id, kind, expires_at) VALUES(?1, ?2, ?3, ?4)",
        error);
    if (!add) return false;
    for (const StoredToken& t : tokens) {
        // One prepared statement serves all the tokens. A statement that has been stepped takes
        // new values only after a reset; for the first token the reset does nothing.
        sqlite3_reset(add.get());
        bind(add.get(), 1, t.hash);
        sqlite3_bind_int64(add.get(), 2, id);
        bind(add.get(), 3, t.kind);
        sqlite3_bind_int64(add.get(), 4, t.expiresAt);
        if (sqlite3_step(add.get()) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_.get());
            return false;
        }
    }
    return true;
}

AccountStore::Created SqliteAccountStore::create(const StoredAccount& account,
                                                 const std::vector<StoredToken>& tokens,
                                                 std::int64_t now, std::string& error) {
    // The account and its first tokens are committed together, so neither is left without the
    // other.
    StoreTransaction tx = transaction(db_.get());
    if (!tx.begin(error)) return Created::Failed;
    Stmt add = prepare(db_.get(),
                       "INSERT INTO accounts(email, password_hash, s1data, s2data, s3data, s4data,"
                       " diamond, created_at, updated_at, fast_hash)"
                       " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8, ?9)",
                       error);
    if (!add) return Created::Failed;
    bind(add.get(), 1, account.email);
    bind(add.get(), 2, account.passwordHash);
    for (int i = 0; i < 4; ++i)
        bind(add.get(), 3 + i, account.progress[i]);
    sqlite3_bind_int(add.get(), 7, account.diamond);
    sqlite3_bind_int64(add.get(), 8, now);
    bind(add.get(), 9, account.fastHash);
    if (sqlite3_step(add.get()) != SQLITE_DONE) {
        // The UNIQUE constraint on the email is what finds an existing account; there is no SELECT
        // beforehand. The extended code separates this case from other broken constraints, and
        // `error` stays untouched because it is a normal answer.
        if (sqlite3_extended_errcode(db_.get()) == SQLITE_CONSTRAINT_UNIQUE) return Created::Exists;
        error = sqlite3_errmsg(db_.get());
        return Created::Failed;
    }
    // The row id is the account's id, since `id` is an INTEGER PRIMARY KEY. It has to be read
    // before the token inserts, which change it.
    if (!addTokens(sqlite3_last_insert_rowid(db_.get()), tokens, error)) return Created::Failed;
    return tx.commit(error) ? Created::Created : Created::Failed;
}

// nullopt has two meanings: no such account, with `error` left as it was, or a failure, with
// `error` set. A caller has to pass an empty `error` to tell them apart. The email is compared
// exactly, upper and lower case included.
std::optional<StoredAccount> SqliteAccountStore::find(const std::string& email,
                                                      std::string& error) {
    Stmt s = prepare(db_.get(),
                     "SELECT id, email, password_hash, s1data, s2data, s3data, s4data, diamond,"
                     " fast_hash FROM accounts WHERE email = ?1",
                     error);
    if (!s) return std::nullopt;
    bind(s.get(), 1, email);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db_.get());
        return std::nullopt;
    }
    StoredAccount a;
    a.id = sqlite3_column_int64(s.get(), 0);
    a.email = column(s.get(), 1);
    a.passwordHash = column(s.get(), 2);
    for (int i = 0; i < 4; ++i)
        a.progress[i] = column(s.get(), 3 + i);
    a.diamond = sqlite3_column_int(s.get(), 7);
    a.fastHash = column(s.get(), 8);
    return a;
}

// Everything a login changes, in one transaction: outdated tokens go, hashes are renewed where
// given, attempts are forgiven and the new tokens added. If a step fails, none of it is committed.
bool SqliteAccountStore::issueTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                                     const std::string& newHash, const std::string& fastHash,
                                     const std::vector<Forgiven>& forgiven, std::int64_t now,
                                     std::string& error) {
    StoreTransaction tx = transaction(db_.get());
    if (!tx.begin(error)) return false;
    // Clears only this account's tokens; one that expires exactly at `now` is still kept.
    Stmt expired =
        prepare(db_.get(), "DELETE FROM tokens WHERE account_id = ?1 AND expires_at < ?2", error);
    if (!expired) return false;
    sqlite3_bind_int64(expired.get(), 1, id);
    sqlite3_bind_int64(expired.get(), 2, now);
    if (sqlite3_step(expired.get()) != SQLITE_DONE) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    // An empty hash, here and for `fastHash` below, means that the stored one stays.
    if (!newHash.empty()) {
        Stmt rehash =
            prepare(db_.get(), "UPDATE accounts SET password_hash = ?2 WHERE id = ?1", error);
        if (!rehash) return false;
        sqlite3_bind_int64(rehash.get(), 1, id);
        bind(rehash.get(), 2, newHash);
        if (sqlite3_step(rehash.get()) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_.get());
            return false;
        }
    }
    if (!fastHash.empty()) {
        Stmt fast = prepare(db_.get(), "UPDATE accounts SET fast_hash = ?2 WHERE id = ?1", error);
        if (!fast) return false;
        sqlite3_bind_int64(fast.get(), 1, id);
        bind(fast.get(), 2, fastHash);
        if (!step(fast.get(), SQLITE_DONE, error)) return false;
    }
    // The order counts: the commit is reached only when both steps before it have succeeded.
    return forgive(forgiven, error) && addTokens(id, tokens, error) && tx.commit(error);
}

std::optional<std::vector<long long>> SqliteAccountStore::updateAccount(
    const std::string& email,
    const std::function<AccountChange(const StoredAccount* account)>& decide, std::int64_t now,
    std::int64_t windowSeconds, std::string& error) {
    // find() leaves `error` alone when there is no account, so an old message would make a missing
    // account look like a failure.
    error.clear();
    StoreTransaction tx = transaction(db_.get());
    if (!tx.begin(error)) return std::nullopt;
    std::optional<StoredAccount> account = find(email, error);
    if (!error.empty()) return std::nullopt;
    // `decide` runs with the write lock held: what it sees cannot change before the save below,
    // but other writers wait for as long as it takes. It gets null when the email has no account.
    const AccountChange change = decide(account ? &*account : nullptr);
    // A new fast hash is written even without new progress. The same statement then puts back the
    // values just read, which the lock keeps current, and updated_at moves in that case too.
    if (account && (change.save || !change.fastHash.empty())) {
        Stmt s = prepare(db_.get(),
                         "UPDATE accounts SET s1data = ?2, s2data = ?3, s3data = ?4, s4data = ?5,"
                         " diamond = ?6, updated_at = ?7,"
                         " fast_hash = CASE WHEN ?8 = '' THEN fast_hash ELSE ?8 END WHERE id = ?1",
                         error);
        if (!s) return std::nullopt;
        const StoredAccount& kept = *account;
        sqlite3_bind_int64(s.get(), 1, kept.id);
        for (int i = 0; i < 4; ++i)
            bind(s.get(), 2 + i, change.save ? change.progress[i] : kept.progress[i]);
        sqlite3_bind_int(s.get(), 6, change.save ? change.diamond : kept.diamond);
        sqlite3_bind_int64(s.get(), 7, now);
        bind(s.get(), 8, change.fastHash);
        if (!step(s.get(), SQLITE_DONE, error)) return std::nullopt;
    }
    if (!forgive(change.forgiven, error)) return std::nullopt;
    // Runs after forgive(), so a key in both lists is forgiven first and then counted. With no
    // failed keys the result is an empty list, not nullopt.
    std::optional<std::vector<long long>> counts = count(change.failed, now, windowSeconds, error);
    // The counts are handed out only once they are committed.
    if (!counts || !tx.commit(error)) return std::nullopt;
    return counts;
}

std::optional<std::vector<long long>> SqliteAccountStore::countAttempts(
    const std::vector<std::string>& keys, std::int64_t now, std::int64_t windowSeconds,
    std::string& error) {
    // Needs no transaction: the single INSERT counts all the keys or none, and the occasional
    // pruning may stand on its own.
    return count(keys, now, windowSeconds, error);
}

AccountStore::Reported SqliteAccountStore::addReport(std::int64_t levelId, const std::string& time,
                                                     const std::string& client, std::int64_t now,
                                                     int perHour, std::string& error) {
    // The statement checks the limit only against a counter of the same hour; the first report of
    // an hour is always let in as 1. A limit of 0 therefore has to be dealt with here.
    if (perHour <= 0) return Reported::Limited;
    StoreTransaction tx = transaction(db_.get());
    if (!tx.begin(error)) return Reported::Failed;
    Stmt limit = prepare(db_.get(), kReportLimit, error);
    if (!limit) return Reported::Failed;
    bind(limit.get(), 1, client);
    // Rounds down to the full hour, 7300 becoming 7200. The windows are fixed clock hours, so a
    // client's count starts again when the hour changes.
    sqlite3_bind_int64(limit.get(), 2, now - now % 3600);
    sqlite3_bind_int(limit.get(), 3, perHour);
    const int rc = sqlite3_step(limit.get());
    // No row means the WHERE held the update back. With a limit of 2 the first two reports of an
    // hour return 1 and 2; the third finds 2 < 2 false and changes nothing.
    if (rc == SQLITE_DONE) return Reported::Limited;
    if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db_.get());
        return Reported::Failed;
    }
    // This statement was stepped only to its row, not to its end. SQLite refuses to commit while a
    // writing statement is pending, so it is finalized first.
    limit.reset();
    Stmt report =
        prepare(db_.get(), "INSERT INTO reports(level_id, time, client) VALUES(?1, ?2, ?3)", error);
    if (!report) return Reported::Failed;
    sqlite3_bind_int64(report.get(), 1, levelId);
    bind(report.get(), 2, time);
    bind(report.get(), 3, client);
    // A failed insert returns before the commit, and the count raised above is not committed
    // either.
    if (sqlite3_step(report.get()) != SQLITE_DONE) {
        error = sqlite3_errmsg(db_.get());
        return Reported::Failed;
    }
    report.reset();
    return tx.commit(error) ? Reported::Stored : Reported::Failed;
}

// -1 marks a failure, since 0 is a proper answer for a level without reports.
long long SqliteAccountStore::countReports(std::int64_t levelId, std::string& error) {
    Stmt s = prepare(db_.get(), "SELECT COUNT(*) FROM reports WHERE level_id = ?1", error);
    if (!s) return -1;
    sqlite3_bind_int64(s.get(), 1, levelId);
    if (sqlite3_step(s.get()) != SQLITE_ROW) {
        error = sqlite3_errmsg(db_.get());
        return -1;
    }
    return sqlite3_column_int64(s.get(), 0);
}

// Takes over a list of reports all or nothing. The hourly limit is not applied and its counters
// are not touched; nor are duplicates looked for, so importing a list twice stores it twice.
bool SqliteAccountStore::importReports(const std::vector<StoredReport>& reports,
                                       std::string& error) {
    StoreTransaction tx = transaction(db_.get());
    if (!tx.begin(error)) return false;
    Stmt add =
        prepare(db_.get(), "INSERT INTO reports(level_id, time, client) VALUES(?1, ?2, ?3)", error);
    if (!add) return false;
    for (const StoredReport& r : reports) {
        // As in addTokens(), the reset readies the shared statement for the next row's values.
        sqlite3_reset(add.get());
        sqlite3_bind_int64(add.get(), 1, r.levelId);
        bind(add.get(), 2, r.time);
        bind(add.get(), 3, r.client);
        if (sqlite3_step(add.get()) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_.get());
            return false;
        }
    }
    add.reset();
    return tx.commit(error);
}

}  // namespace lettrail::server
