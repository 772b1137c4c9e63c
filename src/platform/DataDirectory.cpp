/*
 * Chooses the data directory, creates it and names damaged files. The one-argument resolve() feeds
 * the environment to the other; create() makes the path one component at a time, and corruptName()
 * tries names until exists() finds none.
 */
#include "platform/DataDirectory.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace lettrail {

namespace {

bool nonEmpty(const char* s) {
    return s != nullptr && *s != '\0';
}

std::string joinPath(std::string base, const std::string& leaf) {
    // Trailing slashes go first, so "/home/a/" and "/home/a" give the same path; a lone "/" is
    // kept as the root.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base != "/") base += '/';
    return base + leaf;
}

bool exists(const std::string& path) {
    struct stat st {};
    // lstat() does not follow links, so a dangling link still counts as a taken name.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

Result<std::string> DataDirectory::resolve(const std::string& overrideDir) {
    return resolve(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

Result<std::string> DataDirectory::resolve(const std::string& overrideDir, const char* xdgDataHome,
                                           const char* home) {
    if (!overrideDir.empty()) return overrideDir;
    if (nonEmpty(xdgDataHome) && xdgDataHome[0] == '/') return joinPath(xdgDataHome, "lettrail");
    if (nonEmpty(home)) return joinPath(home, ".local/share/lettrail");
    return Result<std::string>::failure(
        "neither XDG_DATA_HOME nor HOME is set and no --data-dir was given");
}

Status DataDirectory::create(const std::string& dir) {
    if (dir.empty()) return Status::failure("cannot create an empty path");
    // Walk the components from the root so that each missing one is made with our mode, which
    // a plain "mkdir -p" would leave to the umask.
    std::size_t at = 0;
    while (at != std::string::npos) {
        // For "/a/b" this yields "/a" and then, with npos, the whole path, which ends the loop.
        // Searching from at + 1 passes over the leading slash.
        at = dir.find('/', at + 1);
        const std::string prefix = dir.substr(0, at);
        if (prefix.empty() || prefix.back() == '/') continue;  // "//" in the path
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            if (::chmod(prefix.c_str(), 0700) != 0) {
                return Status::failure("cannot set the mode of " + prefix + " (" +
                                       std::strerror(errno) + ")");
            }
            continue;
        }
        // Saved because stat() below may change errno.
        const int err = errno;
        struct stat st {};
        // stat() follows links, so a link to a directory is accepted as a component.
        if (err == EEXIST && ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        const char* why = err == EEXIST ? "it exists and is not a directory" : std::strerror(err);
        return Status::failure("cannot create " + prefix + " (" + why + ")");
    }
    return success();
}

std::string DataDirectory::corruptName(const std::string& path) {
    // Stays as it is when the time cannot be converted, so there is still a name to use.
    char stamp[32] = "unknown-time";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (::gmtime_r(&now, &utc) != nullptr)
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    for (int n = 2; exists(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace lettrail
