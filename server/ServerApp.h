#pragma once
// ServerApp: the routes of lettrail-server on a cpp-httplib server.
//
//   GET /basic/orv/start/get   the basics: the server's local time ("dd.MM.yyyy HH:mm"), the
//                              version of every language's level file, the tuning values
//   GET /lttr/<file>           the level files dataTRNEW.json … and the test files dataTR2.json …
//   GET /corrupted.jsp?sec=CODE&id=LEVEL   a faulty-level report (code checked, rate-limited)
//   POST /orvuser/player/newplayer|login|updatedata   the player accounts (see AccountApi)
//   GET /config                the config file's "remoteConfig" object, {} without one
//   GET /health                200 {"status":"ok","accounts":"ok","reports":"ok"} when the
//                              database answers with both; 503 with "unreachable" otherwise
//
// Each request takes the configuration in force (ConfigWatcher, never the file itself) and
// opens the store afresh: nothing else is kept in memory between requests, so several servers
// can run behind a load balancer. One access-log line per
// request, without the query string (the report code travels in it); faults go to the error log.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace lettrail::server {

class ConfigWatcher;

struct ServerPaths {
    std::string files;     ///< folder of the served level files
    std::string store;     ///< --store: beside it the default SQLite database
    std::string database;  ///< the accounts and reports: a SQLite file or a postgresql:// URI
    std::string config;    ///< the config file; may be absent (defaults)
};

/// Where the server's lines go: one line a request, and the faults (a config made faulty while
/// running, a store that fails), apart so that an operator can watch the faults alone.
struct ServerLog {
    std::function<void(const std::string&)> access;
    std::function<void(const std::string&)> error;
};

class ServerApp {
public:
    /// The level files a files folder must hold before the server starts: one a language.
    static constexpr const char* kRequiredFiles[] = {"dataTRNEW.json", "dataENNEW.json",
                                                     "dataESNEW.json", "dataDENEW.json"};

    /// What must hold before the server listens: the config file loads (when one is named) and
    /// the files folder has every language's level file. The first fault, or success.
    static bool checkStart(const ServerPaths& paths, std::string& error);

    /// Installs the routes and the request log on `server`, the routes answering with the
    /// configuration `configs` has in force.
    static void install(httplib::Server& server, ServerPaths paths, ServerLog log,
                        std::shared_ptr<const ConfigWatcher> configs);

    /// `text` fit for one log line: control characters (C0, DEL, C1), a backslash and bytes that
    /// are no UTF-8 shown as \xNN (a backslash as \\), so that what a client sends can neither
    /// start a line of its own nor reach a terminal as an escape sequence. Letters stay as they
    /// are.
    static std::string logSafe(std::string_view text);

    /// `text` after its time in ISO 8601, UTC, to the millisecond: "2027-01-03T19:58:00.123Z ".
    static std::string stamped(std::chrono::system_clock::time_point at, const std::string& text);
};

}  // namespace lettrail::server
