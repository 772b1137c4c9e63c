/*
 * Reads the operator's JSON file into a ServerConfig and answers the questions that depend on it:
 * what time it is, and which client a request stands for. load() starts from the defaults,
 * overwrites what the file names and gives up on the first bad value, so a caller gets a complete
 * config or none. The two clock methods share the fixed time and the bounded offset but differ in
 * form, one giving local text and the other Unix seconds. A malformed fixed clock passes load()
 * and is reported only when one of them is called.
 */
#include "ServerConfig.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include <sodium.h>
#include <nlohmann/json.hpp>

namespace lettrail::server {

namespace {

// Reads exactly `n` digits from position `at`, without a bounds check: the caller must have made
// sure the text is long enough, as parseClock() does by demanding 16 characters.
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
    // Length and separators come first, because the digit reads below rely on fixed positions.
    if (s.size() != 16 || s[2] != '.' || s[5] != '.' || s[10] != ' ' || s[13] != ':') return false;
    int d, mo, y, h, mi;
    if (!digits(s, 0, 2, d) || !digits(s, 3, 2, mo) || !digits(s, 6, 4, y) ||
        !digits(s, 11, 2, h) || !digits(s, 14, 2, mi)) {
        return false;
    }
    tm = {};
    tm.tm_mday = d;
    tm.tm_mon = mo - 1;
    tm.tm_year = y - 1900;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // timegm() normalises its argument in place, so it works on a copy. An impossible date moves
    // to a real one and then differs from the input: 31.02.2021 comes back as 03.03.2021 and is
    // refused, and so is 24:00, which becomes 00:00 of the next day.
    std::tm check = tm;
    const std::time_t t = timegm(&check);
    std::tm back{};
    gmtime_r(&t, &back);
    return back.tm_mday == d && back.tm_mon == mo - 1 && back.tm_year == y - 1900 &&
           back.tm_hour == h && back.tm_min == mi;
}

// Writes the form that parseClock() reads; tm counts months from 0 and years from 1900, hence the
// additions.
std::string format(const std::tm& tm) {
    char text[80];  // room for any int, though the fields are always in range
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return text;
}

}  // namespace

std::optional<ServerConfig> ServerConfig::load(const std::string& path, std::string& error) {
    ServerConfig c;
    // An empty path and a file that cannot be opened both mean the defaults, not an error.
    if (path.empty()) return c;
    std::ifstream in(path, std::ios::binary);
    if (!in) return c;
    std::stringstream text;
    text << in.rdbuf();
    // The false turns parse exceptions off; bad syntax gives a discarded value instead, which the
    // next check catches together with valid JSON that is not an object.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": not a JSON object";
        return std::nullopt;
    }
    // get<>() throws when a value has the wrong type, for example text where a number belongs. The
    // catch below turns that into an error text, so no JSON exception leaves load().
    try {
        if (j.contains("reportCode")) c.reportCode = j.at("reportCode").get<std::string>();
        if (j.contains("reportsPerHour")) c.reportsPerHour = j.at("reportsPerHour").get<int>();
        // contains() is simply false on a value that is not an object, so without this check a
        // block such as "clock": 5 would be ignored silently instead of reported.
        for (const char* block :
             {"clock", "tuning", "passwordCost", "tokenSeconds", "loginLimit", "remoteConfig"}) {
            if (j.contains(block) && !j.at(block).is_object()) {
                error = path + ": \"" + block + "\" must be an object";
                return std::nullopt;
            }
        }
        if (j.contains("clock")) {
            const auto& clock = j.at("clock");
            if (clock.contains("fixed")) c.fixedClock = clock.at("fixed").get<std::string>();
            if (clock.contains("offsetMinutes"))
                c.offsetMinutes = clock.at("offsetMinutes").get<long long>();
        }
        if (j.contains("tuning")) {
            for (const auto& [key, value] : j.at("tuning").items())
                c.tuning[key] = value.get<int>();
        }
        if (j.contains("passwordCost")) {
            const auto& cost = j.at("passwordCost");
            if (cost.contains("opsLimit"))
                c.passwordOpsLimit = cost.at("opsLimit").get<unsigned long long>();
            if (cost.contains("memLimitKiB"))
                c.passwordMemLimitKiB = cost.at("memLimitKiB").get<unsigned long long>();
            // The values are read as unsigned, so a negative number in the file wraps to a huge
            // one and fails the upper bounds: -1 becomes 2^64 - 1. The memory limit is kept in
            // KiB, so libsodium's minimum in bytes is divided by 1024, and 4 * 1024 * 1024 KiB is
            // 4 GiB.
            if (c.passwordOpsLimit < crypto_pwhash_OPSLIMIT_MIN ||
                c.passwordOpsLimit > crypto_pwhash_OPSLIMIT_MAX ||
                c.passwordMemLimitKiB < crypto_pwhash_MEMLIMIT_MIN / 1024 ||
                c.passwordMemLimitKiB > 4ULL * 1024 * 1024) {
                error = path + ": passwordCost needs opsLimit from 1 and memLimitKiB from 8 to " +
                        "4194304";
                return std::nullopt;
            }
        }
        // An absent key keeps the default and passes. A value below 1 is stored before it is
        // refused, which does no harm because the caller then drops the whole config. The login
        // limits use it for their counts as well.
        auto seconds = [&](const nlohmann::json& block, const char* key, long long& out) {
            if (!block.contains(key)) return true;
            out = block.at(key).get<long long>();
            return out >= 1;
        };
        if (j.contains("tokenSeconds")) {
            const auto& t = j.at("tokenSeconds");
            if (!seconds(t, "access", c.accessTokenSeconds) ||
                !seconds(t, "refresh", c.refreshTokenSeconds)) {
                error = path + ": tokenSeconds must be 1 or more";
                return std::nullopt;
            }
        }
        if (j.contains("loginLimit")) {
            const auto& l = j.at("loginLimit");
            if (!seconds(l, "perAddress", c.loginFailuresPerAddress) ||
                !seconds(l, "perClient", c.loginFailuresPerClient) ||
                !seconds(l, "windowSeconds", c.loginWindowSeconds)) {
                error = path + ": loginLimit values must be 1 or more";
                return std::nullopt;
            }
        }
        if (j.contains("trustedProxies")) {
            c.trustedProxies = j.at("trustedProxies").get<std::vector<std::string>>();
        }
        if (j.contains("remoteConfig")) {
            // Only flat values are let through; nested objects, arrays and null are refused by key
            // name.
            for (const auto& [key, value] : j.at("remoteConfig").items()) {
                if (value.is_structured() || value.is_null()) {
                    error = path + ": remoteConfig \"" + key + "\" must be a number, text or bool";
                    return std::nullopt;
                }
            }
            // Kept as text ready to send. The json type sorts object keys, so they come out in
            // alphabetical order, not in the file's.
            c.remoteConfig = j.at("remoteConfig").dump();
        }
    } catch (const nlohmann::json::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
    return c;
}

namespace {

// Bounded so that the arithmetic below cannot overflow whatever the file says.
long long boundedOffset(long long offsetMinutes) {
    // At the bound, 5,000,000 minutes are 300,000,000 seconds, about nine and a half years either
    // way; a larger offset is cut to that without an error.
    return offsetMinutes < -5'000'000  ? -5'000'000
           : offsetMinutes > 5'000'000 ? 5'000'000
                                       : offsetMinutes;
}

}  // namespace

std::optional<long long> ServerConfig::unixTime(std::string& error) const {
    const long long offset = boundedOffset(offsetMinutes) * 60;
    // Without a fixed clock this is real Unix time plus the offset. With one, each call gives the
    // same number, so time does not advance: "05.03.2021 23:00" with offset 0 is always
    // 1614985200.
    if (!fixedClock) return static_cast<long long>(std::time(nullptr)) + offset;
    std::tm tm{};
    if (!parseClock(*fixedClock, tm)) {
        error = "clock.fixed must be \"dd.MM.yyyy HH:mm\", not \"" + *fixedClock + "\"";
        return std::nullopt;
    }
    return static_cast<long long>(timegm(&tm)) + offset;
}

std::string ServerConfig::clientOf(const std::string& peer, const std::string& forwarded) const {
    bool trusted = false;
    // Proxies are matched as exact text, so the config must spell an address just as the server
    // reports the peer.
    for (const std::string& proxy : trustedProxies)
        trusted = trusted || proxy == peer;
    if (!trusted) return peer;
    // Only the last entry is the one the listed proxy added; those before it arrived with the
    // request and may say anything. From "a, b" the client is "b", and a header without a comma is
    // taken whole.
    const std::size_t comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    while (!last.empty() && last.front() == ' ')
        last.erase(0, 1);
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    // An address is short; anything else is not one the proxy wrote.
    return last.empty() || last.size() > 64 ? peer : last;
}

std::optional<std::string> ServerConfig::systemTime(std::string& error) const {
    const long long offset = boundedOffset(offsetMinutes);
    std::tm tm{};
    if (fixedClock) {
        if (!parseClock(*fixedClock, tm)) {
            error = "clock.fixed must be \"dd.MM.yyyy HH:mm\", not \"" + *fixedClock + "\"";
            return std::nullopt;
        }
        // The fixed text is read and written back as UTC, so the machine's time zone does not
        // shift it. The offset carries over dates: "05.03.2021 23:00" with 90 minutes gives
        // "06.03.2021 00:30".
        std::time_t t = timegm(&tm) + static_cast<std::time_t>(offset * 60);
        gmtime_r(&t, &tm);
    } else {
        // The running clock is shown in the machine's own time zone, unlike the fixed one.
        std::time_t t = std::time(nullptr) + static_cast<std::time_t>(offset * 60);
        localtime_r(&t, &tm);
    }
    return format(tm);
}

}  // namespace lettrail::server
