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
    // Dropping the top bit keeps the int non-negative; no bytes at all give 18652613. Zero becomes
    // 1 because version() returns 0 for an unreadable file.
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
    }
    // One read at a time: when a file changes, every request that sees it at once would read
    // it too, each a megabyte, and each then waits on the others' memory.
    std::lock_guard<std::mutex> reading(readMutex_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = known_.find(name);
        if (it != known_.end() && it->second.size == size && it->second.modified == modified)
            return it->second.file;
        ++reads_;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    auto bytes = std::make_shared<std::string>(size, '\0');
    in.read(bytes->data(), static_cast<std::streamsize>(size));
    // Kept only when the file held the size seen and no more: a file being written when it was
    // looked at is read again next time rather than held at a half-written version.
    const bool whole = static_cast<std::uintmax_t>(in.gcount()) == size &&
                       in.peek() == std::char_traits<char>::eof();
    if (!whole) {
        bytes->resize(static_cast<std::size_t>(in.gcount()));
        return {bytes, versionOf(*bytes)};
    }
    const File f{bytes, versionOf(*bytes)};
    std::lock_guard<std::mutex> lock(mutex_);
    known_[std::string(name)] = Known{size, modified, f};
    return f;
}

std::uint64_t LevelFiles::reads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
}

}  // namespace lettrail::server
