// lettrail-server: the reference server of the basics, the level files, the faulty-level
// reports and the player accounts. See `lettrail-server --help` and the README.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AccountStore.h"
#include "ConfigWatcher.h"
#include "HttpServer.h"
#include "ReportStore.h"
#include "ServerApp.h"
#include "ServerConfig.h"
#include "platform/CommandLine.h"

namespace {

const char* kUsage =
    "Usage: lettrail-server --files DIR --store FILE [--database DB] [--config FILE] "
    "[--host ADDR] [--port N] [--port-file FILE]\n"
    "   or: lettrail-server --check --files DIR [--config FILE]\n"
    "\n"
    "Serves the Lettrail basics (GET /basic/orv/start/get), the level files in DIR under\n"
    "/lttr/ (dataTRNEW.json, dataENNEW.json, dataESNEW.json, dataDENEW.json and the test\n"
    "files dataTR2.json ...; a file's version is derived from its bytes, so replacing a file\n"
    "publishes it), the faulty-level reports (GET /corrupted.jsp?sec=CODE&id=LEVEL) and the\n"
    "player accounts (POST /orvuser/player/newplayer, login, updatedata), both with their\n"
    "rate limits in the database of --database; GET /config answers the config file's\n"
    "\"remoteConfig\" object.\n"
    "\n"
    "  --files DIR       the level files to serve\n"
    "  --store FILE      names the folder of the default --database; the reports an\n"
    "                    older server kept in FILE are moved into the database at start\n"
    "  --database DB     the accounts and reports: a SQLite file (default: accounts.db\n"
    "                    beside the --store FILE) or postgresql://USER@HOST/NAME for\n"
    "                    PostgreSQL, which several servers may share; its schema is migrated\n"
    "                    at start (a database newer than this server is refused).\n"
    "                    Its password belongs in a PGPASSFILE, not in the URI (ps shows it)\n"
    "  --config FILE     report code, rate limits, clock, tuning values, password cost,\n"
    "                    token lifetimes and the GET /config values (JSON; checked at the\n"
    "                    start, read again when it changes or on SIGHUP: a faulty new file\n"
    "                    is logged once and the last good one stays in force; see\n"
    "                    server/ServerConfig.h); without it the defaults apply\n"
    "  --host ADDR       address to listen on (default 127.0.0.1)\n"
    "  --port N          port to listen on; 0 (the default) takes a free one\n"
    "  --port-file FILE  write the port there once listening\n"
    "  --check           check the config file and the files folder as a start would,\n"
    "                    say so and exit (0 good, 1 faulty) without listening\n"
    "  --help            show this text\n"
    "  --version         show the name and version\n"
    "\n"
    "A faulty config file or a files folder without one of the four level files\n"
    "(dataTRNEW.json, dataENNEW.json, dataESNEW.json, dataDENEW.json) is refused before the\n"
    "server listens (exit status 1), naming the fault. GET /health answers 200 while the\n"
    "database answers, 503 otherwise. One line per request goes to standard output and every\n"
    "fault to standard error, each after its time (ISO 8601, UTC). SIGINT or SIGTERM stops it:\n"
    "no new connections, the requests in flight answered within http.stopMilliseconds\n"
    "(10 s), then it exits, with a line for each step;\n"
    "SIGHUP reads the config file again.\n";

// True for a postgresql:// URI with a password in it ("user:secret@host" or "password=").
bool carriesPassword(const std::string& database) {
    if (database.rfind("postgres", 0) != 0) return false;
    const std::size_t start = database.find("://");
    if (start == std::string::npos) return false;
    const std::string rest = database.substr(start + 3);
    const std::size_t at = rest.find('@'), slash = rest.find('/');
    const bool inUser = at != std::string::npos && (slash == std::string::npos || at < slash) &&
                        rest.substr(0, at).find(':') != std::string::npos;
    return inUser || database.find("password=") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lettrail::server;
    ServerPaths paths;
    std::string host = "127.0.0.1", portFile;
    int port = 0;
    auto keep = [](std::string& target) {
        return [&target](const std::string& value) {
            target = value;
            return std::string();
        };
    };
    bool checkOnly = false;
    lettrail::CommandLine line("lettrail-server", kUsage);
    line.flag("--check", [&checkOnly] { checkOnly = true; })
        .option("--files", keep(paths.files))
        .option("--store", keep(paths.store))
        .option("--database", keep(paths.database))
        .option("--config", keep(paths.config))
        .option("--host", keep(host))
        .option("--port-file", keep(portFile))
        .option("--port", [&port](const std::string& v) {
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (*end != '\0' || n < 0 || n > 65535)
                return "--port needs 0 to 65535, not \"" + v + "\"";
            port = static_cast<int>(n);
            return std::string();
        });
    if (auto status = line.handle({argv + 1, argv + argc}, std::cout, std::cerr)) return *status;
    if (checkOnly) {
        // What an operator runs on a changed config before the server reads it.
        std::string error;
        if (paths.files.empty()) {
            std::cerr << "lettrail-server: --check needs --files (see --help)\n";
            return 2;
        }
        if (!ServerApp::checkStart(paths, error)) {
            std::cerr << "lettrail-server: " << error << "\n";
            return 1;
        }
        std::cout << "lettrail-server: the config and the files folder are good\n";
        return 0;
    }
    if (paths.files.empty() || paths.store.empty()) {
        std::cerr << "lettrail-server: --files and --store are needed (see --help)\n";
        return 2;
    }
    {
        // Refused before anything is opened: a server that listened on a faulty config would
        // answer every request 500, or serve versions of 0 that make every player's basics fail.
        std::string error;
        if (!ServerApp::checkStart(paths, error)) {
            std::cerr << "lettrail-server: " << error << "\n";
            return 1;
        }
    }
    if (carriesPassword(paths.database)) {
        std::cerr << "lettrail-server: warning: the --database URI carries a password, which every "
                     "user of this machine can read (ps); keep it in a PGPASSFILE instead\n";
    }
    if (paths.database.empty()) {
        const std::size_t slash = paths.store.rfind('/');
        paths.database =
            (slash == std::string::npos ? std::string() : paths.store.substr(0, slash + 1)) +
            "accounts.db";
    }
    {
        // Never printed: a PostgreSQL URI may carry a password.
        std::string error;
        auto store = AccountStore::open(paths.database, error);
        if (!store || !store->migrate(error)) {
            std::cerr << "lettrail-server: cannot prepare the account database: " << error << "\n";
            return 1;
        }
        const long long moved = ReportStore::moveOldFile(paths.store, paths.database, error);
        if (moved < 0) {
            std::cerr << "lettrail-server: " << error << "\n";
            return 1;
        }
        if (moved > 0) {
            std::cout << "lettrail-server: moved " << moved << " reports of " << paths.store
                      << " into the database\n";
        }
    }

    // Signals are taken by one waiting thread, not a handler, so stopping needs no global.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Each line stamped with its time in UTC; requests on standard output, faults on standard
    // error ("error" after the time, for a journal that merges the two).
    std::mutex out;
    auto writer = [&out](std::ostream& stream, const char* level) {
        return [&out, &stream, level](const std::string& line) {
            const std::string text =
                ServerApp::stamped(std::chrono::system_clock::now(), level + line);
            std::lock_guard<std::mutex> lock(out);
            stream << text << std::endl;
        };
    };
    std::shared_ptr<ConfigWatcher> configs;
    {
        std::string error;
        std::optional<ServerConfig> first = ServerConfig::load(paths.config, error);
        if (!first) {
            std::cerr << "lettrail-server: " << error << "\n";
            return 1;
        }
        configs = std::make_shared<ConfigWatcher>(
            paths.config, std::move(*first), writer(std::cout, ""), writer(std::cerr, "error "));
    }
    // Each connection takes a descriptor and no thread: thousands of them are the point, so the
    // soft limit (often 1024) is raised to the hard one.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    const std::shared_ptr<const ServerConfig> started = configs->current();
    auto app = std::make_shared<ServerApp>(
        paths, ServerLog{writer(std::cout, ""), writer(std::cerr, "error ")}, configs);
    HttpServer server(
        ServerApp::limitsOf(*started),
        [app](HttpRequest&& request, HttpServer::Reply reply) {
            app->handle(std::move(request), std::move(reply));
        },
        [app](const HttpRequest& request, int status) { app->logged(request, status); });
    {
        std::string error;
        if (!server.listen(host, port, error)) {
            // Another server on the port is refused here: the socket is not shared (no
            // SO_REUSEPORT).
            std::cerr << "lettrail-server: cannot listen on " << host << ":" << port
                      << " (the port is in use, by another server perhaps, or the address is not "
                         "this machine's: "
                      << error << ")\n";
            return 1;
        }
    }
    const int bound = server.port();
    if (!portFile.empty()) {
        // Written whole under another name first, so a reader never sees half a number.
        const std::string partial = portFile + ".part";
        std::ofstream(partial) << bound << "\n";
        std::rename(partial.c_str(), portFile.c_str());
    }
    auto info = writer(std::cout, "");
    if (paths.config.empty()) {
        info(
            "no --config: the defaults are in force, the report code the game sends by default "
            "included");
    }
    if (started->passwordKey.empty()) {
        // Without a key of its own each start draws one, so a restart (or a second server on
        // the same database) sends every account through one slow check again.
        info(
            "no passwordKey in the config: this start drew its own key for the update check, so "
            "after a restart every account's next save takes one Argon2id check");
    }
    info("lettrail-server: listening on http://" + host + ":" + std::to_string(bound));
    const auto grace = std::chrono::milliseconds(started->http.stopMilliseconds);
    std::size_t unanswered = 0;
    // Weak: the watcher must end with main (its thread writes through main's log mutex).
    std::thread stopper([&, watcher = std::weak_ptr<ConfigWatcher>(configs)] {
        int signal = 0;
        for (;;) {
            sigwait(&stopSignals, &signal);
            if (signal != SIGHUP) break;
            if (auto configs = watcher.lock()) configs->reload();
        }
        info(std::string("lettrail-server: stopping on ") +
             (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
             ": no new connections; requests in flight: " + std::to_string(server.inFlight()));
        unanswered = server.stop(grace);
    });
    server.run();
    stopper.join();
    if (unanswered > 0) {
        // The bound holds for a worker still hashing or waiting on the database too: its client
        // gets no answer either way. A store's transaction cut here is rolled back by the store.
        info("lettrail-server: stopped; requests unanswered after " +
             std::to_string(grace.count()) + " ms: " + std::to_string(unanswered));
        std::fflush(nullptr);
        std::_Exit(0);
    }
    app->stopWork();
    info("lettrail-server: stopped");
    return 0;
}
