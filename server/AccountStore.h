#pragma once
// AccountStore: where lettrail-server keeps the player accounts, their tokens, the counters of
// failed logins, the faulty-level reports and the counters of their rate limit. One object is one
// connection, opened by open() and closed with the object (AccountStorePool keeps a few for the
// next requests); nothing about the accounts is kept in memory, so any number of servers may
// share one database. Two kinds:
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
#include <functional>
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
    std::string fastHash;      ///< AccountSecrets::fastHash text; empty for an older account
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

/// How long a store waits for its database. A PostgreSQL server that stops answering (stopped,
/// or a network that drops packets) would otherwise hold a request, and its worker, for ever.
struct StoreSettings {
    int connectTimeoutMs = 2000;    ///< to connect, authentication included
    int statementTimeoutMs = 3000;  ///< for the answer to one statement; SQLite's busy wait too
};

/// A counted attempt taken back: one count of `key`, or all of them.
struct Forgiven {
    std::string key;
    bool all = false;
};

/// What a request does to one account, decided from the account as the store holds it inside
/// the transaction (see updateAccount()).
struct AccountChange {
    bool save = false;  ///< progress and diamond replace the stored ones
    std::array<std::string, 4> progress;
    std::int32_t diamond = 0;
    std::string fastHash;             ///< replaces the stored one when it has text
    std::vector<std::string> failed;  ///< keys that count one failed attempt
    std::vector<Forgiven> forgiven;   ///< attempts taken back
};

class AccountStore {
public:
    enum class Created { Created, Exists, Failed };

    virtual ~AccountStore() = default;

    /// A connection to `database` (see above); null with `error` when it cannot be opened
    /// within the settings' time.
    static std::unique_ptr<AccountStore> open(const std::string& database, std::string& error,
                                              const StoreSettings& settings = {});
    /// True for the PostgreSQL form of `database`.
    static bool isPostgres(const std::string& database);

    /// Whether the connection can serve another request: false once the database stopped
    /// answering in time or a transaction was left open.
    virtual bool healthy() const = 0;
    /// The waits from now on (a kept connection takes the settings in force).
    virtual void use(const StoreSettings& settings) = 0;

    /// Applies the schema migrations the database lacks; safe while other servers do the same.
    /// False with `error` when one fails or the database is newer than this server.
    virtual bool migrate(std::string& error) = 0;

    /// Adds `account` (its email must be free) with `tokens`, all or nothing; Exists when the
    /// address is taken, also by a registration running at the same moment.
    virtual Created create(const StoredAccount& account, const std::vector<StoredToken>& tokens,
                           std::int64_t now, std::string& error) = 0;

    /// The account of `email`; nullopt when there is none, or on failure (then `error` is set).
    virtual std::optional<StoredAccount> find(const std::string& email, std::string& error) = 0;

    /// Adds `tokens` to account `id`, drops its tokens that expired before `now`, replaces the
    /// password hash when `newHash` has text and the fast hash when `fastHash` has, and takes
    /// back the `forgiven` attempts; all or nothing.
    virtual bool issueTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                             const std::string& newHash, const std::string& fastHash,
                             const std::vector<Forgiven>& forgiven, std::int64_t now,
                             std::string& error) = 0;

    /// In one transaction that keeps other writers of the account out: reads the account of
    /// `email`, asks `decide` (null when there is none) what to do, and does it: the saved
    /// progress, the fast hash, the failed attempts counted (as countAttempts) and the ones
    /// taken back. The counts of `failed`, in its order; nullopt with `error` on failure, when
    /// nothing was written. `decide` runs while the account is locked: it must be quick.
    virtual std::optional<std::vector<long long>> updateAccount(
        const std::string& email,
        const std::function<AccountChange(const StoredAccount* account)>& decide, std::int64_t now,
        std::int64_t windowSeconds, std::string& error) = 0;

    /// Counts one attempt under each of `keys` in one statement, so concurrent attempts on any
    /// server each get their own number: a key's window starts at its first attempt and a new
    /// one at the first attempt after `windowSeconds`. The counts including this attempt, in the
    /// order of `keys`; nullopt with `error` on failure.
    virtual std::optional<std::vector<long long>> countAttempts(
        const std::vector<std::string>& keys, std::int64_t now, std::int64_t windowSeconds,
        std::string& error) = 0;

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
