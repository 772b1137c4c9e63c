#pragma once
// ServerApp: the routes of lettrail-server on a cpp-httplib server.
//
//   GET /basic/orv/start/get   the basics: the server's local time ("dd.MM.yyyy HH:mm"), the
//                              version of every language's level file, the tuning values
//   GET /lttr/<file>           the level files dataTRNEW.json … and the test files dataTR2.json …
//   GET /corrupted.jsp?sec=CODE&id=LEVEL   a faulty-level report (code checked, rate-limited)
//   POST /orvuser/player/newplayer|login|updatedata   the player accounts (see AccountApi)
//   GET /config                the config file's "remoteConfig" object, {} without one
//
// Each request reads the config file and opens the store afresh: nothing is kept in memory
// between requests, so several servers can run behind a load balancer. One log line per request,
// without the query string (the report code travels in it).

#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace lettrail::server {

struct ServerPaths {
    std::string files;     ///< folder of the served level files
    std::string store;     ///< the SQLite file of the reports
    std::string database;  ///< the accounts: a SQLite file or a postgresql:// URI
    std::string config;    ///< the config file; may be absent (defaults)
};

class ServerApp {
public:
    /// Installs the routes and the request log on `server`; `log` receives every line.
    static void install(httplib::Server& server, ServerPaths paths,
                        std::function<void(const std::string&)> log);
};

}  // namespace lettrail::server
