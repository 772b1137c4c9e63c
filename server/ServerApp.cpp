/*
 * Routes parsed HTTP requests to the answers of the game server. Answers built from the
 * configuration and the level files are sent straight from handle(), while those that use the
 * database go through queue() to a worker pool, with a ready-made busy answer for when the work is
 * not done. Each handler takes one configuration pointer from configs_ and keeps it to its end, so
 * a change of configuration cannot mix two versions in one answer. The cached start answer is the
 * state handlers share under basicsMutex_.
 */
#include "ServerApp.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "AccountApi.h"
#include "AccountStore.h"
#include "ConfigWatcher.h"
#include "LevelFiles.h"
#include "ReportStore.h"
#include "ServerConfig.h"
#include "WorkPool.h"

namespace lettrail::server {

namespace {

// Keys copied from the configuration's tuning map into the start answer, under the same names.
const char* const kTuning[] = {"adFreqInSec", "startAdLevel", "diamondAdAmount", "diamondIpucuCost",
                               "diamondGameGiftVal"};

const char* const kJson = "application/json; charset=utf-8";

HttpResponse text(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// Accepts digits with an optional leading minus: "-5" passes, while "-", "+5" and " 5" do not. The
// limit of 18 characters keeps the value below the 19-digit maximum of a long long, so the
// conversion cannot overflow.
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
    // The loop runs over a alone, so a longer b with the same beginning would pass unnoticed if
    // the lengths were not compared here.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned>(a[i] ^ (i < b.size() ? b[i] : 0));
    return diff == 0;
}

}  // namespace

// Loads the configuration just to learn whether it is valid; the loaded object is dropped. Each
// required file is also opened, because a file can exist as a regular file and still be
// unreadable.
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
        // Doubling the backslash keeps escapes unambiguous: a real newline is written as \x0a, but
        // a client that sends those four characters gets \\x0a.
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
        // A sequence cut off by the end of the text is refused here, before the loop could read
        // past it. For the bytes e2 82 ac, point goes from 2 to 130 to 0x20ac, each following byte
        // adding six bits.
        bool whole = length > 0 && i + length <= text.size();
        std::uint32_t point = length == 2 ? c & 0x1f : length == 3 ? c & 0x0f : c & 0x07;
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xc0) == 0x80;
            point = (point << 6) | (next & 0x3f);
        }
        // Refuses overlong forms such as e0 80 80, surrogates, values above U+10FFFF, and the C1
        // controls, such as c2 85.
        whole = whole && !(length == 3 && point < 0x800) && !(length == 4 && point < 0x10000) &&
                !(point >= 0xd800 && point <= 0xdfff) && point <= 0x10ffff &&
                !(point >= 0x80 && point <= 0x9f);
        // Escapes the first byte alone and judges the next one afresh, so c3 followed by "A"
        // becomes \xc3A and the letter is kept.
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

// Puts the time in UTC with milliseconds before the text: 1500 ms after the epoch gives
// 1970-01-01T00:00:01.500Z. It uses gmtime_r, which fills the caller's tm, because gmtime's shared
// buffer could be overwritten by another thread.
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

// configs must already hold a configuration, since it is read in the initializer list. levels_ and
// accounts_ use paths_ rather than the moved-from parameter, so paths_ has to be declared before
// them. The queue deadline, worker count and queue length are taken from the configuration current
// at this moment.
ServerApp::ServerApp(ServerPaths paths, ServerLog logs,
                     std::shared_ptr<const ConfigWatcher> configs)
    : paths_(std::move(paths)),
      configs_(std::move(configs)),
      levels_(paths_.files),
      accounts_(std::make_unique<AccountApi>(paths_.database)),
      queueDeadline_(configs_->current()->http.queueMilliseconds) {
    // Every line, a fault's too (it may quote what a client or a config file said), made safe.
    auto safe = [](std::function<void(const std::string&)> to) {
        // Both log functions must be set, as calling an empty std::function throws.
        return [to = std::move(to)](const std::string& line) { to(logSafe(line)); };
    };
    log_.access = safe(std::move(logs.access));
    log_.error = safe(std::move(logs.error));
    const ServerConfig::Http& http = configs_->current()->http;
    // hardware_concurrency() may return 0 when the count is unknown; the pool still needs a
    // worker.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Read before the first request: a first read under load waits on everything else.
    for (const char* lang : {"TR", "EN", "ES", "DE"}) {
        for (const char* kind : {"NEW", "2"})
            levels_.file(std::string("data") + lang + kind + ".json");
    }
    pool_ = std::make_unique<WorkPool>(
        http.workers > 0 ? static_cast<std::size_t>(http.workers) : cores,
        static_cast<std::size_t>(http.queue));
}

// Stops the pool before the members are destroyed, because queued work captures this and uses
// levels, accounts and logs through it.
ServerApp::~ServerApp() {
    stopWork();
}

void ServerApp::stopWork() {
    pool_->stop();
}

HttpLimits ServerApp::limitsOf(const ServerConfig& config) {
    HttpLimits l;
    l.header = std::chrono::milliseconds(config.http.headerMilliseconds);
    l.body = std::chrono::milliseconds(config.http.bodyMilliseconds);
    l.write = std::chrono::milliseconds(config.http.writeMilliseconds);
    l.maxHeaderBytes = static_cast<std::size_t>(config.http.maxHeaderBytes);
    l.maxHeaders = static_cast<std::size_t>(config.http.maxHeaders);
    // Fixed at 65536 bytes, unlike the limits around it, which come from the configuration.
    l.maxBodyBytes = 64 * 1024;
    // Without a configured number, half the hardware threads are used but at least two: 8 give 4,
    // while 3 or an unknown count give 2.
    l.ioThreads = config.http.ioThreads > 0
                      ? static_cast<int>(config.http.ioThreads)
                      : std::max(2, static_cast<int>(std::thread::hardware_concurrency() / 2));
    return l;
}

std::string ServerApp::clientOf(const HttpRequest& request) const {
    return configs_->current()->clientOf(request.peer, request.forwardedFor);
}

// An empty method or path is written as "-", so the line keeps its four fields.
void ServerApp::logged(const HttpRequest& request, int status) const {
    // The path never holds the query string.
    log_.access((request.method.empty() ? "-" : request.method) + " " +
                (request.path.empty() ? "-" : request.path) + " " + std::to_string(status) + " " +
                clientOf(request));
}

// Each branch that matches returns at once, which matters because request and reply are moved away
// and path refers into request. Whatever matches no branch gets the 404 at the end, including a
// GET on an account route.
void ServerApp::handle(HttpRequest&& request, HttpServer::Reply reply) {
    const bool get = request.method == "GET" || request.method == "HEAD";
    const std::string& path = request.path;
    if (get && path == "/basic/orv/start/get") return reply(basics());
    if (get && path == "/config") {
        HttpResponse r;
        r.contentType = kJson;
        r.body = configs_->current()->remoteConfig;
        return reply(std::move(r));
    }
    // The prefix is six characters long, so "/lttr/dataTRNEW.json" asks for "dataTRNEW.json".
    if (get && path.rfind("/lttr/", 0) == 0) return reply(level(path.substr(6)));
    if (get && path == "/corrupted.jsp") {
        return queue(
            std::move(request), std::move(reply),
            [this](const HttpRequest& r) { return report(r); }, text(503, "busy"));
    }
    if (get && path == "/health") {
        return queue(
            std::move(request), std::move(reply), [this](const HttpRequest&) { return health(); },
            text(503, "busy"));
    }
    const std::pair<const char*, AccountApi::Action> accountRoutes[] = {
        {"/orvuser/player/newplayer", AccountApi::Action::NewPlayer},
        {"/orvuser/player/login", AccountApi::Action::Login},
        {"/orvuser/player/updatedata", AccountApi::Action::Update}};
    for (const auto& [route, action] : accountRoutes) {
        if (request.method != "POST" || path != route) continue;
        // The account answer's own form, with the code of a store that cannot answer now.
        HttpResponse busy =
            text(503, R"({"httpStatus":503,"resultCode":900,"message":"UNKNOWN_ERROR"})");
        busy.contentType = kJson;
        return queue(
            std::move(request), std::move(reply),
            [this, action = action](const HttpRequest& r) {
                std::string error;
                const std::shared_ptr<const ServerConfig> config = configs_->current();
                std::optional<long long> now = config->unixTime(error);
                if (!now) {
                    log_.error("config: " + error);
                    return text(500, "server misconfigured");
                }
                AccountAnswer a =
                    accounts_->handle(action, r.body, *config, clientOf(r), *now, log_.error);
                HttpResponse res = text(a.status, std::move(a.body));
                res.contentType = kJson;
                return res;
            },
            std::move(busy));
    }
    reply(text(404, "not found"));
}

// Hands work to the pool so that the calling thread need not wait for the database. Reply and
// request sit behind shared pointers because the work, the job's busy callback and the refusal
// below all need the same reply.
void ServerApp::queue(HttpRequest&& request, HttpServer::Reply reply,
                      std::function<HttpResponse(const HttpRequest&)> work, HttpResponse busy) {
    busy.retryAfterSeconds = 1;
    auto shared = std::make_shared<HttpServer::Reply>(std::move(reply));
    auto held = std::make_shared<HttpRequest>(std::move(request));
    // Counted from the request's arrival, so time spent before queueing uses up part of the
    // allowance.
    const auto deadline = held->arrived + queueDeadline_;
    WorkPool::Job job{deadline, [shared, held, work = std::move(work)] { (*shared)(work(*held)); },
                      [shared, busy] { (*shared)(busy); }};
    // A job the pool does not accept is answered here, on the calling thread; otherwise the client
    // would get no answer.
    if (!pool_->submit(std::move(job))) (*shared)(std::move(busy));
}

// Returns the cached answer while the time text, the configuration and the four file versions are
// unchanged. A new answer is built outside the lock, so two requests may build the same one at
// once; each sends its own and the later one stays cached.
HttpResponse ServerApp::basics() {
    std::string error;
    const std::shared_ptr<const ServerConfig> config = configs_->current();
    std::optional<std::string> now = config->systemTime(error);
    if (!now) {
        log_.error("config: " + error);
        return text(500, "server misconfigured");
    }
    // The order fixes the indexes used below: 0 is TR, 1 is EN, 2 is ES and 3 is DE.
    static const char* const kLanguages[] = {"dataTRNEW.json", "dataENNEW.json", "dataESNEW.json",
                                             "dataDENEW.json"};
    int versions[4];
    for (int i = 0; i < 4; ++i)
        versions[i] = levels_.version(kLanguages[i]);
    HttpResponse r;
    r.contentType = kJson;
    {
        // The answer changes with the minute, a published file or a new configuration only.
        std::lock_guard<std::mutex> lock(basicsMutex_);
        if (basics_.answer && basics_.config == config && basics_.time == *now &&
            std::equal(versions, versions + 4, basics_.versions)) {
            r.shared = basics_.answer;
            return r;
        }
    }
    nlohmann::ordered_json a;
    a["systemTime"] = *now;
    a["version"] = 0;
    a["version2"] = 0;
    a["versionEn"] = versions[1];
    a["version2En"] = 0;
    a["versionEs"] = versions[2];
    a["version2Es"] = 0;
    a["versionDe"] = versions[3];
    a["version2De"] = 0;
    a["versionDu"] = 0;
    a["version2Du"] = 0;
    a["versionRu"] = 0;
    a["version2Ru"] = 0;
    a["versionTrNew"] = versions[0];
    for (const char* key : kTuning) {
        auto it = config->tuning.find(key);
        // A key absent from the configuration is sent as 0, so the answer has the same fields
        // whatever is configured.
        a[key] = it == config->tuning.end() ? 0 : it->second;
    }
    auto answer = std::make_shared<const std::string>(a.dump());
    {
        std::lock_guard<std::mutex> lock(basicsMutex_);
        basics_.config = config;
        basics_.time = *now;
        std::copy(versions, versions + 4, basics_.versions);
        basics_.answer = answer;
    }
    r.shared = std::move(answer);
    return r;
}

// The name comes from the client, so it is checked against the served names before it reaches the
// file lookup. A served name without bytes gives the same 404 as an unknown one.
HttpResponse ServerApp::level(const std::string& name) {
    if (!LevelFiles::served(name)) return text(404, "not found");
    LevelFiles::File f = levels_.file(name);
    if (!f.bytes) return text(404, "not found");
    HttpResponse r;
    r.contentType = kJson;
    r.shared = std::move(f.bytes);
    return r;
}

HttpResponse ServerApp::report(const HttpRequest& request) {
    std::string error;
    const std::shared_ptr<const ServerConfig> config = configs_->current();
    std::optional<std::string> now = config->systemTime(error);
    if (!now) {
        log_.error("config: " + error);
        return text(500, "server misconfigured");
    }
    // The code is checked before the id, so a request with a wrong code gets 403 whatever its id
    // is, and neither refusal touches the database.
    if (!sameCode(request.param("sec"), config->reportCode)) return text(403, "denied");
    long long id = 0;
    if (!parseId(request.param("id"), id)) return text(400, "bad level id");
    switch (ReportStore::add(paths_.database, id, *now, clientOf(request),
                             static_cast<std::int64_t>(std::time(nullptr)), config->reportsPerHour,
                             error)) {
        case ReportStore::Outcome::Stored:
            return text(200, "OK");
        case ReportStore::Outcome::Limited:
            return text(429, "too many reports");
        case ReportStore::Outcome::Failed:
            break;
    }
    // The reason goes to the log; the client gets a fixed text.
    log_.error("store: " + error);
    return text(500, "not stored");
}

HttpResponse ServerApp::health() {
    std::string error;
    bool accounts = false;
    if (auto store = AccountStore::open(paths_.database, error)) {
        // find() gives nothing both for an account that does not exist and for a failure, so an
        // empty error tells that the lookup itself worked.
        accounts = store->find("health@check.invalid", error) || error.empty();
    }
    // Never the error itself in the answer: a PostgreSQL one may name hosts and users.
    if (!accounts) log_.error("health: accounts: " + error);
    // Skipped when the accounts already failed, in which case reports count as unreachable too. A
    // count of 0 is healthy; a negative one means failure.
    const bool reports = accounts && ReportStore::count(paths_.database, 0) >= 0;
    if (accounts && !reports) log_.error("health: reports: cannot read the reports");
    nlohmann::ordered_json a;
    a["status"] = accounts && reports ? "ok" : "unavailable";
    a["accounts"] = accounts ? "ok" : "unreachable";
    a["reports"] = reports ? "ok" : "unreachable";
    // The status code carries the verdict as well, so a monitor need not parse the body.
    HttpResponse r = text(accounts && reports ? 200 : 503, a.dump());
    r.contentType = kJson;
    return r;
}

}  // namespace lettrail::server
