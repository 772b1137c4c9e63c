/*
 * Declares an account store that works through a single SQLite connection. open() is the only way
 * to obtain one, because the constructor is private, and the object then owns the connection until
 * it is destroyed. The public overrides fill in the AccountStore interface; the private helpers
 * take the same kind of error string, so a failure inside one can be handed up to the caller.
 */
#pragma once
// SqliteAccountStore: the accounts in one SQLite file (WAL, so readers never wait for a writer);
// several servers on one machine may share the file. See AccountStore.

#include "AccountStore.h"

// Naming these types is enough for the pointers below, so code that includes this header does not
// also need sqlite3.h.
struct sqlite3;
struct sqlite3_stmt;

namespace lettrail::server {

class SqliteAccountStore : public AccountStore {
public:
    /// Opens (creating) the file at `path`; null with `error` on failure.
    static std::unique_ptr<SqliteAccountStore> open(const std::string& path, std::string& error,
                                                    const StoreSettings& settings = {});
    // The connection has one owner; a second store holding the same handle would close it twice.
    SqliteAccountStore(const SqliteAccountStore&) = delete;
    SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

    bool healthy() const override;
    void use(const StoreSettings& settings) override;
    bool migrate(std::string& error) override;
    Created create(const StoredAccount& account, const std::vector<StoredToken>& tokens,
                   std::int64_t now, std::string& error) override;
    std::optional<StoredAccount> find(const std::string& email, std::string& error) override;
    bool issueTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                     const std::string& newHash, const std::string& fastHash,
                     const std::vector<Forgiven>& forgiven, std::int64_t now,
                     std::string& error) override;
    // The decision is passed in as a function of the account, so the caller need not act on an
    // earlier find() that may be out of date. An empty optional is distinct from an empty list.
    std::optional<std::vector<long long>> updateAccount(
        const std::string& email,
        const std::function<AccountChange(const StoredAccount* account)>& decide, std::int64_t now,
        std::int64_t windowSeconds, std::string& error) override;
    std::optional<std::vector<long long>> countAttempts(const std::vector<std::string>& keys,
                                                        std::int64_t now,
                                                        std::int64_t windowSeconds,
                                                        std::string& error) override;
    Reported addReport(std::int64_t levelId, const std::string& time, const std::string& client,
                       std::int64_t now, int perHour, std::string& error) override;
    long long countReports(std::int64_t levelId, std::string& error) override;
    bool importReports(const std::vector<StoredReport>& reports, std::string& error) override;

private:
    // unique_ptr calls this only for a handle that is not null. The default deleter would not
    // compile here, where sqlite3 is an incomplete type.
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    explicit SqliteAccountStore(std::unique_ptr<sqlite3, Closer> db) : db_(std::move(db)) {}
    bool exec(const char* sql, std::string& error);
    bool addTokens(std::int64_t id, const std::vector<StoredToken>& tokens, std::string& error);
    bool step(sqlite3_stmt* s, int expected, std::string& error);
    bool forgive(const std::vector<Forgiven>& forgiven, std::string& error);
    std::optional<std::vector<long long>> count(const std::vector<std::string>& keys,
                                                std::int64_t now, std::int64_t windowSeconds,
                                                std::string& error);

    std::unique_ptr<sqlite3, Closer> db_;
    // Kept per object, not in the file, so servers sharing one database count separately and a
    // restart begins at 0. Being unsigned, it wraps to 0 instead of overflowing.
    unsigned counted_ = 0;  ///< count() calls, for pruning old counters now and then
};

}  // namespace lettrail::server
