#include "LevelFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace lettrail::server {

LevelFiles::LevelFiles(std::string dir) : dir_(std::move(dir)) {}

bool LevelFiles::served(std::string_view name) {
    for (const char* lang : {"TR", "EN", "ES", "DE"}) {
        for (const char* kind : {"NEW", "2"}) {
            if (name == std::string("data") + lang + kind + ".json") return true;
        }
    }
    return false;
}

int LevelFiles::versionOf(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    const int v = static_cast<int>(h & 0x7fffffffu);
    return v == 0 ? 1 : v;
}

int LevelFiles::version(std::string_view name) {
    const std::string path = dir_ + "/" + std::string(name);
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::file_size(path, failed);
    if (failed) return 0;
    const auto stamp = std::filesystem::last_write_time(path, failed);
    if (failed) return 0;
    const std::int64_t modified =
        std::chrono::duration_cast<std::chrono::nanoseconds>(stamp.time_since_epoch()).count();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = known_.find(name);
        if (it != known_.end() && it->second.size == size && it->second.modified == modified)
            return it->second.version;
        ++reads_;
    }
    // Read outside the lock: one slow disk must not hold every other language's answer.
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return 0;
    const int v = versionOf(bytes);
    // Kept only when the bytes read are the size seen: a file being written when it was looked at
    // is read again next time rather than held at a half-written version.
    if (bytes.size() == size) {
        std::lock_guard<std::mutex> lock(mutex_);
        known_[std::string(name)] = Known{size, modified, v};
    }
    return v;
}

std::uint64_t LevelFiles::reads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
}

}  // namespace lettrail::server
