/*
 * Finds the folder of packaged assets and reads files from it by relative name, letting an
 * override folder replace single files. At start-up the packaged folder is worked out from the
 * running executable's own path, and checkPackagedDir can turn a missing folder into a readable
 * message. Each later lookup checks the name first, then tries the override folder and then the
 * packaged one. The capped read adds a size limit around the plain read, which produces the bytes
 * and the error texts for refused, missing or unopenable files.
 */
#include "platform/AssetStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lettrail {

namespace {

// stat follows symbolic links, so a link to a regular file counts; a directory or a failed stat
// gives false.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

AssetStore::AssetStore(std::string packagedDir, std::string overrideDir)
    : packagedDir_(std::move(packagedDir)), overrideDir_(std::move(overrideDir)) {}

std::string AssetStore::defaultPackagedDir() {
#ifdef LETTRAIL_INSTALLED_ASSET_DIR
    const std::string installed = LETTRAIL_INSTALLED_ASSET_DIR;
#else
    const std::string installed = "../share/lettrail";
#endif
#if defined(LETTRAIL_ASSET_DIR) && defined(LETTRAIL_BUILD_DIR)
    const std::string build = LETTRAIL_BUILD_DIR, source = LETTRAIL_ASSET_DIR;
#else
    const std::string build, source;
#endif
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable /proc link there is no executable path to start from; "assets" is then
    // relative to the working directory.
    if (error) return source.empty() ? "assets" : source;
    return packagedDirFor(exe.string(), installed, build, source);
}

std::string AssetStore::packagedDirFor(const std::string& exe, const std::string& installedRelative,
                                       const std::string& buildDir,
                                       const std::string& sourceAssets) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::path(exe).parent_path();
    // Purely textual: /opt/g/bin/lettrail with "../share/lettrail" gives /opt/g/share/lettrail.
    const fs::path installed = (folder / installedRelative).lexically_normal();
    if (!installedRelative.empty() && fs::is_directory(installed, error)) return installed.string();
    // The source's folder only for the build's own executables: a copied or installed binary
    // that quietly read a checkout it happens to sit beside would hide a broken install.
    if (!buildDir.empty() && !sourceAssets.empty()) {
        fs::path build = fs::weakly_canonical(buildDir, error).lexically_normal();
        // A trailing slash leaves an empty last component that the executable's folder would not
        // have at that place, so the prefix test below would fail.
        if (build.filename().empty()) build = build.parent_path();
        // Compares whole components: /w/build covers /w/build/bin but not /w/build2. The error
        // check matters because a failed call returns an empty path, which is a prefix of every
        // folder.
        if (!error &&
            std::mismatch(build.begin(), build.end(), folder.begin(), folder.end()).first ==
                build.end()) {
            return sourceAssets;
        }
    }
    // The installed path is returned even though it is no directory, so that checkPackagedDir can
    // name it in its message.
    return installedRelative.empty() ? sourceAssets : installed.string();
}

Status AssetStore::checkPackagedDir(const std::string& packagedDir,
                                    const std::string& overrideDir) {
    std::error_code error;
    // A given override folder is enough to pass; whether it exists is not checked here.
    if (!overrideDir.empty() || std::filesystem::is_directory(packagedDir, error)) return success();
    return Status::failure("the game's assets are not in " + packagedDir +
                           " (install the game with cmake --install, or give --assets DIR)");
}

bool AssetStore::isSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos) return false;
    if (relative.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is refused: for "a/" start becomes 2, equal
    // to the size, and the empty last part returns false.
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
    // Decided per file: a name absent from the override folder, or a directory there, falls
    // through to the packaged one.
    for (const std::string* dir : {&overrideDir_, &packagedDir_}) {
        if (dir->empty()) continue;
        std::string full = *dir + "/" + std::string(relative);
        if (isRegularFile(full)) return full;
    }
    return std::nullopt;
}

Result<std::string> AssetStore::read(std::string_view relative, std::size_t maxBytes) const {
    if (auto path = isSafeRelativePath(relative) ? locate(relative) : std::nullopt) {
        struct stat st {};
        // Checked before reading so that an oversized file is not loaded into memory; exactly
        // maxBytes is still allowed.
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
    bytes << in.rdbuf();
    // An empty file sets the fail state only on the output stream, which is not tested, so it
    // reads as empty text.
    if (in.bad()) return Result<std::string>::failure("cannot read " + *path);
    return bytes.str();
}

}  // namespace lettrail
