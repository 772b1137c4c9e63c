/*
 * Idle connections form a stack under one mutex: lease() pops the newest or opens another with the
 * mutex free, and the lease's deleter pushes it back or destroys it.
 */
#include "AccountStorePool.h"

namespace lettrail::server {

void AccountStorePool::Return::operator()(AccountStore* store) const {
    // Declared before the lock, so a connection not kept is destroyed after the mutex is released.
    std::unique_ptr<AccountStore> owned(store);
    if (!pool_ || !owned || !owned->healthy()) return;
    std::lock_guard<std::mutex> lock(pool_->mutex_);
    // The limit comes from the lease being returned: with keep 2 and two already idle, this one is
    // dropped.
    if (static_cast<int>(pool_->idle_.size()) < keep_) pool_->idle_.push_back(std::move(owned));
}

AccountStorePool::Lease AccountStorePool::lease(const StoreSettings& settings, int keep,
                                                std::string& error) {
    std::unique_ptr<AccountStore> store;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            store = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (store) {
        // A kept connection may still have an earlier lease's settings.
        store->use(settings);
    } else {
        store = AccountStore::open(database_, error, settings);
        if (!store) return Lease(nullptr, Return());
        std::lock_guard<std::mutex> lock(mutex_);
        ++opened_;
    }
    return Lease(store.release(), Return(this, keep));
}

int AccountStorePool::opened() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
}

}  // namespace lettrail::server
