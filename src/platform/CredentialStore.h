#pragma once
// CredentialStore: the player's password and account tokens, kept apart from the preferences so
// that they live in one small file only the player can read, and never reach the log.
//
// On this desktop the store is a JSON object in one file (mode 0600). Every change rewrites the
// whole file atomically: a new file is written next to it, synced, renamed over the old one, and
// the directory is synced, so after a crash or power cut the file holds either the old or the new
// credentials, never a mix or a torn file.
//
// Every value loaded or set is registered with Log::addSecret() and stays registered after it is
// replaced or erased: a value that was once a secret may still sit in someone's memory or a
// server reply, so it must stay hidden from the log for the whole session.
//
// One process at a time owns the file; the store reads it only when constructed. Not thread-safe.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/Result.h"

namespace lettrail {

class CredentialStore {
public:
    /// The only keys the store accepts; the preferences store refuses exactly these.
    static constexpr std::array<std::string_view, 3> kKeys = {"password", "accessToken",
                                                              "refreshToken"};

    /// True for one of kKeys.
    static constexpr bool isCredentialKey(std::string_view key) {
        for (std::string_view k : kKeys) {
            if (k == key) return true;
        }
        return false;
    }

    /// Reads `path` (e.g. <data dir>/credentials.json) if it exists; the file is created by the
    /// first change. Never fails: a file with a mode other than 0600 is tightened; a file that is
    /// not a JSON object of strings is renamed to a ".corrupt-*" name and the store starts empty;
    /// an unreadable file, or a corrupt one that cannot be moved, leaves the store in memory.
    /// Each of these logs one line.
    CredentialStore(std::string path, Log& log);
    /// A store that never touches a file (tests, or no data directory). Values are still
    /// registered as secrets.
    static std::unique_ptr<CredentialStore> inMemory(Log& log);
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    /// False for unknown keys.
    bool has(std::string_view key) const;
    /// `fallback` when the key is unset or unknown.
    std::string get(std::string_view key, std::string_view fallback = "") const;

    /// Stores `value` and writes the file before returning. Unknown keys, and values that are
    /// not valid UTF-8 (JSON cannot hold them), are refused with one log line naming the key.
    /// When the file cannot be written the value is kept in memory; one line per failure streak.
    void set(std::string_view key, std::string_view value);
    /// Removes one key (written like set). Unknown keys are refused with one log line.
    void erase(std::string_view key);
    /// Removes every credential (signing out); the file is rewritten as an empty object.
    void clear();

    /// False while the file does not hold what the store holds: it could not be read at start,
    /// the last write failed, or the store was told to stay off the file.
    bool persistent() const { return fileInSync_ && !memoryOnly_; }
    const std::string& path() const { return path_; }

private:
    explicit CredentialStore(Log& log);
    void load();
    void moveCorruptAside(const std::string& why);
    /// Writes every value to the file and tracks the failure streak.
    void save();
    /// The atomic replace itself; the error text for the log when it fails.
    Status writeFile(const std::string& text);

    std::string path_;
    Log& log_;
    std::map<std::string, std::string, std::less<>> values_;
    bool memoryOnly_ = false;  // never touch the file again this session
    bool fileInSync_ = true;   // the file holds values_; false also marks a failure streak
};

}  // namespace lettrail
