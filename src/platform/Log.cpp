/*
 * Sends every line down one path under mutex_: write() redacts it, mirrors the redacted copy, then
 * keeps it in lines_. Readers copy out under the same lock, and takeNew() treats unread_ as a
 * count back from the newest line. The helpers ending in Locked take no lock and rely on the
 * caller holding it.
 */
#include "platform/Log.h"

#include <algorithm>

namespace lettrail {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

std::string Log::redactLocked(std::string_view line) const {
    std::string out(line);
    for (const std::string& secret : secrets_) {
        std::size_t at = 0;
        while ((at = out.find(secret, at)) != std::string::npos) {
            out.replace(at, secret.size(), "***");
            // Steps over the three stars just written; otherwise a secret such as "*" would be
            // found in its own replacement without end.
            at += 3;
        }
    }
    return out;
}

void Log::keepLocked(std::string_view line) {
    lines_.push(line);
    // Lines can be dropped before takeNew() reads them: of 5000 short unread lines only 4096
    // remain. Without the cap its starting index would wrap below zero.
    unread_ = std::min(unread_ + 1, lines_.size());
}

void Log::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    std::string kept = redactLocked(line);
    if (mirrorStderr_) std::fprintf(stderr, "%s\n", kept.c_str());
    if (file_) {
        std::fprintf(file_, "%s\n", kept.c_str());
        std::fflush(file_);
    }
    keepLocked(kept);
}

void Log::addSecret(std::string secret) {
    if (secret.empty()) return;
    std::lock_guard lock(mutex_);
    if (std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
    secrets_.push_back(std::move(secret));
    // A longer secret that contains a shorter one must be replaced first.
    std::sort(secrets_.begin(), secrets_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void Log::removeSecret(const std::string& secret) {
    std::lock_guard lock(mutex_);
    // Erasing keeps the longest-first order that redactLocked() relies on.
    secrets_.erase(std::remove(secrets_.begin(), secrets_.end(), secret), secrets_.end());
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        out.emplace_back(lines_[i]);
    return out;
}

std::size_t Log::keptLineCount() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

std::size_t Log::keptBytes() const {
    std::lock_guard lock(mutex_);
    return lines_.bytes();
}

std::vector<std::string> Log::takeNew() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(unread_);
    for (std::size_t i = lines_.size() - unread_; i < lines_.size(); ++i)
        out.emplace_back(lines_[i]);
    unread_ = 0;
    return out;
}

bool Log::contains(std::string_view line) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i] == line) return true;
    }
    return false;
}

void Log::mirrorToStderr(bool on) {
    std::lock_guard lock(mutex_);
    mirrorStderr_ = on;
}

bool Log::mirrorToFile(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (file_) std::fclose(file_);
        file_ = std::fopen(path.c_str(), "a");
        if (file_) return true;
    }
    // write() locks mutex_ itself, so the block above must release it first or this call would
    // deadlock. By now the earlier file is closed and file_ is null, so only the file mirror is
    // off.
    write("Log: cannot open " + path + " for writing");
    return false;
}

}  // namespace lettrail
