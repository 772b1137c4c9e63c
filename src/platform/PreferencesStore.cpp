#include "platform/PreferencesStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>

#include "platform/CredentialStore.h"
#include "platform/DataDirectory.h"
#include "platform/sdk/ThreadWorker.h"

namespace lettrail {

namespace {

// Long enough for another instance to finish a commit, short enough that a wedged lock does not
// freeze a frame for long.
constexpr int kBusyTimeoutMs = 2000;
// The WAL is reused, not shrunk, after a checkpoint; this keeps a burst of large values from
// leaving a big file behind.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=1048576";

constexpr int kKindInt = 0;
constexpr int kKindText = 1;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// quick_check reports one problem per line; a log line must stay one line, and short.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    constexpr std::size_t kMaxChars = 160;
    if (text.size() > kMaxChars) text = text.substr(0, kMaxChars) + "...";
    return text;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool folderWritable(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return ::access(folder.c_str(), W_OK) == 0;
}

/// `path` as an SQLite file URI with `query`; every byte but the plain ones is %-escaped, since
/// "?", "#" and "%" would otherwise be read as parts of the URI.
std::string fileUri(const std::string& path, const char* query) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') || b == '/' || b == '-' || b == '_' || b == '.' ||
                           b == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[b >> 4];
            uri += kHex[b & 15];
        }
    }
    return uri + "?" + query;
}

}  // namespace

struct PreferencesStore::Database {
    // Declared first so that it is closed after the statements are finalized.
    std::unique_ptr<sqlite3, ConnectionCloser> connection;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    Statement begin;
    Statement commit;
    Statement rollback;

    sqlite3* handle() const { return connection.get(); }
    std::string error() const { return sqlite3_errmsg(connection.get()); }

    int prepare(const char* sql, Statement& out) const {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(handle(), sql, -1, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    /// Runs a statement that returns no rows and makes it ready for the next use.
    int run(sqlite3_stmt* statement) const {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int exec(const char* sql) const {
        return sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr);
    }

    /// The first column of the first row of `sql` in `text`.
    int firstText(const char* sql, std::string& text) const {
        Statement statement;
        int rc = prepare(sql, statement);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) {
            const unsigned char* column = sqlite3_column_text(statement.get(), 0);
            text = column ? reinterpret_cast<const char*>(column) : "";
            return SQLITE_OK;
        }
        text.clear();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

struct PreferencesStore::Checkpointer {
    explicit Checkpointer(std::string file) : path(std::move(file)) {}
    ~Checkpointer() {
        // The connection belongs to the worker's thread: it is closed there, and before the main
        // one, so that the main connection is the last and leaves the file whole as it closes.
        worker.post([this] { connection.reset(); });
        worker.drain();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// On the worker's thread: one passive checkpoint, its outcome left in `outcome`.
    void run() {
        // A request from now on may follow changes this checkpoint does not see: it needs its own.
        queued = false;
        std::string why;
        if (!connection) {
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
            connection.reset(raw);
            if (rc != SQLITE_OK) {
                why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
                connection.reset();
            } else {
                // The copied pages are synced to the file before the log may be reused.
                sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            }
        }
        if (connection) {
            const int rc = sqlite3_wal_checkpoint_v2(connection.get(), nullptr,
                                                     SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // Busy: another checkpoint is running (the main connection's own), which does the job.
            if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
                why = sqlite3_errmsg(connection.get());
        }
        const std::lock_guard<std::mutex> lock(mutex);
        outcome = why;
    }

    const std::string path;
    std::unique_ptr<sqlite3, ConnectionCloser> connection;  // the worker's thread only
    std::atomic<bool> queued{false};                        // a checkpoint waits to start
    std::mutex mutex;
    std::optional<std::string> outcome;  // the last one's failure, "" for none; not yet reported
    // Last: it goes first, so no job runs while the rest goes.
    ThreadWorker worker;
};

// --- Batch ---------------------------------------------------------------------------------------

PreferencesStore::Batch& PreferencesStore::Batch::setInt(std::string_view key, std::int32_t value) {
    changes_.push_back({std::string(key), PrefValue(value)});
    return *this;
}

PreferencesStore::Batch& PreferencesStore::Batch::setString(std::string_view key,
                                                            std::string_view value) {
    changes_.push_back({std::string(key), PrefValue(std::string(value))});
    return *this;
}

PreferencesStore::Batch& PreferencesStore::Batch::deleteKey(std::string_view key) {
    changes_.push_back({std::string(key), std::nullopt});
    return *this;
}

// --- Opening -------------------------------------------------------------------------------------

int PreferencesStore::readValues(const Database& db, Values& into) {
    Statement select;
    int rc = db.prepare("SELECT key, kind, int_value, text_value FROM preferences", select);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(select.get());
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        sqlite3_stmt* row = select.get();
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(row, 0));
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        // A credential can only be here if an older build put it there; never hand it out.
        if (CredentialStore::isCredentialKey(key)) continue;
        const int kind = sqlite3_column_int(row, 1);
        if (kind == kKindInt) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                continue;
            }
            into.emplace(std::move(key), PrefValue(static_cast<std::int32_t>(value)));
        } else if (kind == kKindText) {
            const auto* valueText = static_cast<const char*>(sqlite3_column_blob(row, 3));
            into.emplace(
                std::move(key),
                PrefValue(std::string(valueText ? valueText : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(row, 3)))));
        }
    }
    return rc;
}

PreferencesStore::PreferencesStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {
    try {
        open(/*afterMovingAside=*/false);
    } catch (const std::exception& e) {
        values_.clear();
        runOnMemory("cannot open " + path_ + " (" + e.what() + ")");
    }
}

PreferencesStore::PreferencesStore(Log& log) : log_(log) {}

std::unique_ptr<PreferencesStore> PreferencesStore::inMemory(Log& log) {
    // The constructor is private so that a path-less store is always asked for by name.
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(log));
}

PreferencesStore::~PreferencesStore() {
    // The checkpoint's connection closes first (checkpointer_ is declared last), then db_.
    checkpointer_.reset();
}

void PreferencesStore::runOnMemory(const std::string& why) {
    db_.reset();
    log_.write("PreferencesStore: " + why + "; keeping preferences in memory");
}

void PreferencesStore::open(bool afterMovingAside) {
    auto db = std::make_unique<Database>();
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db->connection.reset(raw);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) {
        const std::string why = raw ? db->error() : std::string(sqlite3_errstr(rc));
        db.reset();
        if (readReadOnly(why)) return;
        return runOnMemory("cannot open " + path_ + " (" + why + ")");
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    const bool readOnly = sqlite3_db_readonly(raw, "main") == 1;

    // Each step either succeeds or leaves rc and a reason; corruption is told apart at the end.
    std::string reason;
    std::string text;
    if (!readOnly) {
        rc = db->firstText("PRAGMA journal_mode=WAL", text);
        if (rc == SQLITE_OK && text != "wal") {
            // Still durable with a rollback journal, only slower; worth knowing, not fatal.
            log_.write("PreferencesStore: " + path_ + " cannot use WAL (journal mode is " + text +
                       ")");
        }
        if (rc == SQLITE_OK) rc = db->exec("PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK) rc = db->exec(kJournalSizeLimit);
    }
    if (rc == SQLITE_OK) {
        rc = db->firstText("PRAGMA quick_check", text);
        if (rc == SQLITE_OK && text != "ok") {
            rc = SQLITE_CORRUPT;
            reason = "quick_check: " + oneLine(text);
        }
    }
    if (rc == SQLITE_OK && !readOnly) {
        rc = db->exec(
            "CREATE TABLE IF NOT EXISTS preferences("
            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
            "text_value TEXT)");
    }

    // A database can open for writing and still refuse every write (its folder or its WAL index
    // read-only); taking the write lock once tells so now, before the session counts on it.
    if (rc == SQLITE_OK && !readOnly) {
        rc = db->exec("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = db->exec("ROLLBACK");
    }

    Values loaded;
    if (rc == SQLITE_OK) rc = readValues(*db, loaded);

    if (rc == SQLITE_OK && readOnly) {
        values_ = std::move(loaded);
        return runOnMemory(path_ + " is read-only");
    }
    if (rc == SQLITE_OK) {
        rc = db->prepare(
            "INSERT OR REPLACE INTO preferences(key, kind, int_value, text_value) "
            "VALUES(?1, ?2, ?3, ?4)",
            db->upsert);
    }
    if (rc == SQLITE_OK) rc = db->prepare("DELETE FROM preferences WHERE key = ?1", db->remove);
    if (rc == SQLITE_OK) rc = db->prepare("DELETE FROM preferences", db->removeAll);
    if (rc == SQLITE_OK) rc = db->prepare("BEGIN IMMEDIATE", db->begin);
    if (rc == SQLITE_OK) rc = db->prepare("COMMIT", db->commit);
    if (rc == SQLITE_OK) rc = db->prepare("ROLLBACK", db->rollback);

    if (rc == SQLITE_OK) {
        values_ = std::move(loaded);
        db_ = std::move(db);
        return;
    }
    if (reason.empty()) reason = db->error();
    db.reset();
    if (!isCorruption(rc)) {
        if (readReadOnly(reason)) return;
        return runOnMemory("cannot open " + path_ + " (" + reason + ")");
    }
    if (afterMovingAside) {
        return runOnMemory("cannot start a fresh " + path_ + " (" + reason + ")");
    }
    if (moveCorruptAside(reason)) open(/*afterMovingAside=*/true);
}

bool PreferencesStore::readReadOnly(const std::string& why) {
    if (!fileExists(path_)) return false;
    // In a folder that cannot be written SQLite cannot make the WAL index it needs to read a WAL
    // database, so the file is opened as immutable there; elsewhere read-only first, which still
    // sees a log another crash left behind, and immutable when even that fails.
    std::vector<const char*> queries;
    if (folderWritable(path_)) queries.push_back("mode=ro");
    queries.push_back("immutable=1");
    for (const char* query : queries) {
        Database db;
        sqlite3* raw = nullptr;
        const std::string uri = fileUri(path_, query);
        int rc =
            sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        db.connection.reset(raw);
        if (rc != SQLITE_OK) continue;
        sqlite3_extended_result_codes(raw, 1);
        Values loaded;
        if (readValues(db, loaded) != SQLITE_OK) continue;
        values_ = std::move(loaded);
        runOnMemory("cannot open " + path_ + " for writing (" + why +
                    "); read it read-only and write nothing over it");
        return true;
    }
    return false;
}

bool PreferencesStore::moveCorruptAside(const std::string& why) {
    const std::string aside = DataDirectory::corruptName(path_);
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        runOnMemory(path_ + " is corrupt (" + why + ") and cannot be moved aside (" +
                    std::strerror(errno) + ")");
        return false;
    }
    // A WAL left next to a fresh file would be replayed into it, so it moves with the database.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path_ + suffix;
        if (!fileExists(from)) continue;
        if (::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
            runOnMemory(path_ + " is corrupt (" + why + "); moved it to " + aside +
                        " but cannot move " + from + " (" + std::strerror(errno) + ")");
            return false;
        }
    }
    log_.write("PreferencesStore: " + path_ + " is corrupt (" + why + "); moved it to " + aside +
               " and started a fresh file");
    return true;
}

// --- Reading -------------------------------------------------------------------------------------

bool PreferencesStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::int32_t PreferencesStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : fallback;
}

std::string PreferencesStore::getString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    const std::string* value =
        it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

std::map<std::string, PrefValue> PreferencesStore::all() const {
    return std::map<std::string, PrefValue>(values_.begin(), values_.end());
}

bool PreferencesStore::persistent() const {
    if (!db_) return false;
    // Inside a transaction the keys not yet written are waiting for its end, not failing.
    if (transactions_ > 0) return !writeFailing_;
    return pending_.empty() && !pendingWipe_;
}

PreferencesStore::Transaction::Transaction(PreferencesStore& store) : store_(store) {
    ++store_.transactions_;
}

PreferencesStore::Transaction::~Transaction() {
    if (--store_.transactions_ > 0) return;
    try {
        if (!store_.pending_.empty() || store_.pendingWipe_) store_.flush();
    } catch (const std::exception& e) {
        store_.log_.write(std::string("PreferencesStore: cannot store values (") + e.what() + ")");
    }
    if (store_.checkpointWanted_) {
        store_.checkpointWanted_ = false;
        store_.postCheckpoint();
    }
}

// --- Checkpoints ---------------------------------------------------------------------------------

void PreferencesStore::checkpoint() {
    if (!db_) return;
    // What the open transaction changes is not committed yet: the checkpoint follows its end.
    if (transactions_ > 0) {
        checkpointWanted_ = true;
        return;
    }
    postCheckpoint();
}

void PreferencesStore::postCheckpoint() {
    reportCheckpoint();
    // A library built without threads cannot serve a second thread: SQLite's own checkpoint of a
    // large log is all there is then.
    if (!db_ || sqlite3_threadsafe() == 0) return;
    try {
        if (!checkpointer_) checkpointer_ = std::make_unique<Checkpointer>(path_);
        if (checkpointer_->queued.exchange(true)) return;
        Checkpointer* worker = checkpointer_.get();
        worker->worker.post([worker] { worker->run(); });
    } catch (const std::exception& e) {
        // No thread to be had: the log is checkpointed by SQLite itself once it is large.
        if (!checkpointFailing_) {
            log_.write("PreferencesStore: cannot checkpoint " + path_ + " (" + e.what() + ")");
        }
        checkpointFailing_ = true;
    }
}

void PreferencesStore::waitForCheckpoints() {
    if (checkpointer_) checkpointer_->worker.drain();
    reportCheckpoint();
}

void PreferencesStore::reportCheckpoint() {
    if (!checkpointer_) return;
    std::optional<std::string> outcome;
    {
        const std::lock_guard<std::mutex> lock(checkpointer_->mutex);
        outcome.swap(checkpointer_->outcome);
    }
    if (!outcome) return;
    if (outcome->empty()) {
        checkpointFailing_ = false;
        return;
    }
    if (!checkpointFailing_) {
        log_.write("PreferencesStore: cannot checkpoint " + path_ + " (" + *outcome +
                   "); the latest values are only in " + path_ + "-wal");
    }
    checkpointFailing_ = true;
}

// --- Writing -------------------------------------------------------------------------------------

bool PreferencesStore::refused(std::string_view key, std::size_t valueBytes,
                               std::string_view what) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    if (CredentialStore::isCredentialKey(key)) {
        log_.write("PreferencesStore: refused " + std::string(what) + " " + quoted +
                   "; credentials belong in the credential store");
        return true;
    }
    if (key.size() + valueBytes > kMaxEntryBytes) {
        log_.write("PreferencesStore: refused " + std::string(what) + " " + quoted.substr(0, 80) +
                   " (" + std::to_string(key.size() + valueBytes) + " bytes; the limit is " +
                   std::to_string(kMaxEntryBytes) + ")");
        return true;
    }
    return false;
}

void PreferencesStore::setInt(std::string_view key, std::int32_t value) {
    try {
        if (refused(key, sizeof value, "to store")) return;
        const auto it = values_.find(key);
        if (it != values_.end() && it->second == PrefValue(value) && persistent()) return;
        apply(key, PrefValue(value));
        flush();
    } catch (const std::exception& e) {
        log_.write(std::string("PreferencesStore: cannot store a value (") + e.what() + ")");
    }
}

void PreferencesStore::setString(std::string_view key, std::string_view value) {
    try {
        if (refused(key, value.size(), "to store")) return;
        const auto it = values_.find(key);
        if (it != values_.end() && persistent()) {
            const auto* current = std::get_if<std::string>(&it->second);
            if (current && *current == value) return;
        }
        apply(key, PrefValue(std::string(value)));
        flush();
    } catch (const std::exception& e) {
        log_.write(std::string("PreferencesStore: cannot store a value (") + e.what() + ")");
    }
}

void PreferencesStore::deleteKey(std::string_view key) {
    try {
        if (values_.find(key) == values_.end()) return;
        apply(key, std::nullopt);
        flush();
    } catch (const std::exception& e) {
        log_.write(std::string("PreferencesStore: cannot delete a value (") + e.what() + ")");
    }
}

void PreferencesStore::deleteAll() {
    try {
        if (values_.empty() && persistent()) return;
        values_.clear();
        pending_.clear();
        pendingWipe_ = true;
        flush();
    } catch (const std::exception& e) {
        log_.write(std::string("PreferencesStore: cannot delete values (") + e.what() + ")");
    }
}

bool PreferencesStore::write(const Batch& batch) {
    try {
        for (const Batch::Change& change : batch.changes_) {
            if (!change.value) continue;
            const auto* text = std::get_if<std::string>(&*change.value);
            const std::size_t bytes = text ? text->size() : sizeof(std::int32_t);
            if (refused(change.key, bytes, "a batch that stores")) return false;
        }
        if (batch.empty()) return true;
        for (const Batch::Change& change : batch.changes_)
            apply(change.key, change.value);
        flush();
        return true;
    } catch (const std::exception& e) {
        log_.write(std::string("PreferencesStore: cannot write a batch (") + e.what() + ")");
        return false;
    }
}

void PreferencesStore::apply(std::string_view key, const std::optional<PrefValue>& value) {
    if (value) {
        values_.insert_or_assign(std::string(key), *value);
    } else {
        const auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }
    pending_.emplace(key);
}

void PreferencesStore::flush() {
    if (transactions_ > 0) return;  // the transaction's end writes everything at once
    if (!db_) {
        pending_.clear();
        pendingWipe_ = false;
        return;
    }
    const Status written = writePending();
    if (written.ok()) {
        pending_.clear();
        pendingWipe_ = false;
        if (writeFailing_) log_.write("PreferencesStore: " + path_ + " is written again");
        writeFailing_ = false;
        return;
    }
    // One line per streak: a full disk would otherwise add a line for every change.
    if (!writeFailing_) {
        log_.write("PreferencesStore: cannot write " + path_ + " (" + written.error().message +
                   "); keeping changes in memory and retrying with the next one");
    }
    writeFailing_ = true;
}

Status PreferencesStore::writePending() {
    Database& db = *db_;
    auto bindText = [](sqlite3_stmt* statement, int index, std::string_view text) {
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    };
    auto upsert = [&](const std::string& key, const PrefValue& value) {
        sqlite3_stmt* statement = db.upsert.get();
        int rc = bindText(statement, 1, key);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kKindInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 3, *number);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(statement, 4);
        } else {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kKindText);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(statement, 3);
            if (rc == SQLITE_OK) rc = bindText(statement, 4, std::get<std::string>(value));
        }
        if (rc != SQLITE_OK) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return rc;
        }
        return db.run(statement);
    };

    int rc = db.run(db.begin.get());
    if (rc == SQLITE_OK && pendingWipe_) {
        rc = db.run(db.removeAll.get());
        for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
            rc = upsert(it->first, it->second);
        }
    } else {
        for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
            const auto value = values_.find(*it);
            if (value != values_.end()) {
                rc = upsert(value->first, value->second);
            } else {
                rc = bindText(db.remove.get(), 1, *it);
                rc = rc == SQLITE_OK ? db.run(db.remove.get()) : rc;
            }
        }
    }
    if (rc == SQLITE_OK) rc = db.run(db.commit.get());
    if (rc == SQLITE_OK) return success();

    const std::string why = db.error();
    // SQLite rolls back by itself after some errors (a full disk among them); only an open
    // transaction needs an explicit rollback.
    if (sqlite3_get_autocommit(db.handle()) == 0) db.run(db.rollback.get());
    return Status::failure(why);
}

Status PreferencesStore::limitPagesForTests(std::uint32_t pages) {
    if (!db_) return Status::failure("PreferencesStore: no file to limit");
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    std::string text;
    if (db_->firstText(sql.c_str(), text) != SQLITE_OK) return Status::failure(db_->error());
    return success();
}

}  // namespace lettrail
