#include "ConfigWatcher.h"

#include <sys/stat.h>

namespace lettrail::server {

ConfigWatcher::ConfigWatcher(std::string path, ServerConfig first, Log info, Log error,
                             std::chrono::milliseconds interval)
    : path_(std::move(path)),
      info_(std::move(info)),
      error_(std::move(error)),
      interval_(interval),
      current_(std::make_shared<const ServerConfig>(std::move(first))) {
    if (path_.empty()) return;
    // The file as it is now is the one checked at the start (or one written since, which the
    // first look then finds changed only if it differs from this stamp: read it once more).
    stamp_ = stampOf(path_);
    read(stamp_);
    thread_ = std::thread([this] { watch(); });
}

ConfigWatcher::~ConfigWatcher() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::shared_ptr<const ServerConfig> ConfigWatcher::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_;
}

void ConfigWatcher::reload() {
    if (path_.empty()) {
        info_("config: no --config file to read again; the defaults stay in force");
        return;
    }
    read(stampOf(path_));
}

ConfigWatcher::Stamp ConfigWatcher::stampOf(const std::string& path) {
    struct stat info {};
    Stamp s;
    if (::stat(path.c_str(), &info) != 0) return s;
    s.exists = true;
    s.device = info.st_dev;
    s.inode = info.st_ino;
    s.size = info.st_size;
    s.modifiedNs =
        static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
    return s;
}

void ConfigWatcher::read(const Stamp& stamp) {
    std::lock_guard<std::mutex> one(readMutex_);
    std::string error;
    std::optional<ServerConfig> loaded = ServerConfig::load(path_, error);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stamp_ = stamp;
        if (loaded) current_ = std::make_shared<const ServerConfig>(std::move(*loaded));
    }
    if (loaded) {
        info_("config: " + path_ + " in force");
    } else {
        error_("config: " + error + "; the last good configuration stays in force");
    }
}

void ConfigWatcher::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
        const Stamp last = stamp_;
        lock.unlock();
        // A file taken away or half written is seen again once it is whole: its stamp changes.
        const Stamp now = stampOf(path_);
        if (!(now == last)) read(now);
        lock.lock();
    }
}

}  // namespace lettrail::server
