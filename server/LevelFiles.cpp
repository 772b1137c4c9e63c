#include "LevelFiles.h"

#include <sys/stat.h>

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
    return file(name).version;
}

LevelFiles::File LevelFiles::file(std::string_view name) {
    const std::string path = dir_ + "/" + std::string(name);
    // One stat a request: the whole cost of a file that has not changed.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    const std::int64_t modified =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = known_.find(name);
        if (it != known_.end() && it->second.size == size && it->second.modified == modified)
            return it->second.file;
        ++reads_;
    }
    // Read outside the lock: one slow disk must not hold every other language's answer.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    auto bytes = std::make_shared<std::string>((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    const File f{bytes, versionOf(*bytes)};
    // Kept only when the bytes read are the size seen: a file being written when it was looked at
    // is read again next time rather than held at a half-written version.
    if (bytes->size() == size) {
        std::lock_guard<std::mutex> lock(mutex_);
        known_[std::string(name)] = Known{size, modified, f};
    }
    return f;
}

std::uint64_t LevelFiles::reads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
}

}  // namespace lettrail::server
