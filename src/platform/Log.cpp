#include "platform/Log.h"

#include <algorithm>

namespace lettrail {

Log::~Log() {
    if (file_) std::fclose(file_);
}

std::string Log::redact(std::string_view line) const {
    std::string out(line);
    for (const std::string& secret : secrets_) {
        std::size_t at = 0;
        while ((at = out.find(secret, at)) != std::string::npos) {
            out.replace(at, secret.size(), "***");
            at += 3;
        }
    }
    return out;
}

void Log::write(std::string_view line) {
    std::string kept = redact(line);
    if (mirrorStderr_) std::fprintf(stderr, "%s\n", kept.c_str());
    if (file_) {
        std::fprintf(file_, "%s\n", kept.c_str());
        std::fflush(file_);
    }
    lines_.push_back(std::move(kept));
    unread_ = std::min(unread_ + 1, kMaxKeptLines);
    if (lines_.size() > kMaxKeptLines) lines_.pop_front();
}

void Log::addSecret(std::string secret) {
    if (secret.empty()) return;
    if (std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
    secrets_.push_back(std::move(secret));
    // A longer secret that contains a shorter one must be replaced first.
    std::sort(secrets_.begin(), secrets_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void Log::removeSecret(const std::string& secret) {
    secrets_.erase(std::remove(secrets_.begin(), secrets_.end(), secret), secrets_.end());
}

std::vector<std::string> Log::takeNew() {
    std::vector<std::string> out(lines_.end() - static_cast<std::ptrdiff_t>(unread_), lines_.end());
    unread_ = 0;
    return out;
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool Log::mirrorToFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) {
        write("Log: cannot open " + path + " for writing");
        return false;
    }
    return true;
}

}  // namespace lettrail
