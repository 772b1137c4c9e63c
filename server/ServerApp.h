#pragma once
// ServerApp: the routes of lettrail-server, answered on an HttpServer.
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
// The basics, the level files and /config are answered on the I/O thread from memory (the
// configuration in force, LevelFiles), so they never wait behind the database or a password
// hash. The routes that need either go to a WorkPool: when its queue is full, or when a request
// has waited past its deadline there, the answer is 503 with Retry-After and nothing is done.
// The store is opened afresh for each of them: nothing of the accounts or reports is kept in
// memory between requests, so several servers can run behind a load balancer. One access-log
// line per request, without the query string (the report code travels in it), with the client
// as clientOf() decides it; faults go to the error log.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "HttpServer.h"
#include "LevelFiles.h"

namespace lettrail::server {

class AccountApi;

class ConfigWatcher;
struct ServerConfig;
class WorkPool;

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

    /// The routes on `paths`, answering with the configuration `configs` has in force; its
    /// workers and queue are those of the configuration at this moment.
    ServerApp(ServerPaths paths, ServerLog log, std::shared_ptr<const ConfigWatcher> configs);
    ~ServerApp();
    ServerApp(const ServerApp&) = delete;
    ServerApp& operator=(const ServerApp&) = delete;

    /// Answers `request` through `reply` (HttpServer's handler).
    void handle(HttpRequest&& request, HttpServer::Reply reply);
    /// The access-log line of an answer (HttpServer's logger).
    void logged(const HttpRequest& request, int status) const;
    /// The client `request` stands for: its peer, or behind a trusted proxy the client the proxy
    /// names (ServerConfig::clientOf). The one place that decides it, for the report limit, the
    /// account calls and the log line alike.
    std::string clientOf(const HttpRequest& request) const;
    /// Stops the workers after their current jobs; the requests still queued are answered 503.
    void stopWork();

    /// The connection limits and I/O threads of `config`'s HTTP settings (a 0 made a number).
    static HttpLimits limitsOf(const ServerConfig& config);

    /// `text` fit for one log line: control characters (C0, DEL, C1), a backslash and bytes that
    /// are no UTF-8 shown as \xNN (a backslash as \\), so that what a client sends can neither
    /// start a line of its own nor reach a terminal as an escape sequence. Letters stay as they
    /// are.
    static std::string logSafe(std::string_view text);

    /// `text` after its time in ISO 8601, UTC, to the millisecond: "2027-01-03T19:58:00.123Z ".
    static std::string stamped(std::chrono::system_clock::time_point at, const std::string& text);

private:
    struct Basics {
        std::shared_ptr<const ServerConfig> config;
        std::string time;
        int versions[4] = {};
        std::shared_ptr<const std::string> answer;
    };
    HttpResponse basics();
    HttpResponse level(const std::string& name);
    HttpResponse report(const HttpRequest& request);
    HttpResponse health();
    /// Runs `work` on the pool, or answers 503 (`busy`) when it cannot be queued or its
    /// deadline passes first.
    void queue(HttpRequest&& request, HttpServer::Reply reply,
               std::function<HttpResponse(const HttpRequest&)> work, HttpResponse busy);

    const ServerPaths paths_;
    ServerLog log_;
    const std::shared_ptr<const ConfigWatcher> configs_;
    LevelFiles levels_;
    // The accounts keep their pool of store connections and hashing places for the server's life.
    std::unique_ptr<AccountApi> accounts_;
    const std::chrono::milliseconds queueDeadline_;
    std::unique_ptr<WorkPool> pool_;
    std::mutex basicsMutex_;
    Basics basics_;
};

}  // namespace lettrail::server
