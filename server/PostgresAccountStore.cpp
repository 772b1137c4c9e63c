#include "PostgresAccountStore.h"

#include <cstdlib>
#include <cstring>

#include <libpq-fe.h>

#include "SchemaMigrations.h"
#include "StoreTransaction.h"

namespace lettrail::server {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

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
};

std::string message(PGconn* conn) {
    std::string m = PQerrorMessage(conn);
    while (!m.empty() && (m.back() == '\n' || m.back() == ' '))
        m.pop_back();
    return m;
}

bool ok(const Result& r) {
    return r && (PQresultStatus(r.get()) == PGRES_COMMAND_OK ||
                 PQresultStatus(r.get()) == PGRES_TUPLES_OK);
}

// Every value travels as a separate text parameter; the SQL texts are constants.
Result run(PGconn* conn, const char* sql, const std::vector<std::string>& params,
           std::string& error) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& p : params) {
        values.push_back(p.c_str());
        lengths.push_back(static_cast<int>(p.size()));
    }
    Result r(PQexecParams(conn, sql, static_cast<int>(params.size()), nullptr, values.data(),
                          lengths.data(), nullptr, 0));
    // A failed result is still returned: create() reads its SQLSTATE.
    if (!ok(r)) error = message(conn);
    return r;
}

StoreTransaction transaction(PGconn* conn) {
    return StoreTransaction(
        [conn](const char* sql, std::string& error) { return ok(run(conn, sql, {}, error)); },
        "BEGIN");
}

}  // namespace

void PostgresAccountStore::Closer::operator()(pg_conn* conn) const {
    PQfinish(conn);
}

std::unique_ptr<PostgresAccountStore> PostgresAccountStore::open(const std::string& uri,
                                                                 std::string& error) {
    std::unique_ptr<pg_conn, Closer> conn(PQconnectdb(uri.c_str()));
    if (!conn) {
        error = "cannot connect to PostgreSQL: out of memory";
        return nullptr;
    }
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        error = "cannot connect to PostgreSQL: " + message(conn.get());
        return nullptr;
    }
    // Terse errors carry no DETAIL, which could quote a stored value into the server's log.
    PQsetErrorVerbosity(conn.get(), PQERRORS_TERSE);
    if (PQsetClientEncoding(conn.get(), "UTF8") != 0) {
        error = "PostgreSQL: " + message(conn.get());
        return nullptr;
    }
    return std::unique_ptr<PostgresAccountStore>(new PostgresAccountStore(std::move(conn)));
}

bool PostgresAccountStore::migrate(std::string& error) {
    PGconn* conn = conn_.get();
    SchemaMigrations::Database migrations;
    // PQexec, not run(): a migration may hold several statements.
    migrations.exec = [conn](const char* sql, std::string& e) {
        Result r(PQexec(conn, sql));
        if (ok(r)) return true;
        e = message(conn);
        return false;
    };
    migrations.number = [conn](const char* sql, std::string& e) -> std::optional<long long> {
        Result r = run(conn, sql, {}, e);
        if (!ok(r) || PQntuples(r.get()) != 1) return std::nullopt;
        return std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
    };
    migrations.begin = kMigrationBegin;
    return SchemaMigrations::apply(migrations, kMigrations, error);
}

bool PostgresAccountStore::addTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                                     std::string& error) {
    for (const StoredToken& t : tokens) {
        if (!ok(run(conn_.get(),
                    "INSERT INTO tokens(hash, account_id, kind, expires_at)"
                    " VALUES($1, $2::bigint, $3, $4::bigint)",
                    {t.hash, std::to_string(id), t.kind, std::to_string(t.expiresAt)}, error))) {
            return false;
        }
    }
    return true;
}

AccountStore::Created PostgresAccountStore::create(const StoredAccount& account,
                                                   const std::vector<StoredToken>& tokens,
                                                   std::int64_t now, std::string& error) {
    StoreTransaction tx = transaction(conn_.get());
    if (!tx.begin(error)) return Created::Failed;
    Result r = run(conn_.get(),
                   "INSERT INTO accounts(email, password_hash, s1data, s2data, s3data, s4data,"
                   " diamond, created_at, updated_at)"
                   " VALUES($1, $2, $3, $4, $5, $6, $7::integer, $8::bigint, $8::bigint)"
                   " RETURNING id",
                   {account.email, account.passwordHash, account.progress[0], account.progress[1],
                    account.progress[2], account.progress[3], std::to_string(account.diamond),
                    std::to_string(now)},
                   error);
    if (!ok(r)) {
        const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        if (state && std::strcmp(state, "23505") == 0) return Created::Exists;  // unique_violation
        return Created::Failed;
    }
    const std::int64_t id = std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
    if (!addTokens(id, tokens, error)) return Created::Failed;
    return tx.commit(error) ? Created::Created : Created::Failed;
}

std::optional<StoredAccount> PostgresAccountStore::find(const std::string& email,
                                                        std::string& error) {
    Result r = run(conn_.get(),
                   "SELECT id, email, password_hash, s1data, s2data, s3data, s4data, diamond"
                   " FROM accounts WHERE email = $1",
                   {email}, error);
    if (!ok(r) || PQntuples(r.get()) == 0) return std::nullopt;
    StoredAccount a;
    a.id = std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
    a.email = PQgetvalue(r.get(), 0, 1);
    a.passwordHash = PQgetvalue(r.get(), 0, 2);
    for (int i = 0; i < 4; ++i)
        a.progress[i] = PQgetvalue(r.get(), 0, 3 + i);
    a.diamond = static_cast<std::int32_t>(std::strtol(PQgetvalue(r.get(), 0, 7), nullptr, 10));
    return a;
}

bool PostgresAccountStore::issueTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                                       const std::string& newHash, std::int64_t now,
                                       std::string& error) {
    StoreTransaction tx = transaction(conn_.get());
    if (!tx.begin(error)) return false;
    if (!ok(run(conn_.get(),
                "DELETE FROM tokens WHERE account_id = $1::bigint AND expires_at < $2::bigint",
                {std::to_string(id), std::to_string(now)}, error))) {
        return false;
    }
    if (!newHash.empty() &&
        !ok(run(conn_.get(), "UPDATE accounts SET password_hash = $2 WHERE id = $1::bigint",
                {std::to_string(id), newHash}, error))) {
        return false;
    }
    return addTokens(id, tokens, error) && tx.commit(error);
}

bool PostgresAccountStore::saveProgress(std::int64_t id, const std::array<std::string, 4>& progress,
                                        std::int32_t diamond, std::int64_t now,
                                        std::string& error) {
    return ok(run(conn_.get(),
                  "UPDATE accounts SET s1data = $2, s2data = $3, s3data = $4, s4data = $5,"
                  " diamond = $6::integer, updated_at = $7::bigint WHERE id = $1::bigint",
                  {std::to_string(id), progress[0], progress[1], progress[2], progress[3],
                   std::to_string(diamond), std::to_string(now)},
                  error));
}

long long PostgresAccountStore::countAttempt(const std::string& key, std::int64_t now,
                                             std::int64_t windowSeconds, std::string& error) {
    const std::string nowText = std::to_string(now), windowText = std::to_string(windowSeconds);
    // Counters of windows long over only take room.
    if (!ok(run(conn_.get(),
                "DELETE FROM login_attempts WHERE window_start <= $1::bigint - $2::bigint",
                {nowText, windowText}, error))) {
        return -1;
    }
    Result r = run(conn_.get(),
                   "INSERT INTO login_attempts AS a(key, window_start, count)"
                   " VALUES($1, $2::bigint, 1) ON CONFLICT(key) DO UPDATE SET"
                   " count = CASE WHEN a.window_start <= $2::bigint - $3::bigint THEN 1"
                   " ELSE a.count + 1 END,"
                   " window_start = CASE WHEN a.window_start <= $2::bigint - $3::bigint"
                   " THEN $2::bigint ELSE a.window_start END"
                   " RETURNING count",
                   {key, nowText, windowText}, error);
    if (!ok(r) || PQntuples(r.get()) != 1) return -1;
    return std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
}

bool PostgresAccountStore::forgiveAttempt(const std::string& key, bool all, std::string& error) {
    return ok(run(conn_.get(),
                  all ? "DELETE FROM login_attempts WHERE key = $1"
                      : "UPDATE login_attempts SET count = count - 1 WHERE key = $1 AND count > 0",
                  {key}, error));
}

AccountStore::Reported PostgresAccountStore::addReport(std::int64_t levelId,
                                                       const std::string& time,
                                                       const std::string& client, std::int64_t now,
                                                       int perHour, std::string& error) {
    if (perHour <= 0) return Reported::Limited;
    StoreTransaction tx = transaction(conn_.get());
    if (!tx.begin(error)) return Reported::Failed;
    // Raised only while under the limit: no row comes back when the client has used it up.
    Result limit =
        run(conn_.get(),
            "INSERT INTO report_limits AS l(client, window_start, count)"
            " VALUES($1, $2::bigint, 1) ON CONFLICT(client) DO UPDATE SET"
            " count = CASE WHEN l.window_start = $2::bigint THEN l.count + 1 ELSE 1 END,"
            " window_start = $2::bigint"
            " WHERE l.window_start <> $2::bigint OR l.count < $3::bigint RETURNING count",
            {client, std::to_string(now - now % 3600), std::to_string(perHour)}, error);
    if (!ok(limit)) return Reported::Failed;
    if (PQntuples(limit.get()) == 0) return Reported::Limited;
    if (!ok(run(conn_.get(),
                "INSERT INTO reports(level_id, time, client) VALUES($1::bigint, $2, $3)",
                {std::to_string(levelId), time, client}, error))) {
        return Reported::Failed;
    }
    return tx.commit(error) ? Reported::Stored : Reported::Failed;
}

long long PostgresAccountStore::countReports(std::int64_t levelId, std::string& error) {
    Result r = run(conn_.get(), "SELECT COUNT(*) FROM reports WHERE level_id = $1::bigint",
                   {std::to_string(levelId)}, error);
    if (!ok(r) || PQntuples(r.get()) != 1) return -1;
    return std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
}

bool PostgresAccountStore::importReports(const std::vector<StoredReport>& reports,
                                         std::string& error) {
    StoreTransaction tx = transaction(conn_.get());
    if (!tx.begin(error)) return false;
    for (const StoredReport& r : reports) {
        if (!ok(run(conn_.get(),
                    "INSERT INTO reports(level_id, time, client) VALUES($1::bigint, $2, $3)",
                    {std::to_string(r.levelId), r.time, r.client}, error))) {
            return false;
        }
    }
    return tx.commit(error);
}

}  // namespace lettrail::server
