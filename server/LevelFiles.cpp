/*
 * Checks names against a fixed set of eight and hashes a file's whole content into its version,
 * reading it anew on each call.
 */
#include "LevelFiles.h"

#include <cstdint>
#include <fstream>

namespace lettrail::server {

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

int LevelFiles::version(const std::string& dir, std::string_view name) {
    std::ifstream in(dir + "/" + std::string(name), std::ios::binary);
    if (!in) return 0;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return 0;
    return versionOf(bytes);
}

}  // namespace lettrail::server
