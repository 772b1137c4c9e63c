/*
 * Turns the JSON config file into a ServerConfig and answers what depends on its values: the time,
 * and the client a request stands for. load() parses the text and gives the object to read(),
 * which checks key names, then block types, then values, and stops at the first fault; load() puts
 * the file's path in front of that fault. Reading fills a local ServerConfig, so a fault never
 * hands out a half-read one, and a member left out keeps its default. systemTime() and unixTime()
 * share the clock fields and parse the fixed text anew on each call.
 */
#include "ServerConfig.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <thread>

#include <sodium.h>
#include <nlohmann/json.hpp>

namespace lettrail::server {

namespace {

// Takes exactly `n` ASCII digits, no sign or space, and does not check the length of `s`: the
// caller must have done so. With the four digits at most that parseClock() asks for, `out` cannot
// overflow.
bool digits(const std::string& s, std::size_t at, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// "dd.MM.yyyy HH:mm" into a broken-down UTC time, checked as a real date.
bool parseClock(const std::string& s, std::tm& tm) {
    // The length comes first, since the indexing here and in digits() relies on it. "05.03.2021
    // 23:00" has 16 characters, with the separators at 2, 5, 10 and 13.
    if (s.size() != 16 || s[2] != '.' || s[5] != '.' || s[10] != ' ' || s[13] != ':') return false;
    int d, mo, y, h, mi;
    if (!digits(s, 0, 2, d) || !digits(s, 3, 2, mo) || !digits(s, 6, 4, y) ||
        !digits(s, 11, 2, h) || !digits(s, 14, 2, mi)) {
        return false;
    }
    // std::tm counts months from 0 and years from 1900, so 05.03.2021 becomes tm_mon 2 and tm_year
    // 121.
    tm = {};
    tm.tm_mday = d;
    tm.tm_mon = mo - 1;
    tm.tm_year = y - 1900;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // timegm() carries impossible fields over instead of refusing them: 31.02.2021 becomes 3
    // March. Converting there and back and comparing the fields therefore finds dates that do not
    // exist, and an hour of 24 as well. It works on a copy because timegm() rewrites its argument.
    std::tm check = tm;
    const std::time_t t = timegm(&check);
    std::tm back{};
    gmtime_r(&t, &back);
    return back.tm_mday == d && back.tm_mon == mo - 1 && back.tm_year == y - 1900 &&
           back.tm_hour == h && back.tm_min == mi;
}

// The reverse of parseClock(): month and year get their offsets back, and zero padding keeps the
// text in the form the parser accepts.
std::string format(const std::tm& tm) {
    char text[80];  // room for any int, though the fields are always in range
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return text;
}

}  // namespace

namespace {

// Reads the members of one JSON object, each checked for its type and range; the first fault is
// kept in `error`, naming the member by its whole path ("loginLimit.perAddress").
class MemberReader {
public:
    // Both the object and `error` are held by reference and must outlive the reader. The prefix
    // carries its own dot ("clock."), and is empty for the top level.
    MemberReader(const nlohmann::json& object, std::string prefix, std::string& error)
        : object_(object), prefix_(std::move(prefix)), error_(error) {}

    /// False (with the error) when the object has a member not in `known`.
    bool onlyKnown(std::initializer_list<const char*> known) {
        // A misspelt key would otherwise go unnoticed and leave its setting at the default.
        for (const auto& [key, value] : object_.items()) {
            bool found = false;
            for (const char* k : known)
                found = found || key == k;
            if (!found) return fail("unknown key \"" + prefix_ + key + "\"");
        }
        return true;
    }
    bool has(const char* key) const { return object_.contains(key); }
    // Throws when the key is missing, so has() comes first.
    const nlohmann::json& at(const char* key) const { return object_.at(key); }
    std::string name(const std::string& key) const { return "\"" + prefix_ + key + "\""; }

    // An absent member is a success that leaves `out` alone, which is how defaults survive:
    // callers pass in the current value. `max` must not be negative, because it is compared as
    // unsigned for literals without a sign.
    bool integer(const char* key, long long min, long long max, long long& out) {
        if (!has(key)) return true;
        const nlohmann::json& v = at(key);
        // Refuses 1.5 and "30", but also 30.0, which the parser holds as a floating-point number.
        if (!v.is_number_integer()) return fail(name(key) + " must be a whole number");
        // nlohmann keeps a literal without a sign as unsigned, whatever its size.
        const bool inRange =
            v.is_number_unsigned()
                ? v.get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
                      static_cast<long long>(v.get<unsigned long long>()) >= min
                : v.get<long long>() >= min && v.get<long long>() <= max;
        // For an unsigned literal the upper bound is tested before the cast to signed.
        // 18446744073709551615 would turn into -1 in the cast, but has already failed against
        // `max` by then.
        if (!inRange) {
            return fail(name(key) + " must be from " + std::to_string(min) + " to " +
                        std::to_string(max));
        }
        out = v.get<long long>();
        return true;
    }
    // Like integer(), true with `out` untouched when the member is absent; a caller that must tell
    // absent from empty asks has().
    bool text(const char* key, std::string& out) {
        if (!has(key)) return true;
        if (!at(key).is_string()) return fail(name(key) + " must be a text");
        out = at(key).get<std::string>();
        return true;
    }
    // Checks the type alone. It has to pass before a block gets a MemberReader of its own, whose
    // lookups by key expect an object.
    bool object(const char* key) {
        if (has(key) && !at(key).is_object()) return fail(name(key) + " must be an object");
        return true;
    }
    // Returns false so that a check can record its fault and leave in one statement.
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

private:
    const nlohmann::json& object_;
    std::string prefix_;
    std::string& error_;
};

// Spelt-out ASCII ranges keep the result independent of the locale, and a letter outside ASCII is
// refused.
bool isReportCode(const std::string& code) {
    if (code.size() != 6) return false;
    for (const char c : code) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// The settings of the accounts under load.
bool readAccounts(const nlohmann::json& j, MemberReader& top, ServerConfig& c, std::string& error) {
    if (top.has("passwordKey")) {
        std::string hex;
        if (!top.text("passwordKey", hex)) return false;
        unsigned char key[32];
        std::size_t size = 0;
        const char* end = nullptr;
        // Given an end pointer, sodium_hex2bin() can stop at a character that is no hex digit and
        // still return 0. The comparison of `size` is what refuses 64 characters with such a one
        // among them.
        if (hex.size() != 2 * sizeof key ||
            sodium_hex2bin(key, sizeof key, hex.data(), hex.size(), nullptr, &size, &end) != 0 ||
            size != sizeof key) {
            // Never the text itself: it is a secret, or meant to be one.
            return top.fail("\"passwordKey\" must be 64 hexadecimal digits (32 random bytes)");
        }
        // The key is kept as 32 raw bytes, zero bytes possible, hence the explicit length. The
        // buffer on the stack is wiped after the copy.
        c.passwordKey.assign(reinterpret_cast<const char*>(key), sizeof key);
        sodium_memzero(key, sizeof key);
    }
    // integer() writes a long long, so int settings pass through a temporary; the upper bound of
    // 4096 makes the cast back lossless.
    long long hashers = c.passwordHashers;
    if (!top.integer("passwordHashers", 1, 4096, hashers)) return false;
    c.passwordHashers = static_cast<int>(hashers);
    if (top.has("registrationLimit")) {
        MemberReader r(j.at("registrationLimit"), "registrationLimit.", error);
        if (!r.onlyKnown({"perClient", "windowSeconds"}) ||
            !r.integer("perClient", 1, 1'000'000'000, c.registrationsPerClient) ||
            !r.integer("windowSeconds", 1, 100LL * 366 * 24 * 3600, c.registrationWindowSeconds)) {
            return false;
        }
    }
    // The three values go into `c` only after all of them have passed. A pool size of 0 is
    // accepted, while the time-outs start at 100 ms.
    if (top.has("database")) {
        MemberReader d(j.at("database"), "database.", error);
        long long connect = c.databaseConnectTimeoutMs, statement = c.databaseStatementTimeoutMs,
                  pool = c.databasePoolSize;
        if (!d.onlyKnown({"connectTimeoutMs", "statementTimeoutMs", "poolSize"}) ||
            !d.integer("connectTimeoutMs", 100, 60'000, connect) ||
            !d.integer("statementTimeoutMs", 100, 60'000, statement) ||
            !d.integer("poolSize", 0, 1000, pool)) {
            return false;
        }
        c.databaseConnectTimeoutMs = static_cast<int>(connect);
        c.databaseStatementTimeoutMs = static_cast<int>(statement);
        c.databasePoolSize = static_cast<int>(pool);
    }
    return true;
}

// Everything of `j` into `c`; false with `error` at the first fault.
bool read(const nlohmann::json& j, ServerConfig& c, std::string& error) {
    MemberReader top(j, "", error);
    // Names are checked before values, so an unknown key is reported ahead of a wrong value
    // elsewhere in the file.
    if (!top.onlyKnown({"reportCode", "reportsPerHour", "clock", "tuning", "passwordCost",
                        "tokenSeconds", "loginLimit", "trustedProxies", "remoteConfig",
                        "passwordKey", "passwordHashers", "registrationLimit", "database",
                        "http"})) {
        return false;
    }
    // Settles the type of every nested object at once; the j.at(...) calls below and in
    // readAccounts() depend on it. "trustedProxies" is missing here because it is a list and gets
    // its own check.
    for (const char* block : {"clock", "tuning", "passwordCost", "tokenSeconds", "loginLimit",
                              "remoteConfig", "registrationLimit", "database", "http"}) {
        if (!top.object(block)) return false;
    }
    if (!top.text("reportCode", c.reportCode)) return false;
    // Also runs on the default code when the file names none, so the default has to satisfy the
    // same rule.
    if (!isReportCode(c.reportCode))
        return top.fail("\"reportCode\" must be six letters or digits");
    long long perHour = c.reportsPerHour;
    if (!top.integer("reportsPerHour", 0, 1'000'000, perHour)) return false;
    c.reportsPerHour = static_cast<int>(perHour);

    if (top.has("clock")) {
        MemberReader clock(j.at("clock"), "clock.", error);
        std::string fixed;
        if (!clock.onlyKnown({"fixed", "offsetMinutes"}) || !clock.text("fixed", fixed) ||
            !clock.integer("offsetMinutes", -5'000'000, 5'000'000, c.offsetMinutes)) {
            return false;
        }
        // Tests for presence, not for a non-empty text, so "fixed": "" is a fault too. The trial
        // call of systemTime() is what checks the form and the date, and its message already names
        // clock.fixed.
        if (clock.has("fixed")) {
            c.fixedClock = fixed;
            std::string clockError;
            if (!c.systemTime(clockError)) return clock.fail(clockError);
        }
    }
    if (top.has("tuning")) {
        MemberReader tuning(j.at("tuning"), "tuning.", error);
        if (!tuning.onlyKnown({"adFreqInSec", "startAdLevel", "diamondAdAmount", "diamondIpucuCost",
                               "diamondGameGiftVal"})) {
            return false;
        }
        // Walks only the members present, so one left out stays out of the map instead of being
        // stored as 0. The limit of 1,000,000,000 fits an int.
        for (const auto& [key, value] : j.at("tuning").items()) {
            long long v = 0;
            if (!tuning.integer(key.c_str(), 0, 1'000'000'000, v)) return false;
            c.tuning[key] = static_cast<int>(v);
        }
    }
    if (top.has("passwordCost")) {
        MemberReader cost(j.at("passwordCost"), "passwordCost.", error);
        long long ops = static_cast<long long>(c.passwordOpsLimit);
        long long mem = static_cast<long long>(c.passwordMemLimitKiB);
        // libsodium states its memory limits in bytes and the setting is in KiB, hence the
        // division: its minimum of 8192 bytes becomes 8. The upper bound of 4 GiB is 4,194,304
        // KiB.
        if (!cost.onlyKnown({"opsLimit", "memLimitKiB"}) ||
            !cost.integer("opsLimit", static_cast<long long>(crypto_pwhash_OPSLIMIT_MIN),
                          static_cast<long long>(crypto_pwhash_OPSLIMIT_MAX), ops) ||
            !cost.integer("memLimitKiB", static_cast<long long>(crypto_pwhash_MEMLIMIT_MIN / 1024),
                          4LL * 1024 * 1024, mem)) {
            return false;
        }
        c.passwordOpsLimit = static_cast<unsigned long long>(ops);
        c.passwordMemLimitKiB = static_cast<unsigned long long>(mem);
    }
    // A hundred years at most, so that adding one to a clock cannot overflow.
    constexpr long long kLongest = 100LL * 366 * 24 * 3600;
    if (top.has("tokenSeconds")) {
        MemberReader t(j.at("tokenSeconds"), "tokenSeconds.", error);
        if (!t.onlyKnown({"access", "refresh"}) ||
            !t.integer("access", 1, kLongest, c.accessTokenSeconds) ||
            !t.integer("refresh", 1, kLongest, c.refreshTokenSeconds)) {
            return false;
        }
    }
    if (top.has("loginLimit")) {
        MemberReader l(j.at("loginLimit"), "loginLimit.", error);
        if (!l.onlyKnown({"perAddress", "perClient", "windowSeconds"}) ||
            !l.integer("perAddress", 1, 1'000'000'000, c.loginFailuresPerAddress) ||
            !l.integer("perClient", 1, 1'000'000'000, c.loginFailuresPerClient) ||
            !l.integer("windowSeconds", 1, kLongest, c.loginWindowSeconds)) {
            return false;
        }
    }
    if (top.has("trustedProxies")) {
        const nlohmann::json& proxies = j.at("trustedProxies");
        if (!proxies.is_array()) return top.fail("\"trustedProxies\" must be a list of addresses");
        // Entries are kept as plain text. clientOf() compares whole strings, so a proxy has to be
        // spelt here exactly as its address appears in the peer name and in the header.
        for (const nlohmann::json& proxy : proxies) {
            if (!proxy.is_string() || proxy.get<std::string>().empty())
                return top.fail("\"trustedProxies\" must be a list of addresses");
            c.trustedProxies.push_back(proxy.get<std::string>());
        }
    }
    if (top.has("remoteConfig")) {
        for (const auto& [key, value] : j.at("remoteConfig").items()) {
            // Only flat values pass: an object, a list or null inside "remoteConfig" is a fault.
            if (value.is_structured() || value.is_null())
                return top.fail("\"remoteConfig." + key + "\" must be a number, text or bool");
        }
        // Written out anew from the parsed object, so the file's spacing and key order are not
        // kept.
        c.remoteConfig = j.at("remoteConfig").dump();
    }
    if (top.has("http")) {
        MemberReader h(j.at("http"), "http.", error);
        ServerConfig::Http& v = c.http;
        constexpr long long kMinute = 60'000;
        // The values go straight into `c`, even those read before a later fault, since load()
        // drops the whole ServerConfig then. A 0 is let through for ioThreads and workers, where
        // it stands for a number derived from the cores, and for stopMilliseconds, which may also
        // reach ten minutes.
        if (!h.onlyKnown({"headerMilliseconds", "bodyMilliseconds", "writeMilliseconds",
                          "maxHeaderBytes", "maxHeaders", "ioThreads", "workers", "queue",
                          "queueMilliseconds", "stopMilliseconds"}) ||
            !h.integer("headerMilliseconds", 1, kMinute, v.headerMilliseconds) ||
            !h.integer("bodyMilliseconds", 1, kMinute, v.bodyMilliseconds) ||
            !h.integer("writeMilliseconds", 1, kMinute, v.writeMilliseconds) ||
            !h.integer("maxHeaderBytes", 1024, 1024 * 1024, v.maxHeaderBytes) ||
            !h.integer("maxHeaders", 8, 10'000, v.maxHeaders) ||
            !h.integer("ioThreads", 0, 256, v.ioThreads) ||
            !h.integer("workers", 0, 1024, v.workers) ||
            !h.integer("queue", 1, 1'000'000, v.queue) ||
            !h.integer("queueMilliseconds", 1, kMinute, v.queueMilliseconds) ||
            !h.integer("stopMilliseconds", 0, 10 * kMinute, v.stopMilliseconds)) {
            return false;
        }
    }
    return readAccounts(j, top, c, error);
}

}  // namespace

int ServerConfig::defaultPasswordHashers() {
    // hardware_concurrency() may return 0 when the count is unknown; that and a single core both
    // give 1. Eight cores give 7.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores > 1 ? cores - 1 : 1;
}

std::optional<ServerConfig> ServerConfig::load(const std::string& path, std::string& error) {
    ServerConfig c;
    // An empty path means no file was named and is no fault; a named file that is missing is one.
    if (path.empty()) return c;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file gets past this check and is refused by the parser as invalid JSON.
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        const std::string what = e.what();
        const std::size_t at = what.find(" at line ");
        error = path + ": invalid JSON" + (at == std::string::npos ? ": " + what : what.substr(at));
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = path + ": not a JSON object";
        return std::nullopt;
    }
    std::string fault;
    if (!read(j, c, fault)) {
        error = path + ": " + fault;
        return std::nullopt;
    }
    return c;
}

namespace {

// Bounded so that the arithmetic below cannot overflow whatever the file says.
long long boundedOffset(long long offsetMinutes) {
    // The same range as read() accepts, so a loaded offset passes unchanged; the bound matters for
    // a ServerConfig filled in by code.
    return offsetMinutes < -5'000'000  ? -5'000'000
           : offsetMinutes > 5'000'000 ? 5'000'000
                                       : offsetMinutes;
}

}  // namespace

std::optional<long long> ServerConfig::unixTime(std::string& error) const {
    const long long offset = boundedOffset(offsetMinutes) * 60;
    // The machine's clock cannot fail here; only a fixed text can give nullopt.
    if (!fixedClock) return static_cast<long long>(std::time(nullptr)) + offset;
    std::tm tm{};
    if (!parseClock(*fixedClock, tm)) {
        error = "clock.fixed must be \"dd.MM.yyyy HH:mm\", not \"" + *fixedClock + "\"";
        return std::nullopt;
    }
    // A fixed clock stands still: "05.03.2021 23:00" with offset 0 is 1614985200 on every call,
    // and an offset of 60 adds 3600.
    return static_cast<long long>(timegm(&tm)) + offset;
}

std::string ServerConfig::clientOf(const std::string& peer, const std::string& forwarded) const {
    auto trusted = [this](std::string_view address) {
        for (const std::string& proxy : trustedProxies) {
            if (proxy == address) return true;
        }
        return false;
    };
    // For a peer that is no trusted proxy the header is not even looked at.
    if (!trusted(peer)) return peer;
    // Read from the right: each trusted proxy appended the address it had the request from, so
    // the first one that is not a trusted proxy is the client; what lies further left the client
    // may have written itself.
    std::string_view rest = forwarded;
    std::string client = peer;
    // With P and Q trusted, peer P and the header "A, B, Q", the walk takes Q, finds it trusted,
    // and returns B; A is never read.
    for (;;) {
        const std::size_t comma = rest.rfind(',');
        std::string_view entry = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
        while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t'))
            entry.remove_prefix(1);
        while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t'))
            entry.remove_suffix(1);
        // An address is short; anything else is not one a proxy wrote.
        if (entry.empty() || entry.size() > 64) return client;
        if (!trusted(entry)) return std::string(entry);
        client = std::string(entry);
        // When all entries are trusted proxies, the left-most of them is the client.
        if (comma == std::string_view::npos) return client;
        rest = rest.substr(0, comma);
    }
}

std::optional<std::string> ServerConfig::systemTime(std::string& error) const {
    const long long offset = boundedOffset(offsetMinutes);
    std::tm tm{};
    if (fixedClock) {
        if (!parseClock(*fixedClock, tm)) {
            error = "clock.fixed must be \"dd.MM.yyyy HH:mm\", not \"" + *fixedClock + "\"";
            return std::nullopt;
        }
        // Both conversions are in UTC, so the machine's time zone leaves a fixed clock alone:
        // "05.03.2021 23:00" with an offset of 90 gives "06.03.2021 00:30".
        std::time_t t = timegm(&tm) + static_cast<std::time_t>(offset * 60);
        gmtime_r(&t, &tm);
    } else {
        // The offset is added before the conversion, so the zone and summer time are those of the
        // shifted moment.
        std::time_t t = std::time(nullptr) + static_cast<std::time_t>(offset * 60);
        localtime_r(&t, &tm);
    }
    return format(tm);
}

}  // namespace lettrail::server
