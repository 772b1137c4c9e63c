#pragma once
// LogFile: the played game's log kept on disk, in the state folder ($XDG_STATE_HOME/lettrail,
// else ~/.local/state/lettrail), so a player can send it after something went wrong.
//
// Each line gets an ISO-8601 UTC time in front. Bounded: when lettrail.log reaches kMaxBytes it
// becomes lettrail.log.1 (replacing the one before) and a new file starts, so the two never
// take more than twice kMaxBytes (and a line). Written on the main thread once a frame from
// Log::takeNew(), so the engine's other threads never touch the file.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace lettrail {

class LogFile {
public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    /// Opens `dir`/lettrail.log for appending (the folder made 0700, the file 0600), rotating
    /// first when it is already full. The error names the file and the reason.
    static Result<std::unique_ptr<LogFile>> open(const std::string& dir,
                                                 std::uintmax_t maxBytes = kMaxBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Appends the lines, time-stamped now, rotating when the file is full.
    void append(const std::vector<std::string>& lines);
    const std::string& path() const { return path_; }

private:
    LogFile() = default;
    bool reopen();

    std::string path_;
    std::uintmax_t maxBytes_ = kMaxBytes;
    std::uintmax_t size_ = 0;
    std::FILE* file_ = nullptr;
};

}  // namespace lettrail
