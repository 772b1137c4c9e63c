#pragma once
// SqliteAccountStore: the accounts in one SQLite file (WAL, so readers never wait for a writer);
// several servers on one machine may share the file. See AccountStore.

#include "AccountStore.h"

struct sqlite3;

namespace lettrail::server {

class SqliteAccountStore : public AccountStore {
public:
    /// Opens (creating) the file at `path`; null with `error` on failure.
    static std::unique_ptr<SqliteAccountStore> open(const std::string& path, std::string& error);
    SqliteAccountStore(const SqliteAccountStore&) = delete;
    SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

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
        void operator()(sqlite3* db) const;
    };
    explicit SqliteAccountStore(std::unique_ptr<sqlite3, Closer> db) : db_(std::move(db)) {}
    bool exec(const char* sql, std::string& error);
    bool addTokens(std::int64_t id, const std::vector<StoredToken>& tokens, std::string& error);

    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace lettrail::server
