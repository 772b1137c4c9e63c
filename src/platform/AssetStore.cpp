/*
 * Looks up asset files by relative name in two folders and reads them whole into memory. Each
 * public lookup or read first passes the name through the same textual check, then tries the
 * override folder before the packaged one. The size-limited read checks the size on disk,
 * delegates to the plain read, and checks the length again.
 */
#include "platform/AssetStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace lettrail {

namespace {

bool isRegularFile(const std::string& path) {
    // A directory or other special file does not count, so an override folder holding a directory
    // of that name does not hide the packaged file.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

AssetStore::AssetStore(std::string packagedDir, std::string overrideDir)
    : packagedDir_(std::move(packagedDir)), overrideDir_(std::move(overrideDir)) {}

std::string AssetStore::defaultPackagedDir() {
#ifdef LETTRAIL_ASSET_DIR
    return LETTRAIL_ASSET_DIR;
#else
    return "assets";
#endif
}

bool AssetStore::isSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos) return false;
    if (relative.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "scenes/" the second pass
    // starts at 7, the length, finds an empty part and refuses the name.
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        std::string_view part = relative.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> AssetStore::locate(std::string_view relative) const {
    if (!isSafeRelativePath(relative)) return std::nullopt;
    for (const std::string* dir : {&overrideDir_, &packagedDir_}) {
        // An empty folder means none; joining it would give "/scenes/Main.json", a path from the
        // file system's root.
        if (dir->empty()) continue;
        std::string full = *dir + "/" + std::string(relative);
        if (isRegularFile(full)) return full;
    }
    return std::nullopt;
}

Result<std::string> AssetStore::read(std::string_view relative, std::size_t maxBytes) const {
    // A refused or missing name skips this block and gets its error from the plain read below.
    if (auto path = isSafeRelativePath(relative) ? locate(relative) : std::nullopt) {
        struct stat st {};
        if (::stat(path->c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) > maxBytes) {
            return Result<std::string>::failure(
                std::string(relative) + ": " + std::to_string(st.st_size) +
                " bytes, more than the " + std::to_string(maxBytes) + " this file may have");
        }
    }
    // The size is checked again on the bytes read: the file may have grown since.
    Result<std::string> bytes = read(relative);
    if (bytes && bytes.value().size() > maxBytes) {
        return Result<std::string>::failure(
            std::string(relative) + ": " + std::to_string(bytes.value().size()) +
            " bytes, more than the " + std::to_string(maxBytes) + " this file may have");
    }
    return bytes;
}

Result<std::string> AssetStore::read(std::string_view relative) const {
    if (!isSafeRelativePath(relative)) {
        return Result<std::string>::failure("asset name not allowed: " + std::string(relative));
    }
    auto path = locate(relative);
    if (!path) return Result<std::string>::failure("asset not found: " + std::string(relative));
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return Result<std::string>::failure("cannot read " + *path + ": " + std::strerror(errno));
    }
    std::ostringstream bytes;
    // An empty file inserts nothing, which sets the fail bit on `bytes` and not on `in`, so it
    // reads as an empty string, not an error.
    bytes << in.rdbuf();
    if (in.bad()) return Result<std::string>::failure("cannot read " + *path);
    return bytes.str();
}

}  // namespace lettrail
