#include "AccountApi.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <nlohmann/json.hpp>

#include "AccountSecrets.h"
#include "AccountStore.h"
#include "ServerConfig.h"

namespace lettrail::server {

namespace {

using nlohmann::ordered_json;

// The position is the index into the progress arrays, both when parse() reads the members and when
// success() writes them, so the order must not change.
const char* const kProgressFields[] = {"s1data", "s2data", "s3data", "s4data"};

// What parse() accepted. An empty progress text stands for a member that was missing, null or
// empty, and an empty email or password is left for the action to judge.
struct PlayerRequest {
    std::string email;
    std::string password;
    std::array<std::string, 4> progress;
    // Optional, so that an update can tell a sent 0, which is stored, from a missing member, which
    // keeps the stored amount.
    std::optional<std::int32_t> diamond;
};

// The text for the answer's "message". UNKNOWN_ERROR has no case of its own and comes from the
// default, as would a code added without one here.
const char* nameOf(int code) {
    switch (code) {
        case AccountApi::EMAIL_ALERADY_EXISTS:
            return "EMAIL_ALERADY_EXISTS";
        case AccountApi::USER_REGISTERED_SUCCESSFULLY:
            return "USER_REGISTERED_SUCCESSFULLY";
        case AccountApi::LOGGED_IN_SUCCESSFULLY:
            return "LOGGED_IN_SUCCESSFULLY";
        case AccountApi::NO_SUCH_USER:
            return "NO_SUCH_USER";
        case AccountApi::MISSING_FIELDS:
            return "MISSING_FIELDS";
        case AccountApi::DAILY_LIMIT_EXCEEDED:
            return "DAILY_LIMIT_EXCEEDED";
        case AccountApi::SUCCESS:
            return "SUCCESS";
        case AccountApi::AUTH_ERROR:
            return "AUTH_ERROR";
        case AccountApi::BAD_FORMAT:
            return "BAD_FORMAT";
        default:
            return "UNKNOWN_ERROR";
    }
}

// The status is both returned for the HTTP reply and repeated in the body, so the two always
// agree.
AccountAnswer answer(int status, int code) {
    ordered_json a;
    a["httpStatus"] = status;
    a["resultCode"] = code;
    a["message"] = nameOf(code);
    return {status, a.dump()};
}

// The player record with every member of the game's record, in its order, so that a reader
// that fills the members in order finds each where it expects it.
AccountAnswer success(int code, const StoredAccount& account, const std::string& password,
                      const std::string& accessToken, const std::string& refreshToken) {
    // ordered_json writes members in the order they are assigned; the plain json type would sort
    // them by name.
    ordered_json p;
    p["id"] = 0;
    p["email"] = account.email;
    p["nick"] = "";
    for (int i = 0; i < 4; ++i)
        p[kProgressFields[i]] = account.progress[i];
    p["s5data"] = "";
    p["diamond"] = account.diamond;
    p["noads"] = false;
    p["fbId"] = 0;
    p["servicesToken"] = "";
    // The plain password goes back to the player. After a registration this is the one chance to
    // tell it, as the account record carries just its hash.
    p["password"] = password;
    p["accessToken"] = accessToken;
    p["refreshToken"] = refreshToken;
    for (const char* empty : {"device", "deviceId", "appVer", "comment", "language"})
        p[empty] = "";
    ordered_json a;
    a["orvPlayer"] = std::move(p);
    a["httpStatus"] = 200;
    a["resultCode"] = code;
    a["message"] = nameOf(code);
    a["accessToken"] = accessToken;
    a["refreshToken"] = refreshToken;
    return {200, a.dump()};
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Narrows a half-open range from both ends: " ab " ends with from 1 and to 3. A text of blanks
// alone brings from up to to and gives an empty string.
std::string trimmed(const std::string& s) {
    std::size_t from = 0, to = s.size();
    while (from < to && blank(s[from]))
        ++from;
    while (to > from && blank(s[to - 1]))
        --to;
    return s.substr(from, to - from);
}

// A missing member or null stays empty; any other type is refused, as is an oversized text.
bool readText(const nlohmann::json& j, const char* key, std::size_t max, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    // The limit counts bytes, not characters. On a refusal the text may already be in out, so
    // callers must drop it.
    return out.size() <= max;
}

// The unsigned case must come first: is_number_integer() is also true for unsigned values, and one
// such as 18446744073709551615 read as long long would turn into -1 and pass. Fractional notation
// is refused, even 5.0.
bool fitsInt32(const nlohmann::json& v) {
    constexpr long long lowest = std::numeric_limits<std::int32_t>::min(),
                        highest = std::numeric_limits<std::int32_t>::max();
    if (v.is_number_unsigned()) return v.get<unsigned long long>() <= highest;
    if (!v.is_number_integer()) return false;
    const long long n = v.get<long long>();
    return n >= lowest && n <= highest;
}

// nullopt: the answer to give instead (the body cannot be used).
std::optional<AccountAnswer> parse(const std::string& body, PlayerRequest& r) {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return answer(400, AccountApi::BAD_FORMAT);
    std::string email;
    // Room for the blanks a typed address may carry; the trimmed one is checked below.
    if (!readText(j, "email", AccountApi::kMaxEmail + 64, email) ||
        !readText(j, "password", AccountApi::kMaxPassword, r.password)) {
        return answer(200, AccountApi::BAD_FORMAT);
    }
    for (int i = 0; i < 4; ++i) {
        if (!readText(j, kProgressFields[i], AccountApi::kMaxProgress, r.progress[i]))
            return answer(200, AccountApi::BAD_FORMAT);
        // SQLite would keep the NUL and PostgreSQL's text cut the string at it: the two stores
        // would hand back different progress, so neither takes it.
        if (r.progress[i].find('\0') != std::string::npos)
            return answer(200, AccountApi::BAD_FORMAT);
    }
    if (auto it = j.find("diamond"); it != j.end() && !it->is_null()) {
        if (!fitsInt32(*it)) return answer(200, AccountApi::BAD_FORMAT);
        r.diamond = static_cast<std::int32_t>(it->get<long long>());
    }
    r.email = AccountApi::normalEmail(email);
    if (r.email.size() > AccountApi::kMaxEmail) return answer(200, AccountApi::BAD_FORMAT);
    // The server's passwords have no blanks; a phone's keyboard may add one.
    r.password = trimmed(r.password);
    return std::nullopt;
}

// Makes a fresh token pair. The plain tokens leave through access and refresh for the answer,
// while the returned rows hold their hashes and expiry times: with now 1000 and a lifetime of 3600
// seconds, a row expires at 4600.
std::vector<StoredToken> newTokens(const ServerConfig& config, std::int64_t now,
                                   std::string& access, std::string& refresh) {
    access = AccountSecrets::newToken();
    refresh = AccountSecrets::newToken();
    return {{"access", AccountSecrets::tokenHash(access), now + config.accessTokenSeconds},
            {"refresh", AccountSecrets::tokenHash(refresh), now + config.refreshTokenSeconds}};
}

AccountAnswer storeFailed(const std::function<void(const std::string&)>& log,
                          const std::string& error) {
    log("accounts: " + error);
    return answer(500, AccountApi::UNKNOWN_ERROR);
}

AccountAnswer limited() {
    return answer(429, AccountApi::DAILY_LIMIT_EXCEEDED);
}

// The stored progress with the request's: an empty string is never progress the game writes, so
// the stored one is kept; a missing diamond count keeps the stored one too.
void merge(const PlayerRequest& r, const StoredAccount& stored, AccountChange& change) {
    change.save = true;
    for (int i = 0; i < 4; ++i)
        change.progress[i] = r.progress[i].empty() ? stored.progress[i] : r.progress[i];
    change.diamond = r.diamond.value_or(stored.diamond);
}

bool localChar(unsigned char c) {
    if (c >= 0x80) return true;  // UTF-8 of an internationalised address
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
    // separately.
    return std::strchr("!#$%&'*+/=?^_`{|}~.-", c) != nullptr && c != '\0';
}

// Control and format characters (categories Cc and Cf: U+0000, U+0009, U+200B, U+202E, U+FEFF
// and the like) are invisible or reorder what is shown, so an address holding one reads as
// another address; malformed UTF-8 is no address either.
bool visibleCharacters(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
        const std::int8_t type = u_charType(c);
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) return false;
    }
    return true;
}

bool labelChar(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string AccountApi::normalEmail(const std::string& email) {
    std::string e = trimmed(email);
    for (char& c : e) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return e;
}

bool AccountApi::validEmail(const std::string& email) {
    if (email.size() > kMaxEmail || !visibleCharacters(email)) return false;
    const std::size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || at > 64 ||
        email.find('@', at + 1) != std::string::npos)
        return false;
    const std::string local = email.substr(0, at), domain = email.substr(at + 1);
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos)
        return false;
    for (unsigned char c : local) {
        if (!localChar(c)) return false;
    }
    // Labels of 1 to 63 characters without a hyphen at either end; at least two of them.
    int labels = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = domain.find('.', from);
        const std::string label = domain.substr(from, dot == std::string::npos ? dot : dot - from);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (unsigned char c : label) {
            if (!labelChar(c) && c != '-') return false;
        }
        ++labels;
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return labels >= 2;
}

struct AccountApi::Request {
    PlayerRequest player;
    AccountStore& store;
    const ServerConfig& config;
    const std::string& client;
    std::int64_t now;
    const std::function<void(const std::string&)>& log;
    const std::string& key;  ///< of the fast hash

    std::string pairKey() const { return "pair:" + client + " " + player.email; }
    std::string clientKey() const { return "client:" + client; }
    /// Whether the counts of pairKey() and clientKey(), in that order, are past their limits.
    bool over(const std::vector<long long>& counts) const {
        return counts.size() == 2 && (counts[0] > config.loginFailuresPerAddress ||
                                      counts[1] > config.loginFailuresPerClient);
    }
};

AccountApi::AccountApi(std::string database)
    : pool_(std::move(database)), ownKey_(AccountSecrets::newFastKey()) {}

AccountAnswer AccountApi::newPlayer(const Request& q) {
    const PlayerRequest& r = q.player;
    const ServerConfig& config = q.config;
    if (r.email.empty()) return answer(200, AccountApi::MISSING_FIELDS);
    if (!AccountApi::validEmail(r.email)) return answer(200, AccountApi::BAD_FORMAT);
    std::string error;
    // Counted before the hash, the costly part: a flood of registrations from one client is
    // refused before it takes the hashing places every login needs.
    const auto counts = q.store.countAttempts({"register:" + q.client}, q.now,
                                              config.registrationWindowSeconds, error);
    if (!counts) return storeFailed(q.log, error);
    if (counts->front() > config.registrationsPerClient) return limited();
    const std::string password = AccountSecrets::newPassword();
    StoredAccount account;
    account.email = r.email;
    account.progress = r.progress;
    account.diamond = r.diamond.value_or(0);
    auto hash = hasher_.hash(password, config.passwordOpsLimit, config.passwordMemLimitKiB,
                             config.passwordHashers);
    if (!hash) return storeFailed(q.log, "no memory for the password hash");
    account.passwordHash = *hash;
    account.fastHash = AccountSecrets::fastHash(password, q.key);
    std::string access, refresh;
    switch (q.store.create(account, newTokens(config, q.now, access, refresh), q.now, error)) {
        case AccountStore::Created::Created:
            return success(AccountApi::USER_REGISTERED_SUCCESSFULLY, account, password, access,
                           refresh);
        case AccountStore::Created::Exists:
            return answer(200, AccountApi::EMAIL_ALERADY_EXISTS);
        case AccountStore::Created::Failed:
            break;
    }
    return storeFailed(q.log, error);
}

AccountAnswer AccountApi::login(const Request& q) {
    const PlayerRequest& r = q.player;
    const ServerConfig& config = q.config;
    const bool valid = AccountApi::validEmail(r.email);
    std::string error;
    // Counted before the check, both in one statement: concurrent guesses on any number of
    // servers cannot slip past the limit together. A good password takes its count back.
    const auto counts =
        valid ? q.store.countAttempts({q.pairKey(), q.clientKey()}, q.now,
                                      config.loginWindowSeconds, error)
              : q.store.countAttempts({q.clientKey()}, q.now, config.loginWindowSeconds, error);
    if (!counts) return storeFailed(q.log, error);
    if (valid ? q.over(*counts) : counts->front() > config.loginFailuresPerClient) return limited();

    std::optional<StoredAccount> account = valid ? q.store.find(r.email, error) : std::nullopt;
    if (!error.empty()) return storeFailed(q.log, error);
    if (!account) {
        // As slow as a wrong password, so the time does not tell which addresses exist.
        hasher_.hash(r.password, config.passwordOpsLimit, config.passwordMemLimitKiB,
                     config.passwordHashers);
        return answer(200, AccountApi::NO_SUCH_USER);
    }
    if (!hasher_.matches(account->passwordHash, r.password, config.passwordHashers))
        return answer(200, AccountApi::NO_SUCH_USER);
    std::string newHash;
    if (AccountSecrets::needsRehash(account->passwordHash, config.passwordOpsLimit,
                                    config.passwordMemLimitKiB)) {
        newHash = hasher_
                      .hash(r.password, config.passwordOpsLimit, config.passwordMemLimitKiB,
                            config.passwordHashers)
                      .value_or("");
    }
    // An older account, or one whose fast hash was made with another key, gets one now.
    const std::string fast = AccountSecrets::fastMatches(account->fastHash, r.password, q.key) ==
                                     AccountSecrets::FastCheck::Matches
                                 ? std::string()
                                 : AccountSecrets::fastHash(r.password, q.key);
    std::string access, refresh;
    if (!q.store.issueTokens(account->id, newTokens(config, q.now, access, refresh), newHash, fast,
                             {{q.pairKey(), true}, {q.clientKey(), false}}, q.now, error)) {
        return storeFailed(q.log, error);
    }
    return success(AccountApi::LOGGED_IN_SUCCESSFULLY, *account, r.password, access, refresh);
}

AccountAnswer AccountApi::update(const Request& q) {
    const PlayerRequest& r = q.player;
    const ServerConfig& config = q.config;
    std::string error;
    if (!AccountApi::validEmail(r.email)) {
        const auto counts =
            q.store.countAttempts({q.clientKey()}, q.now, config.loginWindowSeconds, error);
        if (!counts) return storeFailed(q.log, error);
        return counts->front() > config.loginFailuresPerClient
                   ? limited()
                   : answer(200, AccountApi::AUTH_ERROR);
    }
    // The fast check, read and write in one transaction. A wrong password (or no such account)
    // is counted in the same transaction; the check itself is too quick to be worth refusing
    // unchecked, and a right one is never refused. nullopt: no fast hash to check against.
    std::string slowHash;
    auto tryFast = [&]() -> std::optional<AccountAnswer> {
        enum class Fast { Applied, Wrong, Unchecked } fast = Fast::Wrong;
        const auto counts = q.store.updateAccount(
            r.email,
            [&](const StoredAccount* account) {
                AccountChange change;
                const auto check =
                    account ? AccountSecrets::fastMatches(account->fastHash, r.password, q.key)
                            : AccountSecrets::FastCheck::Differs;
                if (check == AccountSecrets::FastCheck::OtherKey) {
                    fast = Fast::Unchecked;
                    slowHash = account->passwordHash;
                } else if (check == AccountSecrets::FastCheck::Matches) {
                    fast = Fast::Applied;
                    merge(r, *account, change);
                } else {
                    fast = Fast::Wrong;
                    change.failed = {q.pairKey(), q.clientKey()};
                }
                return change;
            },
            q.now, config.loginWindowSeconds, error);
        if (!counts) return storeFailed(q.log, error);
        if (fast == Fast::Applied) return answer(200, AccountApi::SUCCESS);
        if (fast == Fast::Wrong)
            return q.over(*counts) ? limited() : answer(200, AccountApi::AUTH_ERROR);
        return std::nullopt;
    };
    if (auto done = tryFast()) return *done;
    // One Argon2id check of an account at a time on this server: the updates that waited find
    // the fast hash it wrote, instead of each counting an attempt of its own, which a burst of
    // more than the limit's number of saves would take for guessing.
    std::lock_guard<std::mutex> oneAtATime(
        slowChecks_[std::hash<std::string>()(r.email) % slowChecks_.size()]);
    if (auto done = tryFast()) return *done;

    // No fast hash to check against: the Argon2id one, counted first as a login is.
    const auto slowCounts = q.store.countAttempts({q.pairKey(), q.clientKey()}, q.now,
                                                  config.loginWindowSeconds, error);
    if (!slowCounts) return storeFailed(q.log, error);
    if (q.over(*slowCounts)) return limited();
    if (!hasher_.matches(slowHash, r.password, config.passwordHashers))
        return answer(200, AccountApi::AUTH_ERROR);
    bool found = false;
    const auto written = q.store.updateAccount(
        r.email,
        [&](const StoredAccount* account) {
            AccountChange change;
            if (!account) return change;
            found = true;
            merge(r, *account, change);
            change.fastHash = AccountSecrets::fastHash(r.password, q.key);
            change.forgiven = {{q.pairKey(), true}, {q.clientKey(), false}};
            return change;
        },
        q.now, config.loginWindowSeconds, error);
    if (!written) return storeFailed(q.log, error);
    return answer(200, found ? AccountApi::SUCCESS : AccountApi::AUTH_ERROR);
}

AccountAnswer AccountApi::handle(Action action, const std::string& body, const ServerConfig& config,
                                 const std::string& client, std::int64_t now,
                                 const std::function<void(const std::string&)>& log) {
    PlayerRequest r;
    if (auto refused = parse(body, r)) return *refused;
    if (action != Action::NewPlayer && (r.email.empty() || r.password.empty()))
        return answer(200, AccountApi::MISSING_FIELDS);
    std::string error;
    StoreSettings settings;
    settings.connectTimeoutMs = config.databaseConnectTimeoutMs;
    settings.statementTimeoutMs = config.databaseStatementTimeoutMs;
    AccountStorePool::Lease store = pool_.lease(settings, config.databasePoolSize, error);
    if (!store) return storeFailed(log, error);
    const Request q{std::move(r),
                    *store,
                    config,
                    client,
                    now,
                    log,
                    config.passwordKey.empty() ? ownKey_ : config.passwordKey};
    switch (action) {
        case Action::NewPlayer:
            return newPlayer(q);
        case Action::Login:
            return login(q);
        case Action::Update:
            break;
    }
    return update(q);
}

}  // namespace lettrail::server
