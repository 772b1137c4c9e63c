#pragma once
// SchemaMigrations: brings a store's schema to the version this server knows, at start. The
// version lives in the table schema_version (one row); migration n takes version n - 1 to n and
// runs in a transaction of its own together with the new number, so a failure leaves the
// database at the version before it. A database newer than the server is refused, never
// written: an older server could misread the tables a newer one changed. Servers starting
// together on one database wait for each other (the begin statement takes the lock), and each
// migration is read again after the lock, so it runs once.

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace lettrail::server {

class SchemaMigrations {
public:
    /// How a store reaches its database.
    struct Database {
        /// Runs statements without parameters (one or several, ";" between them).
        std::function<bool(const char* sql, std::string& error)> exec;
        /// The number in the first column of the first row of `sql`; nullopt with `error`.
        std::function<std::optional<long long>(const char* sql, std::string& error)> number;
        /// Begins a transaction that keeps other servers out until it ends.
        const char* begin;
    };

    /// Applies the migrations of `steps` (steps[0] is migration 1) that `db` lacks; false with
    /// `error` when one fails or the database is newer than steps.size().
    static bool apply(const Database& db, std::span<const char* const> steps, std::string& error);
};

}  // namespace lettrail::server
