#pragma once
// AccountStore: where lettrail-server keeps the player accounts, their tokens, the counters of
// failed logins, the faulty-level reports and the counters of their rate limit. One connection per
// request, opened by open() and closed with the object: the server keeps nothing in memory between
// requests, so any number of servers may share one database. Two kinds:
//
//   a file path                          SQLite (WAL), for one machine; the default
//   postgresql://… or postgres://…       PostgreSQL through libpq, for several servers
//
// Both hold the same tables, brought to this server's schema version by migrate() when the server
// starts (see SchemaMigrations). Only hashes
// of the password and the tokens are stored; every value reaches SQL as a bound parameter. Error
// texts never carry a secret (they may name an address).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lettrail::server {

/// One account as stored: `progress` holds s1data … s4data of the player record.
struct StoredAccount {
    std::int64_t id = 0;
    std::string email;
    std::string passwordHash;  ///< crypto_pwhash_str text ("$argon2id$…")
    std::array<std::string, 4> progress;
    std::int32_t diamond = 0;
};

/// A token as stored: the hash of its text, never the text.
struct StoredToken {
    std::string kind;  ///< "access" or "refresh"
    std::string hash;
    std::int64_t expiresAt = 0;  ///< Unix seconds
};

/// A faulty-level report as stored.
struct StoredReport {
    std::int64_t levelId = 0;
    std::string time;  ///< the server clock's text when it came
    std::string client;
};

class AccountStore {
public:
    enum class Created { Created, Exists, Failed };

    virtual ~AccountStore() = default;

    /// A connection to `database` (see above); null with `error` when it cannot be opened.
    static std::unique_ptr<AccountStore> open(const std::string& database, std::string& error);
    /// True for the PostgreSQL form of `database`.
    static bool isPostgres(const std::string& database);

    /// Applies the schema migrations the database lacks; safe while other servers do the same.
    /// False with `error` when one fails or the database is newer than this server.
    virtual bool migrate(std::string& error) = 0;

    /// Adds `account` (its email must be free) with `tokens`, all or nothing; Exists when the
    /// address is taken, also by a registration running at the same moment.
    virtual Created create(const StoredAccount& account, const std::vector<StoredToken>& tokens,
                           std::int64_t now, std::string& error) = 0;

    /// The account of `email`; nullopt when there is none, or on failure (then `error` is set).
    virtual std::optional<StoredAccount> find(const std::string& email, std::string& error) = 0;

    /// Adds `tokens` to account `id`, drops its tokens that expired before `now` and, when
    /// `newHash` has text, replaces the password hash; all or nothing.
    virtual bool issueTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                             const std::string& newHash, std::int64_t now, std::string& error) = 0;

    /// Replaces the progress strings and the diamonds of account `id`.
    virtual bool saveProgress(std::int64_t id, const std::array<std::string, 4>& progress,
                              std::int32_t diamond, std::int64_t now, std::string& error) = 0;

    /// Counts one attempt under `key` in one statement, so concurrent attempts on any server
    /// each get their own number: the window starts at the first attempt and a new one starts
    /// at the first attempt after `windowSeconds`. The count including this one; -1 on failure.
    virtual long long countAttempt(const std::string& key, std::int64_t now,
                                   std::int64_t windowSeconds, std::string& error) = 0;

    /// Takes back one counted attempt of `key` (it turned out good), or all of them.
    virtual bool forgiveAttempt(const std::string& key, bool all, std::string& error) = 0;

    enum class Reported { Stored, Limited, Failed };
    /// Records a faulty-level report of `levelId` by `client` at `time` (the server clock's
    /// text) unless the client has sent `perHour` reports in the hour window that `now` (Unix
    /// seconds) falls in. The limit's counter and the report are written in one transaction, the
    /// counter checked and raised in one statement, so servers sharing the database count one
    /// limit.
    virtual Reported addReport(std::int64_t levelId, const std::string& time,
                               const std::string& client, std::int64_t now, int perHour,
                               std::string& error) = 0;
    /// How many reports of `levelId` are stored; -1 with `error` on failure.
    virtual long long countReports(std::int64_t levelId, std::string& error) = 0;
    /// Adds `reports` as they are (no limit counted), all or nothing: the reports an older
    /// server kept in a file of their own.
    virtual bool importReports(const std::vector<StoredReport>& reports, std::string& error) = 0;
};

}  // namespace lettrail::server
