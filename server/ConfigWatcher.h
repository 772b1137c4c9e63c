#pragma once
// ConfigWatcher: the configuration in force, read again when its file changes (a thread looks at
// the file's inode, size and modification time a few times a second) or when reload() is called
// (SIGHUP), never per request. A new file that fails to load is logged once, with its fault, and
// the last good configuration stays in force until a good one replaces it. Without a file (an
// empty path) the defaults stay in force and nothing is watched.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ServerConfig.h"

namespace lettrail::server {

class ConfigWatcher {
public:
    using Log = std::function<void(const std::string&)>;

    /// Watches `path`, with `first` (the file as checked at the start) in force. `info` gets a
    /// line for each configuration taken into force, `error` one for each file refused.
    ConfigWatcher(std::string path, ServerConfig first, Log info, Log error,
                  std::chrono::milliseconds interval = std::chrono::milliseconds(200));
    ~ConfigWatcher();
    ConfigWatcher(const ConfigWatcher&) = delete;
    ConfigWatcher& operator=(const ConfigWatcher&) = delete;

    /// The configuration in force; a request keeps the one it started with.
    std::shared_ptr<const ServerConfig> current() const;
    /// Reads the file again whether or not it changed, and logs the outcome.
    void reload();

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const std::string& path);
    void read(const Stamp& stamp);
    void watch();

    const std::string path_;
    const Log info_, error_;
    const std::chrono::milliseconds interval_;
    mutable std::mutex mutex_;  // guards current_, stamp_ and stopping_
    std::shared_ptr<const ServerConfig> current_;
    Stamp stamp_;
    std::mutex readMutex_;  // one read at a time: the watcher's and a SIGHUP's
    bool stopping_ = false;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace lettrail::server
