#pragma once
// PostgresAccountStore: the accounts in a PostgreSQL database through libpq, for any number of
// servers sharing one database. See AccountStore.

#include "AccountStore.h"
#include "StoreTransaction.h"

struct pg_conn;
struct pg_result;

namespace lettrail::server {

class PostgresAccountStore : public AccountStore {
public:
    /// Connects to `uri` ("postgresql://…"); null with `error` on failure.
    static std::unique_ptr<PostgresAccountStore> open(const std::string& uri, std::string& error,
                                                      const StoreSettings& settings = {});
    PostgresAccountStore(const PostgresAccountStore&) = delete;
    struct ResultDeleter {
        void operator()(pg_result* r) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    PostgresAccountStore& operator=(const PostgresAccountStore&) = delete;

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
    struct Closer {
        void operator()(pg_conn* conn) const;
    };
    explicit PostgresAccountStore(std::unique_ptr<pg_conn, Closer> conn) : conn_(std::move(conn)) {}
    /// One statement (or, with `several`, a text of several without parameters), waited for
    /// within the statement time-out; on failure `error` is set (a failed result still comes
    /// back, for its SQLSTATE).
    Result exec(const char* sql, const std::vector<std::string>& params, std::string& error,
                bool several = false);
    StoreTransaction transaction(const char* begin = "BEGIN");
    bool addTokens(std::int64_t id, const std::vector<StoredToken>& tokens, std::string& error);
    bool forgive(const std::vector<Forgiven>& forgiven, std::string& error);
    std::optional<std::vector<long long>> count(const std::vector<std::string>& keys,
                                                std::int64_t now, std::int64_t windowSeconds,
                                                std::string& error);

    std::unique_ptr<pg_conn, Closer> conn_;
    int statementTimeoutMs_ = 3000;
    bool broken_ = false;   ///< a statement timed out or the link failed: never used again
    unsigned counted_ = 0;  ///< count() calls, for pruning old counters now and then
};

}  // namespace lettrail::server
