#pragma once
// AccountStorePool: the connections to one account database kept from one request to the next.
// Connecting to PostgreSQL (a process forked on its side, authentication, settings) costs more
// than most requests; a request borrows a kept connection and gives it back when it is done.
// A connection that failed or timed out is closed instead, so a database that hung and came
// back is reached through fresh connections only.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AccountStore.h"

namespace lettrail::server {

class AccountStorePool {
public:
    explicit AccountStorePool(std::string database) : database_(std::move(database)) {}
    AccountStorePool(const AccountStorePool&) = delete;
    AccountStorePool& operator=(const AccountStorePool&) = delete;

    /// Gives a borrowed connection back to its pool when it goes.
    class Return {
    public:
        Return() = default;
        Return(AccountStorePool* pool, int keep) : pool_(pool), keep_(keep) {}
        void operator()(AccountStore* store) const;

    private:
        AccountStorePool* pool_ = nullptr;
        int keep_ = 0;
    };
    using Lease = std::unique_ptr<AccountStore, Return>;

    /// A connection with `settings` in force: a kept one or, when none is free, a new one; null
    /// with `error` when none can be had. At most `keep` idle connections stay for later. The
    /// pool must outlive its leases.
    Lease lease(const StoreSettings& settings, int keep, std::string& error);

    /// How many connections were opened so far.
    int opened() const;

private:
    std::string database_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<AccountStore>> idle_;
    int opened_ = 0;
};

}  // namespace lettrail::server
