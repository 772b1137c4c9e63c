/*
 * Rewrites a link for the desktop, starts the opener with it and remembers the child's process id
 * until the child has been collected. open() and the destructor both call reap(), so ids of
 * finished children leave the shared list first.
 */
#include "frontend/window/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace lettrail {

namespace {
constexpr const char* kStorePrefix = "market://details?id=";
constexpr const char* kStoreWebPage = "https://play.google.com/store/apps/details?id=";
}  // namespace

DesktopOpener::~DesktopOpener() {
    reap();
}

std::string DesktopOpener::desktopUrl(const std::string& url) {
    const std::string store = kStorePrefix;
    if (url.compare(0, store.size(), store) == 0) return kStoreWebPage + url.substr(store.size());
    return url;
}

void DesktopOpener::open(const std::string& url) {
    reap();
    const std::string link = desktopUrl(url);
    if (link.empty() || link.front() == '-') {
        log_.write("OpenURL: refused a link that is not one");
        return;
    }
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so strerror gets `failed` and not errno.
    int failed = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        log_.write(std::string("OpenURL: cannot start xdg-open: ") + std::strerror(failed));
        return;
    }
    running_.push_back(pid);
}

void DesktopOpener::reap() {
    std::vector<pid_t> still;
    for (pid_t pid : running_) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        // 0 means the child still runs. A collected id must leave the list, because the system may
        // give that number to another process.
        if (r == 0 || (r < 0 && errno == EINTR)) still.push_back(pid);
    }
    running_ = std::move(still);
}

}  // namespace lettrail
