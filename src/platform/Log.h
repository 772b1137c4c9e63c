#pragma once
// Log: the debug log. Keeps the system's own lines exactly as written, in memory for tests and
// the simulator, optionally mirrored to stderr or a file. Nothing in the game reads it back.
//
// Secrets (the password, the account tokens, the report code) are registered with addSecret();
// every occurrence of one is replaced by "***" before a line is kept or mirrored, so a secret
// can never reach a screen, a test report or a file through the log.

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace lettrail {

class Log {
public:
    /// How many lines stay in memory; older ones are dropped (a long session must not grow).
    /// Every sound logs a line, so at 20000 the kept lines were a megabyte or two of a long
    /// session's memory; 4096 still reach back over several levels.
    static constexpr std::size_t kMaxKeptLines = 4096;

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Writes one line. The line is kept as given apart from secret redaction.
    void write(std::string_view line);

    /// From now on, `secret` never appears in a line. Empty strings are ignored.
    void addSecret(std::string secret);
    void removeSecret(const std::string& secret);

    /// Every kept line, oldest first.
    const std::deque<std::string>& lines() const { return lines_; }

    /// The lines written since the last call (the simulator's `log` command).
    std::vector<std::string> takeNew();

    /// True when some kept line equals `line` exactly (for tests).
    bool contains(std::string_view line) const;

    void mirrorToStderr(bool on) { mirrorStderr_ = on; }
    /// Appends every later line to `path`; false (and one line in memory) when it cannot be opened.
    bool mirrorToFile(const std::string& path);

private:
    std::string redact(std::string_view line) const;

    std::deque<std::string> lines_;
    std::size_t unread_ = 0;  // lines at the back of lines_ not yet returned by takeNew()
    std::vector<std::string> secrets_;
    bool mirrorStderr_ = false;
    std::FILE* file_ = nullptr;
};

}  // namespace lettrail
