#include "ServerApp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/socket.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "AccountApi.h"
#include "AccountStore.h"
#include "ConfigWatcher.h"
#include "LevelFiles.h"
#include "ReportStore.h"
#include "ServerConfig.h"

namespace lettrail::server {

namespace {

const char* const kTuning[] = {"adFreqInSec", "startAdLevel", "diamondAdAmount", "diamondIpucuCost",
                               "diamondGameGiftVal"};

void text(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain; charset=utf-8");
}

bool parseId(const std::string& s, long long& id) {
    if (s.empty() || s.size() > 18) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!(s[i] >= '0' && s[i] <= '9') && !(i == 0 && s[i] == '-' && s.size() > 1)) {
            return false;
        }
    }
    errno = 0;
    id = std::strtoll(s.c_str(), nullptr, 10);
    return errno == 0;
}

// Compared in full whatever the first difference, so the answer's timing does not reveal how
// much of a guessed code was right.
bool sameCode(const std::string& a, const std::string& b) {
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned>(a[i] ^ (i < b.size() ? b[i] : 0));
    return diff == 0;
}

}  // namespace

bool ServerApp::checkStart(const ServerPaths& paths, std::string& error) {
    if (!ServerConfig::load(paths.config, error)) return false;
    for (const char* name : kRequiredFiles) {
        const std::string file = paths.files + "/" + name;
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored) || !std::ifstream(file)) {
            error = "the files folder " + paths.files + " has no " + name +
                    " (every language's level file is served)";
            return false;
        }
    }
    return true;
}

std::string ServerApp::logSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hex = [&out](unsigned char c) {
        static const char digits[] = "0123456789abcdef";
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7f) {
            hex(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence (shortest form, no surrogate) stays, but for the C1 controls
        // U+0080..U+009F, which some terminals take as escape sequences too.
        const std::size_t length = c >= 0xc2 && c <= 0xdf   ? 2
                                   : c >= 0xe0 && c <= 0xef ? 3
                                   : c >= 0xf0 && c <= 0xf4 ? 4
                                                            : 0;
        bool whole = length > 0 && i + length <= text.size();
        std::uint32_t point = length == 2 ? c & 0x1f : length == 3 ? c & 0x0f : c & 0x07;
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xc0) == 0x80;
            point = (point << 6) | (next & 0x3f);
        }
        whole = whole && !(length == 3 && point < 0x800) && !(length == 4 && point < 0x10000) &&
                !(point >= 0xd800 && point <= 0xdfff) && point <= 0x10ffff &&
                !(point >= 0x80 && point <= 0x9f);
        if (!whole) {
            hex(c);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string ServerApp::stamped(std::chrono::system_clock::time_point at, const std::string& text) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(at.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char stamp[96];  // room for any int, though the fields are always in range
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    return stamp + text;
}

void ServerApp::install(httplib::Server& server, ServerPaths paths, ServerLog logs,
                        std::shared_ptr<const ConfigWatcher> configs) {
    auto p = std::make_shared<ServerPaths>(std::move(paths));
    auto levels = std::make_shared<LevelFiles>(p->files);
    server.set_payload_max_length(64 * 1024);
    // SO_REUSEADDR alone: the library's default adds SO_REUSEPORT, with which a second server
    // started on a port in use binds it too and the kernel splits the players between two
    // databases. Without it the second one's bind fails and it exits.
    server.set_socket_options([](int sock) {
        const int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    // Without it a keep-alive answer waits on the client's delayed ACK, about 40 ms a request.
    server.set_tcp_nodelay(true);
    // A read (headers or body) or a write that makes no progress for this long ends the
    // connection, so a client that stops sending does not hold a worker for ever. The game's
    // client gives up after 5 s itself.
    server.set_read_timeout(std::chrono::seconds(5));
    server.set_write_timeout(std::chrono::seconds(5));
    server.set_keep_alive_timeout(5);
    // Every line, a fault's too (it may quote what a client or a config file said), made safe.
    auto safe = [](std::function<void(const std::string&)> to) {
        return [to = std::move(to)](const std::string& line) { to(logSafe(line)); };
    };
    logs.access = safe(std::move(logs.access));
    logs.error = safe(std::move(logs.error));
    server.set_logger(
        [access = logs.access](const httplib::Request& req, const httplib::Response& res) {
            // req.path never holds the query string.
            access(req.method + " " + req.path + " " + std::to_string(res.status) + " " +
                   req.remote_addr);
        });
    const std::function<void(const std::string&)> log = logs.error;

    server.Get("/health", [p, log](const httplib::Request&, httplib::Response& res) {
        std::string error;
        bool accounts = false;
        if (auto store = AccountStore::open(p->database, error)) {
            accounts = store->find("health@check.invalid", error) || error.empty();
        }
        // Never the error itself in the answer: a PostgreSQL one may name hosts and users.
        if (!accounts) log("health: accounts: " + error);
        const bool reports = accounts && ReportStore::count(p->database, 0) >= 0;
        if (accounts && !reports) log("health: reports: cannot read the reports");
        nlohmann::ordered_json a;
        a["status"] = accounts && reports ? "ok" : "unavailable";
        a["accounts"] = accounts ? "ok" : "unreachable";
        a["reports"] = reports ? "ok" : "unreachable";
        res.status = accounts && reports ? 200 : 503;
        res.set_content(a.dump(), "application/json; charset=utf-8");
    });

    server.Get("/basic/orv/start/get",
               [levels, log, configs](const httplib::Request&, httplib::Response& res) {
                   std::string error;
                   const std::shared_ptr<const ServerConfig> config = configs->current();
                   std::optional<std::string> now = config->systemTime(error);
                   if (!now) {
                       log("config: " + error);
                       return text(res, 500, "server misconfigured");
                   }
                   nlohmann::ordered_json a;
                   a["systemTime"] = *now;
                   a["version"] = 0;
                   a["version2"] = 0;
                   a["versionEn"] = levels->version("dataENNEW.json");
                   a["version2En"] = 0;
                   a["versionEs"] = levels->version("dataESNEW.json");
                   a["version2Es"] = 0;
                   a["versionDe"] = levels->version("dataDENEW.json");
                   a["version2De"] = 0;
                   a["versionDu"] = 0;
                   a["version2Du"] = 0;
                   a["versionRu"] = 0;
                   a["version2Ru"] = 0;
                   a["versionTrNew"] = levels->version("dataTRNEW.json");
                   for (const char* key : kTuning) {
                       auto it = config->tuning.find(key);
                       a[key] = it == config->tuning.end() ? 0 : it->second;
                   }
                   res.set_content(a.dump(), "application/json; charset=utf-8");
               });

    server.Get(R"(/lttr/([A-Za-z0-9]+\.json))", [p](const httplib::Request& req,
                                                    httplib::Response& res) {
        const std::string name = req.matches[1];
        if (!LevelFiles::served(name)) return text(res, 404, "not found");
        std::ifstream in(p->files + "/" + name, std::ios::binary);
        if (!in) return text(res, 404, "not found");
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        res.set_content(std::move(bytes), "application/json; charset=utf-8");
    });

    server.Get("/corrupted.jsp",
               [p, log, configs](const httplib::Request& req, httplib::Response& res) {
                   std::string error;
                   const std::shared_ptr<const ServerConfig> config = configs->current();
                   std::optional<std::string> now = config->systemTime(error);
                   if (!now) {
                       log("config: " + error);
                       return text(res, 500, "server misconfigured");
                   }
                   if (!sameCode(req.get_param_value("sec"), config->reportCode)) {
                       return text(res, 403, "denied");
                   }
                   long long id = 0;
                   if (!parseId(req.get_param_value("id"), id))
                       return text(res, 400, "bad level id");
                   switch (ReportStore::add(p->database, id, *now, req.remote_addr,
                                            static_cast<std::int64_t>(std::time(nullptr)),
                                            config->reportsPerHour, error)) {
                       case ReportStore::Outcome::Stored:
                           return text(res, 200, "OK");
                       case ReportStore::Outcome::Limited:
                           return text(res, 429, "too many reports");
                       case ReportStore::Outcome::Failed:
                           log("store: " + error);
                           return text(res, 500, "not stored");
                   }
               });

    server.Get("/config", [configs](const httplib::Request&, httplib::Response& res) {
        res.set_content(configs->current()->remoteConfig, "application/json; charset=utf-8");
    });

    const std::pair<const char*, AccountApi::Action> accountRoutes[] = {
        {"/orvuser/player/newplayer", AccountApi::Action::NewPlayer},
        {"/orvuser/player/login", AccountApi::Action::Login},
        {"/orvuser/player/updatedata", AccountApi::Action::Update}};
    auto accounts = std::make_shared<AccountApi>(p->database);
    for (const auto& [path, action] : accountRoutes) {
        server.Post(path, [accounts, log, configs, action = action](const httplib::Request& req,
                                                                    httplib::Response& res) {
            std::string error;
            const std::shared_ptr<const ServerConfig> config = configs->current();
            std::optional<long long> now = config->unixTime(error);
            if (!now) {
                log("config: " + error);
                return text(res, 500, "server misconfigured");
            }
            AccountAnswer a = accounts->handle(
                action, req.body, *config,
                config->clientOf(req.remote_addr, req.get_header_value("X-Forwarded-For")), *now,
                log);
            res.status = a.status;
            res.set_content(a.body, "application/json; charset=utf-8");
        });
    }
}

}  // namespace lettrail::server
