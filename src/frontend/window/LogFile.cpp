/*
 * Appends time-stamped lines to a log on disk and starts a new file once a size limit is reached.
 * open() prepares the folder, moves a full log aside and gets its handle from reopen(), which
 * append() calls again when it rotates. Both rely on size_, a running byte count that spares
 * append() a file-system query per line.
 */
#include "frontend/window/LogFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/DataDirectory.h"

namespace lettrail {

namespace {

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms));
    return text;
}

}  // namespace

Result<std::unique_ptr<LogFile>> LogFile::open(const std::string& dir, std::uintmax_t maxBytes) {
    using R = Result<std::unique_ptr<LogFile>>;
    if (Status made = DataDirectory::create(dir); !made)
        return R::failure("cannot keep the log in " + dir + ": " + made.error().message);
    std::unique_ptr<LogFile> log(new LogFile());
    log->path_ = dir + "/lettrail.log";
    log->maxBytes_ = maxBytes;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(log->path_, error);
    // A log that does not exist yet sets error, so a first run skips the rename.
    if (!error && size >= maxBytes) std::filesystem::rename(log->path_, log->path_ + ".1", error);
    if (!log->reopen())
        return R::failure("cannot keep the log in " + log->path_ + ": " + std::strerror(errno));
    return log;
}

bool LogFile::reopen() {
    if (file_) std::fclose(file_);
    // fopen asks for 0666, which the mask 077 cuts to 0600; the old mask is put back because it
    // belongs to the whole process.
    const mode_t old = ::umask(077);
    file_ = std::fopen(path_.c_str(), "a");
    ::umask(old);
    if (!file_) return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    size_ = error ? 0 : size;
    return true;
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

void LogFile::append(const std::vector<std::string>& lines) {
    if (!file_ || lines.empty()) return;
    const std::string stamp = utcNow();
    for (const std::string& line : lines) {
        // Checked before the write: with a limit of 100, a 40-byte line still goes in at 99, and
        // the next one rotates at 139.
        if (size_ >= maxBytes_) {
            std::fclose(file_);
            // reopen() closes any handle still set, so without this the file would be closed
            // twice.
            file_ = nullptr;
            std::error_code error;
            std::filesystem::rename(path_, path_ + ".1", error);
            if (!reopen()) return;  // the log is a help, never a reason to stop the game
        }
        const std::string text = stamp + " " + line + "\n";
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) return;
        size_ += text.size();
    }
    std::fflush(file_);
}

}  // namespace lettrail
