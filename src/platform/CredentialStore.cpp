/*
 * Holds the credentials in a map and mirrors that map to one JSON file. Construction runs load()
 * once; after that has() and get() answer from the map alone, while set(), erase() and clear()
 * change the map first and then call save(), which turns the whole map into text for writeFile().
 * Two flags steer this: memoryOnly_ stops writing for the rest of the store's life, while
 * fileInSync_ going false records a failure and lets a later change try the file again.
 */
#include "platform/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/DataDirectory.h"

namespace lettrail {

namespace {

// Three short strings; anything bigger is not a file this store wrote.
constexpr off_t kMaxFileBytes = 64 * 1024;

std::string errnoText() {
    return std::strerror(errno);
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

std::string directoryOf(const std::string& path) {
    // "/a/b.json" gives "/a", "/b.json" gives "/" and a bare "b.json" gives ".", so the result can
    // be opened as a directory.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool validUtf8(std::string_view text) {
    // nlohmann::json checks the encoding of a string only when it serialises, so the text is
    // dumped once here and the exception caught; otherwise save() would throw after the map had
    // changed.
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // write() may take only part of the text, so each round goes on from done; a signal before any
    // byte was written just repeats the call.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;  // a write that makes no progress would loop forever
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CredentialStore::CredentialStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {
    try {
        load();
    } catch (const std::exception& e) {
        // A load that threw must not leave a partial state or lead to a write over a file whose
        // content is unknown.
        values_.clear();
        memoryOnly_ = true;
        log_.write("CredentialStore: cannot load " + path_ + " (" + e.what() +
                   "); keeping credentials in memory");
    }
}

CredentialStore::CredentialStore(Log& log) : log_(log), memoryOnly_(true) {}

std::unique_ptr<CredentialStore> CredentialStore::inMemory(Log& log) {
    // The constructor is private so that a path-less store is always asked for by name.
    return std::unique_ptr<CredentialStore>(new CredentialStore(log));
}

void CredentialStore::load() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // fileInSync_ stays true: a missing file and an empty map agree, so clear() on a fresh
        // store writes nothing.
        if (errno == ENOENT) return;  // the first change creates it
        fileInSync_ = false;
        log_.write("CredentialStore: cannot read " + path_ + " (" + errnoText() +
                   "); keeping credentials in memory");
        return;
    }
    struct stat st {};
    std::string text;
    bool readOk = ::fstat(fd, &st) == 0;
    if (readOk && !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Renaming over something we do not understand could destroy it.
        memoryOnly_ = true;
        log_.write("CredentialStore: " + path_ +
                   " is not a regular file; keeping credentials in memory");
        return;
    }
    if (readOk && (st.st_mode & 07777) != 0600) {
        if (::fchmod(fd, 0600) == 0) {
            log_.write("CredentialStore: " + path_ + " had mode " + octal(st.st_mode & 07777) +
                       "; tightened it to 0600");
        } else {
            log_.write("CredentialStore: " + path_ + " has mode " + octal(st.st_mode & 07777) +
                       " and cannot be tightened to 0600 (" + errnoText() + ")");
        }
    }
    // The size from fstat() spares reading a file already known to be too big; the check inside
    // the loop catches one that grows meanwhile, so text holds at most the limit plus one buffer.
    if (readOk && st.st_size <= kMaxFileBytes) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) readOk = false;
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() > static_cast<std::size_t>(kMaxFileBytes)) break;
        }
    }
    // Taken before close(), which may overwrite errno.
    const std::string readError = readOk ? "" : errnoText();
    ::close(fd);
    if (!readOk) {
        fileInSync_ = false;
        log_.write("CredentialStore: cannot read " + path_ + " (" + readError +
                   "); keeping credentials in memory");
        return;
    }
    if (st.st_size > kMaxFileBytes || text.size() > static_cast<std::size_t>(kMaxFileBytes)) {
        moveCorruptAside("larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB");
        return;
    }

    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return moveCorruptAside("not JSON");
    if (!doc.is_object()) return moveCorruptAside("not a JSON object");
    std::map<std::string, std::string, std::less<>> loaded;
    for (const auto& [key, value] : doc.items()) {
        // Skipped before the type check, so a number or object under a foreign key does not
        // condemn the file.
        if (!isCredentialKey(key)) continue;  // dropped by the next write
        if (!value.is_string()) return moveCorruptAside("the value of \"" + key + "\" is not text");
        loaded.emplace(key, value.get<std::string>());
    }
    for (const auto& [key, value] : loaded)
        log_.addSecret(value);
    // Assigned only after every entry passed, so a bad value found halfway leaves the map empty
    // rather than half filled.
    values_ = std::move(loaded);
}

void CredentialStore::moveCorruptAside(const std::string& why) {
    const std::string aside = DataDirectory::corruptName(path_);
    // A successful rename leaves memoryOnly_ false and path_ free, so the next set() creates a
    // fresh file there.
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        memoryOnly_ = true;  // writing would replace, and so destroy, the damaged file
        log_.write("CredentialStore: " + path_ + " is corrupt (" + why +
                   ") and cannot be moved aside (" + errnoText() +
                   "); keeping credentials in memory");
        return;
    }
    log_.write("CredentialStore: " + path_ + " is corrupt (" + why + "); moved it to " + aside +
               " and started with no credentials");
}

bool CredentialStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string CredentialStore::get(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

void CredentialStore::set(std::string_view key, std::string_view value) {
    try {
        // Registered even when refused: whatever a caller hands this store is meant to be secret.
        log_.addSecret(std::string(value));
        if (!isCredentialKey(key)) {
            log_.write("CredentialStore: refused unknown key \"" + std::string(key) + "\"");
            return;
        }
        if (!validUtf8(value)) {
            log_.write("CredentialStore: refused the value for \"" + std::string(key) +
                       "\" (not valid UTF-8)");
            return;
        }
        const auto it = values_.find(key);
        // The same value again costs no disk write, unless the last write failed: then repeating
        // it is a way to retry.
        if (it != values_.end() && it->second == value && fileInSync_) return;
        // The map changes before the file, so get() returns the new value even when save() fails.
        values_.insert_or_assign(std::string(key), std::string(value));
        save();
    } catch (const std::exception& e) {
        log_.write(std::string("CredentialStore: cannot store a value (") + e.what() + ")");
    }
}

void CredentialStore::erase(std::string_view key) {
    try {
        if (!isCredentialKey(key)) {
            log_.write("CredentialStore: refused unknown key \"" + std::string(key) + "\"");
            return;
        }
        const auto it = values_.find(key);
        if (it == values_.end()) return;
        values_.erase(it);
        save();
    } catch (const std::exception& e) {
        log_.write(std::string("CredentialStore: cannot erase a value (") + e.what() + ")");
    }
}

void CredentialStore::clear() {
    try {
        // An empty map is not enough to skip the write: after a failed read the file may still
        // hold old credentials, and this rewrites it as {}.
        if (values_.empty() && fileInSync_) return;
        values_.clear();
        save();
    } catch (const std::exception& e) {
        log_.write(std::string("CredentialStore: cannot clear (") + e.what() + ")");
    }
}

void CredentialStore::save() {
    if (memoryOnly_) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        doc[key] = value;
    const Status written = writeFile(doc.dump(2) + "\n");
    if (!written.ok()) {
        // Only the first failure of a streak is worth a line; the next change tries again.
        if (fileInSync_) log_.write(written.error().message + "; keeping credentials in memory");
        fileInSync_ = false;
        return;
    }
    if (!fileInSync_) log_.write("CredentialStore: " + path_ + " is written again");
    fileInSync_ = true;
}

Status CredentialStore::writeFile(const std::string& text) {
    // The process id keeps two instances from sharing a temporary file; a file with our name
    // can only be left by an earlier, crashed process that had the same id.
    const std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
    // O_EXCL refuses a name that already exists, symbolic links included, so the text goes into a
    // file made by this call and closed to other users from the start.
    int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        ::unlink(temp.c_str());
        fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        return Status::failure("CredentialStore: cannot write " + path_ + " (creating " + temp +
                               ": " + errnoText() + ")");
    }
    // Reads errno before close() and unlink() can change it, and removes the temporary file so
    // that a failed write leaves the old credentials as they were.
    auto fail = [&](const char* step) {
        const std::string why = errnoText();
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Status::failure("CredentialStore: cannot write " + path_ + " (" + step + ": " + why +
                               ")");
    };
    // The umask may have taken bits from 0600; the mode must be exact.
    if (::fchmod(fd, 0600) != 0) return fail("chmod");
    if (!writeAll(fd, text)) return fail("write");
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on an empty or partial file.
    if (::fsync(fd) != 0) return fail("fsync");
    const int closed = ::close(fd);
    // On Linux close() gives up the descriptor even when it reports an error, so fail() must not
    // close it again: the number may already belong to another file.
    fd = -1;
    if (closed != 0) return fail("close");
    if (::rename(temp.c_str(), path_.c_str()) != 0) return fail("rename");

    // Without this the rename itself may be lost in a power cut.
    const std::string dir = directoryOf(path_);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new file is already in place. A failure only reports that the rename may
    // not last, and save() then clears fileInSync_ so that the next set() writes again.
    if (dirFd < 0) {
        return Status::failure("CredentialStore: cannot sync " + dir + " (" + errnoText() + ")");
    }
    const bool synced = ::fsync(dirFd) == 0;
    const std::string why = synced ? "" : errnoText();
    ::close(dirFd);
    if (!synced) return Status::failure("CredentialStore: cannot sync " + dir + " (" + why + ")");
    return success();
}

}  // namespace lettrail
