/*
 * Picks the kind of store from the start of the database text and leaves the opening to it.
 */
#include "AccountStore.h"

#include "PostgresAccountStore.h"
#include "SqliteAccountStore.h"

namespace lettrail::server {

bool AccountStore::isPostgres(const std::string& database) {
    // Searching from position 0 backwards matches only a prefix, without scanning the rest.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<AccountStore> AccountStore::open(const std::string& database, std::string& error,
                                                 const StoreSettings& settings) {
    if (isPostgres(database)) return PostgresAccountStore::open(database, error, settings);
    return SqliteAccountStore::open(database, error, settings);
}

}  // namespace lettrail::server
