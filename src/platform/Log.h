#pragma once
// Log: the debug log. Keeps the system's own lines exactly as written, in memory for tests and
// the simulator, optionally mirrored to stderr or a file. Nothing in the game reads it back.
//
// Secrets (the password, the account tokens, the report code) are registered with addSecret();
// every occurrence of one is replaced by "***" before a line is kept or mirrored, so a secret
// can never reach a screen, a test report or a file through the log.
//
// Threads: any thread may write (the remote configuration's worker does) and read; every
// reader gets a copy taken under the lock.

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeptLines.h"

namespace lettrail {

class Log {
public:
    /// How many lines stay in memory; older ones are dropped (a long session must not grow).
    /// Every sound logs a line, so at 20000 the kept lines were a megabyte or two of a long
    /// session's memory; 4096 still reach back over several levels.
    static constexpr std::size_t kMaxKeptLines = 4096;
    /// The bytes they may take: far more than 4096 lines of the game's take, so the count is
    /// what bounds them unless lines are unusually long.
    static constexpr std::size_t kMaxKeptBytes = 512 * 1024;

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Writes one line. The line is kept as given apart from secret redaction. Any thread.
    void write(std::string_view line);

    /// From now on, `secret` never appears in a line. Empty strings are ignored.
    void addSecret(std::string secret);
    void removeSecret(const std::string& secret);

    /// A copy of every kept line, oldest first (for tests).
    std::vector<std::string> lines() const;
    /// How many lines are kept, and the bytes of their text.
    std::size_t keptLineCount() const;
    std::size_t keptBytes() const;

    /// The lines written since the last call (the simulator's `log` command).
    std::vector<std::string> takeNew();

    /// True when some kept line equals `line` exactly (for tests).
    bool contains(std::string_view line) const;

    void mirrorToStderr(bool on);
    /// Appends every later line to `path`; false (and one line in memory) when it cannot be opened.
    bool mirrorToFile(const std::string& path);

private:
    std::string redactLocked(std::string_view line) const;
    void keepLocked(std::string_view line);

    mutable std::mutex mutex_;
    KeptLines lines_{kMaxKeptLines, kMaxKeptBytes};
    std::size_t unread_ = 0;  // lines at the back of lines_ not yet returned by takeNew()
    std::vector<std::string> secrets_;
    bool mirrorStderr_ = false;
    std::FILE* file_ = nullptr;
};

}  // namespace lettrail
