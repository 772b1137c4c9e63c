#pragma once
// StoreTransaction: a transaction of an account store that rolls back unless committed, so every
// early return leaves nothing behind. The store says how it runs one statement and how it begins
// (each database has its own way to take the write lock); commit and rollback are plain SQL.

#include <functional>
#include <string>
#include <utility>

namespace lettrail::server {

class StoreTransaction {
public:
    /// Runs one statement; false with `error` set when it fails.
    using Run = std::function<bool(const char* sql, std::string& error)>;

    StoreTransaction(Run run, const char* beginSql) : run_(std::move(run)), begin_(beginSql) {}
    ~StoreTransaction() {
        std::string ignored;
        if (open_) run_("ROLLBACK", ignored);
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    /// Begins; false with `error` when the database refuses.
    bool begin(std::string& error) {
        open_ = run_(begin_, error);
        return open_;
    }
    /// Commits; false with `error` (the destructor then rolls back).
    bool commit(std::string& error) {
        if (!run_("COMMIT", error)) return false;
        open_ = false;
        return true;
    }

private:
    Run run_;
    const char* begin_;
    bool open_ = false;
};

}  // namespace lettrail::server
