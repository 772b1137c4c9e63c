#pragma once
// ServerConfig: the operator's settings of lettrail-server, one JSON file. The server checks it
// before it listens and refuses to start on a fault; it then reads it again when it changes or on
// SIGHUP (ConfigWatcher), so a changed clock, report code or tuning value takes effect within a
// moment; a file made faulty while running is logged once and the last good one stays in force.
//
//   {
//     "reportCode": "LT7R4K",               six letters or digits the game sends with a report
//                                           (the default is the game's own default code)
//     "reportsPerHour": 30,                 reports one client may send in an hour
//     "clock": { "fixed": "05.03.2021 23:00", "offsetMinutes": 0 },
//     "tuning": { "adFreqInSec": 180, "startAdLevel": 3, "diamondAdAmount": 30,
//                 "diamondIpucuCost": 20, "diamondGameGiftVal": 50 },
//     "passwordCost": { "opsLimit": 2, "memLimitKiB": 65536 },   Argon2id cost of new hashes
//     "tokenSeconds": { "access": 3600, "refresh": 2592000 },    lifetime of issued tokens
//     "loginLimit": { "perAddress": 10, "perClient": 50, "windowSeconds": 900 },
//     "trustedProxies": [ "127.0.0.1" ],   whose X-Forwarded-For names the client (last entry)
//     "remoteConfig": { "interstitial_level": 15 },              served as it is by GET /config
//     "passwordKey": "<64 hex digits>",    key of the fast hash updates check (see below)
//     "passwordHashers": 14,               Argon2id hashes at a time (default: cores - 1)
//     "registrationLimit": { "perClient": 30, "windowSeconds": 600 },
//     "database": { "connectTimeoutMs": 2000, "statementTimeoutMs": 3000, "poolSize": 16 }
//     "http": { "headerMilliseconds": 5000, "bodyMilliseconds": 5000, "writeMilliseconds": 5000,
//               "maxHeaderBytes": 16384, "maxHeaders": 100, "ioThreads": 0, "workers": 0,
//               "queue": 1024, "queueMilliseconds": 3000, "stopMilliseconds": 10000 }
//   }
//
// Every member is optional; any other key is a fault, as is a value of another type or out of
// range (the fault names the key: "loginLimit.perAddress" must be from 1 to 1000000000).
// Without "fixed" the clock is the machine's local time; the offset
// moves either. The same clock dates token expiry and the login limit's window. A tuning value left
// out is sent as 0, which the game ignores (it keeps its own). The password cost applies to hashes
// made from then on; a stored hash keeps the cost it was made with until its owner's next login
// rehashes it. Its minimum (opsLimit 1, memLimitKiB 8) is for tests only: it makes a stolen hash
// cheap to attack. "passwordKey" is a secret like the report code: kept in this file, never in the
// database. Without it each server process draws a key of its own at start, which holds until it
// stops; accounts then go back to one Argon2id check after every restart (or on another server).

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lettrail::server {

struct ServerConfig {
    static constexpr const char* kDefaultReportCode = "LT7R4K";

    std::string reportCode = kDefaultReportCode;
    int reportsPerHour = 30;
    std::optional<std::string> fixedClock;  ///< "dd.MM.yyyy HH:mm"
    long long offsetMinutes = 0;
    std::map<std::string, int> tuning;
    unsigned long long passwordOpsLimit = 2;
    unsigned long long passwordMemLimitKiB = 65536;
    long long accessTokenSeconds = 3600;
    long long refreshTokenSeconds = 30LL * 24 * 3600;
    /// Failed logins (and updates with a wrong password) allowed per (address, client) pair
    /// ("perAddress", the name it had when it counted the address alone) and per client within
    /// windowSeconds of the first; the login after them is refused unchecked.
    long long loginFailuresPerAddress = 10;
    long long loginFailuresPerClient = 50;
    long long loginWindowSeconds = 900;
    /// Addresses of the reverse proxies in front of the server. A request from one of them is
    /// counted for the client that the right-most entry of its X-Forwarded-For that is no
    /// trusted proxy names; from anywhere else the header is ignored, so a client cannot dodge
    /// its limit by writing one. The report limit, the login limit and the access log all use
    /// that client.
    std::vector<std::string> trustedProxies;
    /// The "remoteConfig" object as JSON text; "{}" when the file has none.
    std::string remoteConfig = "{}";

    // --- the accounts under load ---
    /// The key of AccountSecrets::fastHash (32 bytes); empty when the file names none.
    std::string passwordKey;
    /// Argon2id hashes running at once; more wait. The machine's cores less one by default.
    int passwordHashers = defaultPasswordHashers();
    /// Registrations (well-formed ones, taken or not) per client within windowSeconds of its
    /// first; past them 429 with code 700, as failed logins.
    long long registrationsPerClient = 30;
    long long registrationWindowSeconds = 600;
    /// How long a request waits to connect to the database and for each statement's answer
    /// (kept under the game's 5 s time-out), and how many idle connections are kept.
    int databaseConnectTimeoutMs = 2000;
    int databaseStatementTimeoutMs = 3000;
    int databasePoolSize = 16;
    static int defaultPasswordHashers();
    /// The HTTP layer's settings, taken at the start only: a listening server keeps its threads,
    /// queue and time-outs until it is restarted.
    struct Http {
        long long headerMilliseconds = 5000;   ///< for a request's line and headers (idle included)
        long long bodyMilliseconds = 5000;     ///< for its body
        long long writeMilliseconds = 5000;    ///< for a client to take part of an answer
        long long maxHeaderBytes = 16 * 1024;  ///< all the headers of one request
        long long maxHeaders = 100;
        long long ioThreads = 0;  ///< 0: half the cores, at least 2
        long long workers = 0;    ///< threads of the database and hashing routes; 0: one a core
        long long queue = 1024;   ///< requests waiting for a worker; one more is refused (503)
        /// A queued request not started this long after its headers came is refused (503): the
        /// game's client gives up after 5 s, and work done for it then is work for nobody. The
        /// rest of the 5 s is for the work itself, a hash and the store, slower under load.
        long long queueMilliseconds = 3000;
        long long stopMilliseconds = 10000;  ///< SIGTERM: how long requests in flight may take
    } http;

    /// The file at `path` (the defaults for an empty path); nullopt with `error` naming the file
    /// and the fault when it is missing, unreadable, not JSON (with the line and column), or has
    /// an unknown key or a value of the wrong type or out of range.
    static std::optional<ServerConfig> load(const std::string& path, std::string& error);

    /// The server's local time as "dd.MM.yyyy HH:mm", after the fixed clock and the offset;
    /// nullopt (with `error`) when "fixed" is not in that form.
    std::optional<std::string> systemTime(std::string& error) const;
    /// The same clock in Unix seconds (the fixed clock read as UTC), for token lifetimes and the
    /// login limit's window; nullopt (with `error`) as for systemTime().
    std::optional<long long> unixTime(std::string& error) const;
    /// The client a request from `peer` with the X-Forwarded-For text `forwarded` stands for.
    std::string clientOf(const std::string& peer, const std::string& forwarded) const;
};

}  // namespace lettrail::server
