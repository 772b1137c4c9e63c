/*
 * Climbs one version per turn of a loop. Each turn begins a new transaction, reads the stored
 * version again, and either finishes or runs the next step and records its number before
 * committing. Reading again each turn picks up steps another server has applied meanwhile.
 */
#include "SchemaMigrations.h"

#include "StoreTransaction.h"

namespace lettrail::server {

bool SchemaMigrations::apply(const Database& db, std::span<const char* const> steps,
                             std::string& error) {
    const long long known = static_cast<long long>(steps.size());
    for (;;) {
        StoreTransaction tx(db.exec, db.begin);
        if (!tx.begin(error)) return false;
        // A database from before the versions has its tables but no version: migration 1
        // creates only what is missing, so it adopts them.
        if (!db.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)",
                     error)) {
            return false;
        }
        const std::optional<long long> version =
            db.number("SELECT COALESCE(MAX(version), 0) FROM schema_version", error);
        if (!version) return false;
        if (*version > known) {
            error = "the database's schema is version " + std::to_string(*version) +
                    ", newer than this server's " + std::to_string(known) +
                    "; run the server that upgraded it, or a newer one";
            return false;
        }
        // Commits even with no step to run, since this turn may have created schema_version.
        if (*version == known) return tx.commit(error);
        const std::string step = std::to_string(*version + 1);
        // At version 2, steps[2] runs and 3 is recorded. Deleting first keeps the table at one
        // row.
        const std::string record =
            "DELETE FROM schema_version; INSERT INTO schema_version(version) VALUES(" + step + ")";
        if (!db.exec(steps[static_cast<std::size_t>(*version)], error) ||
            !db.exec(record.c_str(), error) || !tx.commit(error)) {
            error = "migration " + step + " of the schema failed: " + error;
            return false;
        }
    }
}

}  // namespace lettrail::server
