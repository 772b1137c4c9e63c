/*
 * Tests by opening files for writing whether a folder can hold the player's data, and stops at the
 * first problem with a message about it. The folder comes first, then the preferences files inside
 * it.
 */
#include "frontend/window/DataFolderCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/DataDirectory.h"

namespace lettrail {

Status DataFolderCheck::check(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return Status::failure(dir + " is a file, not a folder");
    if (Status made = DataDirectory::create(dir); !made)
        return Status::failure(made.error().message);
    // Access bits say nothing for root or on a read-only disk: only a write tells.
    const std::string probe = dir + "/.lettrail-write-check";
    // Without O_EXCL, a probe left by an interrupted run is reused instead of failing the check.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Status::failure("cannot write in " + dir + ": " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    ::chmod(dir.c_str(), 0700);
    for (const char* name : {"/prefs.db", "/prefs.db-wal", "/prefs.db-shm"}) {
        const std::string path = dir + name;
        if (::stat(path.c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode)) return Status::failure(path + " is not a file");
        // Neither O_CREAT nor O_TRUNC is given: opening tests the permission and leaves the
        // contents alone.
        const int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (file < 0) return Status::failure("cannot write " + path + ": " + std::strerror(errno));
        ::fchmod(file, 0600);
        ::close(file);
    }
    return success();
}

}  // namespace lettrail
