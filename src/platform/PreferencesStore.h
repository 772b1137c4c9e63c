#pragma once
// PreferencesStore: the player's settings and small bits of state (volume, language, last level
// seen), as keys holding a 32-bit int or a UTF-8 string, kept in one SQLite file.
//
// Reads never touch the file: every value is loaded into memory at open. Every change is
// committed to the file before the call returns, with journal_mode=WAL and synchronous=FULL:
// each commit is synced to disk, so a change that returned survives a killed process and a power
// cut. WAL makes that sync one append to the log instead of a rewrite of the database, which is
// what keeps a commit cheap enough to do on every set. A busy timeout lets a second instance that
// holds the file briefly (a crashed one being cleaned up) delay a write rather than fail it.
//
// The store never fails its caller. When the file cannot be opened for writing (a read-only
// data folder, a full disk) its values are read read-only — as an immutable file where the
// folder is not writable, since a WAL database cannot be read there otherwise — and the session
// runs on them in memory, writing nothing over the file; when it cannot be read at all the store
// runs on memory from empty. A corrupt file is renamed aside (".corrupt-<time>") and a fresh one
// started; a write that fails (disk full, I/O error) keeps the change in memory. Each such event
// logs one line.
//
// After a failed write, memory is ahead of the file. The store remembers which keys the file
// lacks and writes them together with the next change, in the same transaction, so the file
// catches up as soon as writing works again and never holds a mix of old and new values. A
// batch that fails is rolled back in the file but applied in memory: the game has already acted
// on those values, and reading old ones back for the rest of the session would contradict what
// the player sees; the batch stays pending and reaches the file whole, or not at all.
//
// The keys of the credential store ("password", "accessToken", "refreshToken") are refused, so
// a secret can never land in this file, which is neither private nor scrubbed.
//
// A Transaction groups the changes of one game event (a found word, a collect, a purchase, a
// first start): while one lives, changes go to memory and are written together, in one commit
// and one sync, when the outermost one ends. The engine holds one around each frame and each
// scene's start-up, so a frame's changes reach the file by the end of that frame.
//
// WAL keeps every commit in prefs.db-wal until a checkpoint copies it into prefs.db; SQLite does
// that by itself only once the log is large, so a session's progress could live in the log alone,
// lost with it (a backup of prefs.db, a copied file). checkpoint() asks for one on a worker
// thread with a connection of its own, after the open Transaction's changes are committed, so
// no frame waits for it.
//
// One process at a time owns the file; changes by another process are seen only at the next open.
// Not thread-safe: every call comes from the main thread (the checkpoint's thread only touches its
// own connection).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Log.h"
#include "platform/Result.h"

namespace lettrail {

/// A stored value: an int or a UTF-8 string.
using PrefValue = std::variant<std::int32_t, std::string>;

class PreferencesStore {
public:
    /// The most bytes a key and its string value may take together. A larger entry is refused
    /// with one log line: it is not a preference, and one that SQLite could never write would
    /// stay pending and keep every later change from reaching the file. The largest value the
    /// game stores is a piece of a downloaded level file, and a download may be one piece of
    /// up to 16 MiB (NetworkManager::kLevelFileCap): that piece and its key must fit, or a good
    /// file would be dropped.
    static constexpr std::size_t kMaxEntryBytes = (16u << 20) + 256;

    /// Changes that belong together: written to the file in one transaction, all or nothing.
    /// Applied in the order given; a later change to the same key wins.
    class Batch {
    public:
        Batch& setInt(std::string_view key, std::int32_t value);
        Batch& setString(std::string_view key, std::string_view value);
        Batch& deleteKey(std::string_view key);
        bool empty() const { return changes_.empty(); }

    private:
        friend class PreferencesStore;
        struct Change {
            std::string key;
            std::optional<PrefValue> value;  // nullopt: delete the key
        };
        std::vector<Change> changes_;
    };

    /// While one lives, changes stay in memory (reads see them) and the outermost one's end
    /// writes them all in one transaction. Transactions nest; each must end before its store.
    class Transaction {
    public:
        explicit Transaction(PreferencesStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PreferencesStore& store_;
    };

    /// Opens or creates the SQLite file at `path` (e.g. <data dir>/prefs.db) and loads it. Never
    /// fails: when it cannot open the file for writing it logs one line and keeps values in
    /// memory only, starting from those it could read.
    PreferencesStore(std::string path, Log& log);
    /// A store that never touches a file (tests, or no data directory).
    static std::unique_ptr<PreferencesStore> inMemory(Log& log);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    /// True when the key holds a value of either type.
    bool hasKey(std::string_view key) const;
    /// `fallback` when the key is missing or holds a string.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    /// `fallback` when the key is missing or holds an int.
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    /// Sets the key, replacing a value of either type; written to the file before returning.
    /// A credential key, or an entry over kMaxEntryBytes, is refused with one log line that
    /// names the key, never the value.
    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);
    /// Removing a missing key does nothing.
    void deleteKey(std::string_view key);
    void deleteAll();
    /// Applies every change of `batch`, or none of them when one would be refused by a set.
    /// False when the batch was refused (or could not be applied) and nothing of it is stored;
    /// true when it was taken, even while the file is failing and it waits in memory to be
    /// written with the next change.
    bool write(const Batch& batch);

    /// Every key and value, sorted by key (for the debugging command that prints the store).
    std::map<std::string, PrefValue> all() const;

    /// True when the values live in the file and the file holds every one of them (or will,
    /// when the open Transaction ends); false while running on memory or while writes are
    /// failing.
    bool persistent() const;
    /// The file given at construction; empty for inMemory().
    const std::string& path() const { return path_; }
    /// True when the changes are meant for a file but are not reaching it: the file could not be
    /// opened for writing (read-only, unreadable) or the last write failed (a full disk). False
    /// for inMemory(), which never writes one, and once a write succeeds again.
    bool savingFails() const { return !path_.empty() && !persistent(); }

    /// Asks for a passive checkpoint: what the write-ahead log holds is copied into the file
    /// itself, without waiting for anyone, so that the file alone holds every committed value.
    /// Runs on a thread of its own after the open Transaction (if any) has been written; requests
    /// made while one waits are one checkpoint. Nothing while running on memory. A failure is
    /// logged (one line per streak) at the next request or waitForCheckpoints().
    void checkpoint();
    /// Returns once every checkpoint asked for so far has run (tests; a store about to close).
    void waitForCheckpoints();

    /// For tests only: caps the file at `pages` pages (SQLite's max_page_count, 4 KiB each, for
    /// this connection), so that a full disk can be simulated. Fails when running on memory.
    Status limitPagesForTests(std::uint32_t pages);

private:
    struct Database;      // the SQLite connection and its prepared statements
    struct Checkpointer;  // the checkpoint's thread and its own connection
    using Values = std::map<std::string, PrefValue, std::less<>>;

    explicit PreferencesStore(Log& log);
    void open(bool afterMovingAside);
    /// Loads the values of the file opened read-only and runs on memory, with one log line
    /// giving `why` writing failed. False when the file cannot be read that way either.
    bool readReadOnly(const std::string& why);
    static int readValues(const Database& db, Values& into);
    void runOnMemory(const std::string& why);
    bool moveCorruptAside(const std::string& why);
    /// Applies one change to memory and marks the key as not yet in the file.
    void apply(std::string_view key, const std::optional<PrefValue>& value);
    /// Writes every key the file lacks in one transaction and tracks the failure streak.
    void flush();
    Status writePending();
    /// Logs and returns true when `key` with a value of `valueBytes` may not be stored.
    bool refused(std::string_view key, std::size_t valueBytes, std::string_view what);
    /// Hands a checkpoint to the worker now (no Transaction is open).
    void postCheckpoint();
    /// Logs the last checkpoint's failure, once per streak.
    void reportCheckpoint();

    std::string path_;
    Log& log_;
    Values values_;
    std::unique_ptr<Database> db_;                // null while running on memory
    std::set<std::string, std::less<>> pending_;  // keys whose value the file lacks
    bool pendingWipe_ = false;                    // a deleteAll() the file lacks
    bool writeFailing_ = false;                   // the last write failed and was logged
    int transactions_ = 0;                        // open Transactions: writing waits for them
    bool checkpointWanted_ = false;               // asked for while a Transaction was open
    bool checkpointFailing_ = false;              // the last checkpoint failed and was logged
    // Declared last: it goes first, closing its connection before the main one closes.
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace lettrail
