#pragma once
// LevelFiles: the level files lettrail-server serves from its files folder under /lttr/, and
// their versions. A version is derived from the file's bytes (a 31-bit FNV-1a hash, never 0), so
// publishing a new file bumps it with nothing else to edit, and every server that serves the same
// bytes reports the same number. Any static web server or CDN may serve the files themselves.
//
// The basics route asks for every language's version on each call and the level route for the
// bytes; reading and hashing megabytes each time made them the costliest routes, so the bytes and
// their version are kept in memory with the file's size and modification time and read again only
// when either changes (a published file has both new): a request costs a stat, not a read.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace lettrail::server {

class LevelFiles {
public:
    /// The files of folder `dir`.
    explicit LevelFiles(std::string dir);

    /// "dataTRNEW.json" … "dataDENEW.json" and the test files "dataTR2.json" … "dataDE2.json";
    /// nothing else is served (no paths, no other names).
    static bool served(std::string_view name);
    struct File {
        std::shared_ptr<const std::string> bytes;  ///< null when missing or unreadable
        int version = 0;                           ///< 0 then
    };
    /// The file's bytes and version. Safe from any thread.
    File file(std::string_view name);
    /// The file's version; 0 when it is missing or unreadable. Safe from any thread.
    int version(std::string_view name);
    /// How often version() has read a file since construction (what the cache saves).
    std::uint64_t reads() const;
    /// The hash behind version(): 1..2^31-1 for any bytes.
    static int versionOf(std::string_view bytes);

private:
    struct Known {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;  ///< nanoseconds of the file clock
        File file;
    };
    std::string dir_;
    mutable std::mutex mutex_;  // guards known_ and reads_
    std::mutex readMutex_;      // one file read at a time
    std::map<std::string, Known, std::less<>> known_;
    std::uint64_t reads_ = 0;
};

}  // namespace lettrail::server
