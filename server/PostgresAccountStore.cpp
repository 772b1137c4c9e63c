/*
 * Keeps accounts, tokens, login counters and reports in PostgreSQL over a single libpq connection.
 * open() connects within a time-out, and migrate() creates the tables that the other operations
 * use. Statements go through exec(), which sends and waits against a deadline; when it gives up it
 * sets broken_, after which later statements fail at once and healthy() is false. Operations that
 * change several things run in a StoreTransaction and report success only after its commit.
 */
#include "PostgresAccountStore.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>

#include <libpq-fe.h>

#include "SchemaMigrations.h"
#include "StoreTransaction.h"

namespace lettrail::server {

namespace {

using Result = std::unique_ptr<PGresult, PostgresAccountStore::ResultDeleter>;

// Any key works as long as every server uses the same one: it serialises the migrations of
// servers starting together, which CREATE … IF NOT EXISTS alone does not.
constexpr const char* kMigrationBegin = "BEGIN; SELECT pg_advisory_xact_lock(7305142081)";

// Migration n takes schema version n - 1 to n. Never edit one that has shipped: add the next.
// Migration 1 is the schema from before the versions, created only where missing, so that it
// adopts the tables of such a database.
constexpr const char* kMigrations[] = {
    "CREATE TABLE IF NOT EXISTS accounts(id BIGSERIAL PRIMARY KEY, email TEXT NOT NULL UNIQUE,"
    " password_hash TEXT NOT NULL, s1data TEXT NOT NULL, s2data TEXT NOT NULL,"
    " s3data TEXT NOT NULL, s4data TEXT NOT NULL, diamond INTEGER NOT NULL,"
    " created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tokens(hash TEXT PRIMARY KEY,"
    " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    " kind TEXT NOT NULL, expires_at BIGINT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS tokens_account ON tokens(account_id);"
    "CREATE TABLE IF NOT EXISTS login_attempts(key TEXT PRIMARY KEY,"
    " window_start BIGINT NOT NULL, count BIGINT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS login_attempts_window ON login_attempts(window_start);",
    // The reports and their limit, until now in a SQLite file of their own (--store).
    "CREATE TABLE reports(id BIGSERIAL PRIMARY KEY, level_id BIGINT NOT NULL,"
    " time TEXT NOT NULL, client TEXT NOT NULL);"
    "CREATE INDEX reports_level ON reports(level_id);"
    "CREATE TABLE report_limits(client TEXT PRIMARY KEY, window_start BIGINT NOT NULL,"
    " count BIGINT NOT NULL);",
    // The keyed fast hash an update checks; '' until the account's next Argon2id check.
    "ALTER TABLE accounts ADD COLUMN fast_hash TEXT NOT NULL DEFAULT ''",
};

using Clock = std::chrono::steady_clock;

// Waits until the connection's socket can be read (or written) or `deadline` passes; false on
// the time-out.
bool waitFor(PGconn* conn, bool forWrite, Clock::time_point deadline) {
    // The time left is worked out anew on each round, so signals do not stretch the wait:
    // interrupted after 2 s of 5, it polls for 3 more.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The cast drops fractions, so less than a millisecond left counts as the time-out.
        if (left <= 0) return false;
        pollfd p{PQsocket(conn), static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
        const int rc = ::poll(&p, 1, static_cast<int>(left));
        // Also reached when poll reports an error or a hang-up on the socket; the libpq call that
        // follows turns it into a message.
        if (rc > 0) return true;
        if (rc == 0) return false;
        if (errno != EINTR) return true;  // let libpq find and report the fault
    }
}

// libpq ends its messages with a newline, which is trimmed so that the text fits into a longer
// line.
std::string message(PGconn* conn) {
    std::string m = PQerrorMessage(conn);
    while (!m.empty() && (m.back() == '\n' || m.back() == ' '))
        m.pop_back();
    return m;
}

// A null result, which exec() returns when it gives up, counts as a failure. A query that found no
// rows is still ok, so callers check PQntuples before reading a value.
bool ok(const Result& r) {
    return r && (PQresultStatus(r.get()) == PGRES_COMMAND_OK ||
                 PQresultStatus(r.get()) == PGRES_TUPLES_OK);
}

}  // namespace

// libpq wants PQfinish even after a failed attempt to connect; owning the connection through this
// deleter covers the early returns of open().
void PostgresAccountStore::Closer::operator()(pg_conn* conn) const {
    PQfinish(conn);
}

// Pointers from PQgetvalue lead into the result, so they are valid only while its Result lives.
void PostgresAccountStore::ResultDeleter::operator()(pg_result* r) const {
    PQclear(r);
}

std::unique_ptr<PostgresAccountStore> PostgresAccountStore::open(const std::string& uri,
                                                                 std::string& error,
                                                                 const StoreSettings& settings) {
    // PQconnectdb waits without bound for a server that accepts and never answers; polled, the
    // whole of connecting (authentication included) fits in the time-out.
    const char* const keys[] = {"dbname", "client_encoding", nullptr};
    // The last 1 in the call below lets dbname hold a whole connection URI. Later keywords win
    // over it, so the encoding is UTF8 even if the URI names another.
    const char* const values[] = {uri.c_str(), "UTF8", nullptr};
    std::unique_ptr<pg_conn, Closer> conn(PQconnectStartParams(keys, values, 1));
    // Null means only that libpq had no memory; other faults show up as CONNECTION_BAD.
    if (!conn) {
        error = "cannot connect to PostgreSQL: out of memory";
        return nullptr;
    }
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(settings.connectTimeoutMs);
    // libpq's rule for the first round: act as if PQconnectPoll had just asked to write.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(conn.get()) != CONNECTION_BAD && state != PGRES_POLLING_OK &&
           state != PGRES_POLLING_FAILED) {
        // The deadline is set once before the loop, so many slow steps together cannot outlast the
        // time-out.
        if (!waitFor(conn.get(), state == PGRES_POLLING_WRITING, deadline)) {
            error = "cannot connect to PostgreSQL: no answer within " +
                    std::to_string(settings.connectTimeoutMs) + " ms";
            return nullptr;
        }
        state = PQconnectPoll(conn.get());
    }
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        error = "cannot connect to PostgreSQL: " + message(conn.get());
        return nullptr;
    }
    // Terse errors carry no DETAIL, which could quote a stored value into the server's log.
    PQsetErrorVerbosity(conn.get(), PQERRORS_TERSE);
    // exec() relies on this: in blocking mode sending could wait on the socket past any deadline.
    if (PQsetnonblocking(conn.get(), 1) != 0) {
        error = "PostgreSQL: " + message(conn.get());
        return nullptr;
    }
    std::unique_ptr<PostgresAccountStore> store(new PostgresAccountStore(std::move(conn)));
    // Must come before the first exec(), which takes its deadline from statementTimeoutMs_.
    store->use(settings);
    // The server ends a statement that runs too long itself, so that it does not go on working
    // (holding its locks) for a request that has been answered already.
    const std::string timeout =
        "SET statement_timeout = " + std::to_string(settings.statementTimeoutMs);
    // On failure the store is destroyed on return, which closes the connection.
    if (!ok(store->exec(timeout.c_str(), {}, error))) return nullptr;
    return store;
}

// Reads only what libpq already knows and sends nothing, so a server that has just gone away shows
// up at the next statement. The idle test turns down a connection still inside an open or failed
// transaction.
bool PostgresAccountStore::healthy() const {
    return !broken_ && PQstatus(conn_.get()) == CONNECTION_OK &&
           PQtransactionStatus(conn_.get()) == PQTRANS_IDLE;
}

// Changes only the deadline on this side; the server's statement_timeout is set by the SQL in
// open() and migrate().
void PostgresAccountStore::use(const StoreSettings& settings) {
    statementTimeoutMs_ = settings.statementTimeoutMs;
}

// Every value travels as a separate text parameter; the SQL texts are constants. Sent and
// awaited without blocking, so a database that stops answering costs the statement time-out,
// and the connection, which is dropped: its answer may still come and would be misread.
PostgresAccountStore::Result PostgresAccountStore::exec(const char* sql,
                                                        const std::vector<std::string>& params,
                                                        std::string& error, bool several) {
    PGconn* conn = conn_.get();
    // After a time-out a late answer may still be on its way and would be taken for the reply to
    // the next statement, so nothing more is sent.
    if (broken_) {
        error = "PostgreSQL: the connection was given up";
        return nullptr;
    }
    // These are pointers into params, which stays unchanged until the statement has been handed to
    // libpq.
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& p : params) {
        values.push_back(p.c_str());
        lengths.push_back(static_cast<int>(p.size()));
    }
    // PQsendQuery accepts several statements in one text but no parameters, so params is not used
    // on that path. PQsendQueryParams takes a single statement. No parameter types are given,
    // which leaves them to the server and to casts such as $1::bigint in the SQL.
    const int sent = several
                         ? PQsendQuery(conn, sql)
                         : PQsendQueryParams(conn, sql, static_cast<int>(params.size()), nullptr,
                                             values.data(), lengths.data(), nullptr, 0);
    // One deadline covers the sending and every result, not each wait by itself.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(statementTimeoutMs_);
    // For faults that leave the connection in an unknown state. An SQL error does not come this
    // way, so the connection stays usable after, say, a duplicate key.
    auto fail = [&](const std::string& why) {
        broken_ = true;
        error = why;
        return nullptr;
    };
    if (!sent) return fail("PostgreSQL: " + message(conn));
    int flushing;
    // PQflush gives 1 while data is still unsent, 0 when all of it is out and -1 on an error.
    while ((flushing = PQflush(conn)) == 1) {
        if (!waitFor(conn, true, deadline)) break;
    }
    if (flushing != 0)
        return fail("PostgreSQL: no answer within " + std::to_string(statementTimeoutMs_) + " ms");
    // Every result of the text is read; the first failed one, or else the last, is the answer.
    Result answer;
    // Reading goes on until PQgetResult returns null, because libpq accepts no new statement
    // before that.
    for (;;) {
        // PQgetResult would block while libpq is busy, so input is awaited here, under the
        // deadline.
        while (PQisBusy(conn)) {
            if (!waitFor(conn, false, deadline)) {
                return fail("PostgreSQL: no answer within " + std::to_string(statementTimeoutMs_) +
                            " ms");
            }
            if (!PQconsumeInput(conn)) return fail("PostgreSQL: " + message(conn));
        }
        Result r(PQgetResult(conn));
        if (!r) break;
        // Results ok, ok, failed leave the failed one; ok, ok leave the second. For "BEGIN; SELECT
        // …" the answer is thus the one of the SELECT.
        if (!answer || ok(answer)) answer = std::move(r);
    }
    if (!answer) return fail("PostgreSQL: no result");
    // A failed result is still returned: create() reads its SQLSTATE.
    if (!ok(answer)) {
        // error is written only on failure; after a success it keeps whatever the caller had in
        // it.
        error = PQresultErrorMessage(answer.get());
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        if (error.empty()) error = message(conn);
    }
    return answer;
}

// The callback keeps a pointer to this store, so the transaction must not outlive it. It sends
// with `several` set, which lets a begin text hold more than one statement.
StoreTransaction PostgresAccountStore::transaction(const char* begin) {
    return StoreTransaction(
        [this](const char* sql, std::string& error) { return ok(exec(sql, {}, error, true)); },
        begin);
}

bool PostgresAccountStore::migrate(std::string& error) {
    // Servers starting together wait for each other's migration: far longer than a request.
    const int requestTimeout = statementTimeoutMs_;
    // Raises the deadline on this side to at least a minute: 5,000 ms becomes 60,000, while 90,000
    // stays.
    statementTimeoutMs_ = std::max(statementTimeoutMs_, 60'000);
    // 0 turns off the server's own limit, which would otherwise end the wait for the advisory
    // lock; the deadline above still applies.
    if (!ok(exec("SET statement_timeout = 0", {}, error))) return false;
    SchemaMigrations::Database migrations;
    // Sent with `several` set, because the begin text and some of the migrations hold more than
    // one statement.
    migrations.exec = [this](const char* sql, std::string& e) {
        return ok(exec(sql, {}, e, true));
    };
    migrations.number = [this](const char* sql, std::string& e) -> std::optional<long long> {
        Result r = exec(sql, {}, e);
        // Anything but exactly one row gives nullopt, so a missing row is not mistaken for the
        // number 0.
        if (!ok(r) || PQntuples(r.get()) != 1) return std::nullopt;
        return std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
    };
    migrations.begin = kMigrationBegin;
    const bool done = SchemaMigrations::apply(migrations, kMigrations, error);
    statementTimeoutMs_ = requestTimeout;
    const std::string timeout = "SET statement_timeout = " + std::to_string(requestTimeout);
    // A separate text, so that trouble with the time-out does not fill the caller's error after a
    // migration that succeeded.
    std::string ignored;
    // Without the limit back in place the server could work on a request's statement without end,
    // so the connection is given up instead.
    if (done && !ok(exec(timeout.c_str(), {}, ignored))) broken_ = true;
    return done;
}

// Opens no transaction of its own: create() and issueTokens() call it inside theirs, so a failure
// at a later token leaves none of them committed.
bool PostgresAccountStore::addTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                                     std::string& error) {
    for (const StoredToken& t : tokens) {
        if (!ok(exec("INSERT INTO tokens(hash, account_id, kind, expires_at)"
                     " VALUES($1, $2::bigint, $3, $4::bigint)",
                     {t.hash, std::to_string(id), t.kind, std::to_string(t.expiresAt)}, error))) {
            return false;
        }
    }
    return true;
}

// With `all` the counter is removed; otherwise one attempt is taken back, 3 becoming 2, and the
// count does not go below 0. A key without a counter changes no row and is no error. Callers hold
// the transaction.
bool PostgresAccountStore::forgive(const std::vector<Forgiven>& forgiven, std::string& error) {
    for (const Forgiven& f : forgiven) {
        if (!ok(exec(f.all ? "DELETE FROM login_attempts WHERE key = $1"
                           : "UPDATE login_attempts SET count = count - 1"
                             " WHERE key = $1 AND count > 0",
                     {f.key}, error))) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<long long>> PostgresAccountStore::count(
    const std::vector<std::string>& keys, std::int64_t now, std::int64_t windowSeconds,
    std::string& error) {
    // An empty list is a success with no counts, distinct from nullopt, and would leave the INSERT
    // below without any values.
    if (keys.empty()) return std::vector<long long>();
    const std::string nowText = std::to_string(now), windowText = std::to_string(windowSeconds);
    // Counters of windows long over only take room; a connection is kept for many requests, so
    // now and then is enough.
    if (counted_++ % 256 == 0 &&
        !ok(exec("DELETE FROM login_attempts WHERE window_start <= $1::bigint - $2::bigint",
                 {nowText, windowText}, error))) {
        return std::nullopt;
    }
    // $1 the clock, $2 the window, $3… the keys: one statement for all of them.
    std::string sql = "INSERT INTO login_attempts AS a(key, window_start, count) VALUES";
    // The order matters: $1 and $2 are the clock and the window, so key i is parameter i + 3.
    std::vector<std::string> params = {nowText, windowText};
    // Two keys give ($3, $1::bigint, 1), ($4, $1::bigint, 1). The keys must differ, since
    // PostgreSQL refuses to update the same row twice in one ON CONFLICT statement.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        sql += (i ? ", ($" : " ($") + std::to_string(i + 3) + ", $1::bigint, 1)";
        params.push_back(keys[i]);
    }
    // Both CASEs see the row as it was, so they take the same branch. With the clock at 1000 and a
    // window of 300, a counter begun at 700 restarts at 1000 with count 1; one begun at 701 with
    // count 4 goes to 5 and keeps its start.
    sql +=
        " ON CONFLICT(key) DO UPDATE SET"
        " count = CASE WHEN a.window_start <= $1::bigint - $2::bigint THEN 1"
        " ELSE a.count + 1 END,"
        " window_start = CASE WHEN a.window_start <= $1::bigint - $2::bigint"
        " THEN $1::bigint ELSE a.window_start END"
        " RETURNING key, count";
    Result r = exec(sql.c_str(), params, error);
    if (!ok(r)) return std::nullopt;
    // Rows are matched by key instead of relying on the order of RETURNING, and the counts go out
    // in the order of `keys`.
    std::map<std::string, long long> counts;
    for (int row = 0; row < PQntuples(r.get()); ++row)
        counts[PQgetvalue(r.get(), row, 0)] =
            std::strtoll(PQgetvalue(r.get(), row, 1), nullptr, 10);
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

// There is no look-up first: the UNIQUE constraint on email decides, so of two servers creating
// the same account at once only one succeeds and the other gets Exists.
AccountStore::Created PostgresAccountStore::create(const StoredAccount& account,
                                                   const std::vector<StoredToken>& tokens,
                                                   std::int64_t now, std::string& error) {
    StoreTransaction tx = transaction();
    if (!tx.begin(error)) return Created::Failed;
    // $8 fills both created_at and updated_at, which start out equal.
    Result r = exec(
        "INSERT INTO accounts(email, password_hash, s1data, s2data, s3data, s4data,"
        " diamond, created_at, updated_at, fast_hash)"
        " VALUES($1, $2, $3, $4, $5, $6, $7::integer, $8::bigint, $8::bigint, $9)"
        " RETURNING id",
        {account.email, account.passwordHash, account.progress[0], account.progress[1],
         account.progress[2], account.progress[3], std::to_string(account.diamond),
         std::to_string(now), account.fastHash},
        error);
    if (!ok(r)) {
        // r is null when exec() gave up on the connection, and then there is no SQLSTATE to read.
        const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        if (state && std::strcmp(state, "23505") == 0) return Created::Exists;  // unique_violation
        return Created::Failed;
    }
    const std::int64_t id = std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
    // The account is not committed yet, so a failed token means that the account is not created
    // either.
    if (!addTokens(id, tokens, error)) return Created::Failed;
    return tx.commit(error) ? Created::Created : Created::Failed;
}

namespace {

// accountOf() reads these columns by position, so the two must change together. updateAccount()
// appends FOR UPDATE, so the text has to end where a locking clause may follow.
constexpr const char* kFind =
    "SELECT id, email, password_hash, s1data, s2data, s3data, s4data, diamond, fast_hash"
    " FROM accounts WHERE email = $1";

// Reads row 0, so the caller must have checked that there is one. The four progress texts are
// columns 3 to 6, followed by diamond at 7 and fast_hash at 8.
StoredAccount accountOf(const PGresult* r) {
    StoredAccount a;
    a.id = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
    a.email = PQgetvalue(r, 0, 1);
    a.passwordHash = PQgetvalue(r, 0, 2);
    for (int i = 0; i < 4; ++i)
        a.progress[i] = PQgetvalue(r, 0, 3 + i);
    a.diamond = static_cast<std::int32_t>(std::strtol(PQgetvalue(r, 0, 7), nullptr, 10));
    a.fastHash = PQgetvalue(r, 0, 8);
    return a;
}

}  // namespace

// nullopt stands for both a failure and an unknown email; only a failure writes to error.
std::optional<StoredAccount> PostgresAccountStore::find(const std::string& email,
                                                        std::string& error) {
    Result r = exec(kFind, {email}, error);
    if (!ok(r) || PQntuples(r.get()) == 0) return std::nullopt;
    return accountOf(r.get());
}

bool PostgresAccountStore::issueTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                                       const std::string& newHash, const std::string& fastHash,
                                       const std::vector<Forgiven>& forgiven, std::int64_t now,
                                       std::string& error) {
    StoreTransaction tx = transaction();
    if (!tx.begin(error)) return false;
    // Clears the account's outdated tokens while it is being written anyway; one that expires
    // exactly at `now` is kept.
    if (!ok(exec("DELETE FROM tokens WHERE account_id = $1::bigint AND expires_at < $2::bigint",
                 {std::to_string(id), std::to_string(now)}, error))) {
        return false;
    }
    // An empty newHash means that the stored one stays, and the same goes for fastHash below.
    if (!newHash.empty() && !ok(exec("UPDATE accounts SET password_hash = $2 WHERE id = $1::bigint",
                                     {std::to_string(id), newHash}, error))) {
        return false;
    }
    if (!fastHash.empty() && !ok(exec("UPDATE accounts SET fast_hash = $2 WHERE id = $1::bigint",
                                      {std::to_string(id), fastHash}, error))) {
        return false;
    }
    // The commit comes last and only if both steps succeeded, so forgiven attempts and new tokens
    // take effect together or not at all.
    return forgive(forgiven, error) && addTokens(id, tokens, error) && tx.commit(error);
}

std::optional<std::vector<long long>> PostgresAccountStore::updateAccount(
    const std::string& email,
    const std::function<AccountChange(const StoredAccount* account)>& decide, std::int64_t now,
    std::int64_t windowSeconds, std::string& error) {
    StoreTransaction tx = transaction();
    if (!tx.begin(error)) return std::nullopt;
    // FOR UPDATE: a concurrent update of the account waits here, so it reads what this one
    // wrote and neither loses the other's fields.
    Result r = exec((std::string(kFind) + " FOR UPDATE").c_str(), {email}, error);
    if (!ok(r)) return std::nullopt;
    std::optional<StoredAccount> account;
    if (PQntuples(r.get()) > 0) account = accountOf(r.get());
    // decide runs with the transaction open and the row locked, so time spent in it holds up other
    // updates of this account. It gets nullptr for an unknown email, where there is no row to
    // lock.
    const AccountChange change = decide(account ? &*account : nullptr);
    // A new fast hash alone is reason enough to write, even when the progress is not to be saved.
    if (account && (change.save || !change.fastHash.empty())) {
        const StoredAccount& kept = *account;
        // One UPDATE serves both cases: without `save` it writes back the values just read, which
        // the row lock has kept current. updated_at moves either way, and an empty $8 keeps the
        // stored fast hash.
        const auto& progress = change.save ? change.progress : kept.progress;
        if (!ok(exec("UPDATE accounts SET s1data = $2, s2data = $3, s3data = $4, s4data = $5,"
                     " diamond = $6::integer, updated_at = $7::bigint,"
                     " fast_hash = CASE WHEN $8 = '' THEN fast_hash ELSE $8 END"
                     " WHERE id = $1::bigint",
                     {std::to_string(kept.id), progress[0], progress[1], progress[2], progress[3],
                      std::to_string(change.save ? change.diamond : kept.diamond),
                      std::to_string(now), change.fastHash},
                     error))) {
            return std::nullopt;
        }
    }
    // Runs for an unknown email too, so attempts can be forgiven or counted without an account.
    if (!forgive(change.forgiven, error)) return std::nullopt;
    // Counted in the same transaction as the account's change, so neither is kept without the
    // other. With no failed keys this gives an empty list, not nullopt.
    std::optional<std::vector<long long>> counts = count(change.failed, now, windowSeconds, error);
    if (!counts || !tx.commit(error)) return std::nullopt;
    return counts;
}

// Needs no transaction: all keys are counted by one statement, which PostgreSQL applies as a whole
// or not at all.
std::optional<std::vector<long long>> PostgresAccountStore::countAttempts(
    const std::vector<std::string>& keys, std::int64_t now, std::int64_t windowSeconds,
    std::string& error) {
    return count(keys, now, windowSeconds, error);
}

AccountStore::Reported PostgresAccountStore::addReport(std::int64_t levelId,
                                                       const std::string& time,
                                                       const std::string& client, std::int64_t now,
                                                       int perHour, std::string& error) {
    // The limit is tested in SQL only against a counter that exists; a client's first report
    // inserts its row untested, so a limit of 0 has to be caught here.
    if (perHour <= 0) return Reported::Limited;
    StoreTransaction tx = transaction();
    if (!tx.begin(error)) return Reported::Failed;
    // Raised only while under the limit: no row comes back when the client has used it up.
    Result limit = exec(
        "INSERT INTO report_limits AS l(client, window_start, count)"
        " VALUES($1, $2::bigint, 1) ON CONFLICT(client) DO UPDATE SET"
        " count = CASE WHEN l.window_start = $2::bigint THEN l.count + 1 ELSE 1 END,"
        " window_start = $2::bigint"
        " WHERE l.window_start <> $2::bigint OR l.count < $3::bigint RETURNING count",
        {client, std::to_string(now - now % 3600), std::to_string(perHour)}, error);
    // Windows are whole clock hours: a clock of 7300 gives the window 7200. With a limit of 2, the
    // first two reports return counts 1 and 2, and the third fails the WHERE and returns no row
    // until the hour changes.
    if (!ok(limit)) return Reported::Failed;
    // The refused report changed no counter, so there is nothing to commit.
    if (PQntuples(limit.get()) == 0) return Reported::Limited;
    if (!ok(exec("INSERT INTO reports(level_id, time, client) VALUES($1::bigint, $2, $3)",
                 {std::to_string(levelId), time, client}, error))) {
        return Reported::Failed;
    }
    // The raised counter and the report are committed together, so a report that could not be
    // stored does not use up the client's limit.
    return tx.commit(error) ? Reported::Stored : Reported::Failed;
}

// -1 marks a failure, because 0 is a proper count for a level nobody has reported.
long long PostgresAccountStore::countReports(std::int64_t levelId, std::string& error) {
    Result r = exec("SELECT COUNT(*) FROM reports WHERE level_id = $1::bigint",
                    {std::to_string(levelId)}, error);
    if (!ok(r) || PQntuples(r.get()) != 1) return -1;
    return std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
}

// All reports or none: a failure part way returns before the commit, so a repeated import does not
// double the earlier ones. The hourly limit is not applied, and each report keeps its own time and
// client.
bool PostgresAccountStore::importReports(const std::vector<StoredReport>& reports,
                                         std::string& error) {
    StoreTransaction tx = transaction();
    if (!tx.begin(error)) return false;
    for (const StoredReport& r : reports) {
        if (!ok(exec("INSERT INTO reports(level_id, time, client) VALUES($1::bigint, $2, $3)",
                     {std::to_string(r.levelId), r.time, r.client}, error))) {
            return false;
        }
    }
    return tx.commit(error);
}

}  // namespace lettrail::server
