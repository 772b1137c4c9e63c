#pragma once
// LevelFiles: the level files lettrail-server serves from its files folder under /lttr/, and
// their versions. A version is derived from the file's bytes (a 31-bit FNV-1a hash, never 0), so
// publishing a new file bumps it with nothing else to edit, and every server that serves the same
// bytes reports the same number. Any static web server or CDN may serve the files themselves.

#include <string>
#include <string_view>

namespace lettrail::server {

class LevelFiles {
public:
    /// "dataTRNEW.json" … "dataDENEW.json" and the test files "dataTR2.json" … "dataDE2.json";
    /// nothing else is served (no paths, no other names).
    static bool served(std::string_view name);
    /// The file's version; 0 when it is missing or unreadable.
    static int version(const std::string& dir, std::string_view name);
    /// The hash behind version(): 1..2^31-1 for any bytes.
    static int versionOf(std::string_view bytes);
};

}  // namespace lettrail::server
