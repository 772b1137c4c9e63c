#include "ReportStore.h"

#include "AccountStore.h"

namespace lettrail::server {

ReportStore::Outcome ReportStore::add(const std::string& database, std::int64_t levelId,
                                      const std::string& time, const std::string& client,
                                      std::int64_t nowSeconds, int perHour, std::string& error) {
    std::unique_ptr<AccountStore> store = AccountStore::open(database, error);
    if (!store) return Outcome::Failed;
    switch (store->addReport(levelId, time, client, nowSeconds, perHour, error)) {
        case AccountStore::Reported::Stored:
            return Outcome::Stored;
        case AccountStore::Reported::Limited:
            return Outcome::Limited;
        case AccountStore::Reported::Failed:
            break;
    }
    return Outcome::Failed;
}

long long ReportStore::count(const std::string& database, std::int64_t levelId) {
    std::string error;
    std::unique_ptr<AccountStore> store = AccountStore::open(database, error);
    return store ? store->countReports(levelId, error) : -1;
}

}  // namespace lettrail::server
