#pragma once
// PostgresAccountStore: the accounts in a PostgreSQL database through libpq, for any number of
// servers sharing one database. See AccountStore.

#include "AccountStore.h"

struct pg_conn;

namespace lettrail::server {

class PostgresAccountStore : public AccountStore {
public:
    /// Connects to `uri` ("postgresql://…"); null with `error` on failure.
    static std::unique_ptr<PostgresAccountStore> open(const std::string& uri, std::string& error);
    PostgresAccountStore(const PostgresAccountStore&) = delete;
    PostgresAccountStore& operator=(const PostgresAccountStore&) = delete;

    bool migrate(std::string& error) override;
    Created create(const StoredAccount& account, const std::vector<StoredToken>& tokens,
                   std::int64_t now, std::string& error) override;
    std::optional<StoredAccount> find(const std::string& email, std::string& error) override;
    bool issueTokens(std::int64_t id, const std::vector<StoredToken>& tokens,
                     const std::string& newHash, std::int64_t now, std::string& error) override;
    bool saveProgress(std::int64_t id, const std::array<std::string, 4>& progress,
                      std::int32_t diamond, std::int64_t now, std::string& error) override;
    long long countAttempt(const std::string& key, std::int64_t now, std::int64_t windowSeconds,
                           std::string& error) override;
    bool forgiveAttempt(const std::string& key, bool all, std::string& error) override;
    Reported addReport(std::int64_t levelId, const std::string& time, const std::string& client,
                       std::int64_t now, int perHour, std::string& error) override;
    long long countReports(std::int64_t levelId, std::string& error) override;
    bool importReports(const std::vector<StoredReport>& reports, std::string& error) override;

private:
    struct Closer {
        void operator()(pg_conn* conn) const;
    };
    explicit PostgresAccountStore(std::unique_ptr<pg_conn, Closer> conn) : conn_(std::move(conn)) {}
    bool addTokens(std::int64_t id, const std::vector<StoredToken>& tokens, std::string& error);

    std::unique_ptr<pg_conn, Closer> conn_;
};

}  // namespace lettrail::server
