#pragma once
// AccountApi: the player account requests of lettrail-server.
//
//   POST /orvuser/player/newplayer   register: the server makes the password and answers it
//   POST /orvuser/player/login       restore a saved game with address and password
//   POST /orvuser/player/updatedata  replace the saved progress (address and password again)
//
// Each takes the game's player record (`OrvPlayer`) as its JSON body and answers with the
// game's answer record {"orvPlayer": {…}, "httpStatus": 200, "resultCode": N, "message": NAME,
// "accessToken": …, "refreshToken": …}; the player record (every member, in the record's order)
// and the tokens, in it and beside it, only in a registration's or a login's success.
//
//   newplayer   200 registered (with the password made)   100 address taken
//   login       400 logged in (progress, diamonds, new tokens)   500 wrong address or password
//   updatedata  1000 stored                                1002 wrong address or password
//   any         600 address or password missing   1001 a member of the wrong kind or too long,
//               a progress string with a NUL in it, or (registration) an address that is none
//
// The HTTP status and "httpStatus" agree: 200 whenever the request was understood, whatever its
// result code; 400 (code 1001) for a body that is no JSON object, 429 (code 700) while failed
// logins or a client's registrations are limited, 500 (code 900) when the store fails or does not
// answer in time.
//
// Addresses are compared trimmed and with ASCII letters in lower case; the answer carries the
// address in that form. A wrong password and an address without account get the same answer in
// about the same time. Every attempt counts against its (address, client) pair and its client
// before the check, and a right password takes its count back; past the configured number within
// the window further logins are refused unchecked until the window ends. So a stranger's wrong
// guesses limit the stranger, never the owner on another client.
//
// A login checks the Argon2id hash (at most the configured number at once, see PasswordHasher);
// an update checks the keyed fast hash kept beside it (AccountSecrets::fastHash), which every
// successful Argon2id check and every registration writes; an account without one yet (or with
// one of another key) has its update checked by Argon2id once. An update whose password passes
// the fast check is applied even while its pair is limited: the check costs nothing, and the
// owner's saves must not wait out someone else's guessing. An update reads and writes the
// account in one transaction; an empty progress string keeps the stored one.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "AccountStorePool.h"
#include "PasswordHasher.h"

namespace lettrail::server {

struct ServerConfig;

struct AccountAnswer {
    int status = 200;  ///< HTTP status; the same number as the body's "httpStatus"
    std::string body;  ///< JSON text
};

class AccountApi {
public:
    static constexpr int EMAIL_ALERADY_EXISTS = 100;
    static constexpr int USER_REGISTERED_SUCCESSFULLY = 200;
    static constexpr int LOGGED_IN_SUCCESSFULLY = 400;
    static constexpr int NO_SUCH_USER = 500;
    static constexpr int MISSING_FIELDS = 600;
    static constexpr int DAILY_LIMIT_EXCEEDED = 700;
    static constexpr int UNKNOWN_ERROR = 900;
    static constexpr int SUCCESS = 1000;
    static constexpr int BAD_FORMAT = 1001;
    static constexpr int AUTH_ERROR = 1002;

    static constexpr std::size_t kMaxEmail = 254;     ///< bytes, as mail addresses allow
    static constexpr std::size_t kMaxPassword = 128;  ///< bytes; the server's are 12
    static constexpr std::size_t kMaxProgress = 128;  ///< bytes of one progress string

    enum class Action { NewPlayer, Login, Update };

    /// The accounts in `database` (AccountStore::open); one object serves every request of a
    /// server, from any thread, keeping its connections and hashing memory between them.
    explicit AccountApi(std::string database);
    AccountApi(const AccountApi&) = delete;
    AccountApi& operator=(const AccountApi&) = delete;

    /// Handles one request with the settings of `config`. `client` is the caller's address,
    /// `now` Unix seconds. `log` gets one line when the store fails; no line carries a password
    /// or a token.
    AccountAnswer handle(Action action, const std::string& body, const ServerConfig& config,
                         const std::string& client, std::int64_t now,
                         const std::function<void(const std::string&)>& log);

    /// The hashing of this object's requests, for looking at its limit.
    PasswordHasher& hasher() { return hasher_; }

    /// `email` trimmed of blanks, ASCII letters lowered.
    static std::string normalEmail(const std::string& email);
    /// Whether a normalised address has the form local@domain.tld (ASCII or UTF-8, no blanks,
    /// quotes or brackets, labels of letters, digits and inner hyphens), well-formed UTF-8
    /// without control or format characters (Cc, Cf: no bidi override, no zero-width space).
    static bool validEmail(const std::string& email);

private:
    struct Request;
    AccountAnswer newPlayer(const Request& r);
    AccountAnswer login(const Request& r);
    AccountAnswer update(const Request& r);

    AccountStorePool pool_;
    PasswordHasher hasher_;
    /// The fast hash's key when the config names none: this process's own.
    const std::string ownKey_;
    /// Held by an update checked by Argon2id, one of them for each address (by its hash).
    std::array<std::mutex, 64> slowChecks_;
};

}  // namespace lettrail::server
