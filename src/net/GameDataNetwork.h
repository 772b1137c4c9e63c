#pragma once
// GameDataNetwork: the player account API. Registers a new player (the first save), logs in to
// restore a saved game, and sends the whole progress after every finished level. It sits on the
// scene object GlobalManager::networkControls; the save and load panel (SaveLoadManager) starts
// registration and login and shows their outcome.
//
// Every request is a POST of an OrvPlayer to `api` + path, answered with a RemoteData record; it
// is never retried and is abandoned with the scene. Without an account server configured a
// request fails at once, as a network error would.
//
// What counts as success: the transfer ended with a 2xx status AND the body says httpStatus 200
// with the success code. A transport failure is a failure whatever the body says, and a body
// status other than 200 is one even after a transport 200.
//
// Traps:
//  - A login never half-restores: the whole answer is read and checked first (player record,
//    password, address, progress strings, claimed-gift key), then everything applied is written
//    in one store transaction, and only then the game restarts. A missing `orvPlayer`, an empty
//    password or address, or a member of the wrong kind leaves the local game as it was.
//  - The tokens are taken from `orvPlayer` first, from the top-level fields when it has none.
//  - The password and the tokens are log secrets from the moment they are typed or received;
//    no request or answer body is ever written to the log.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/Manager.h"
#include "net/OrvPlayer.h"
#include "net/RemoteData.h"
#include "platform/HttpClient.h"

namespace lettrail {

class SaveLoadManager;

class GameDataNetwork : public Manager {
public:
    static constexpr const char* kName = "GameDataNetwork";
    /// Seconds: every account answer must arrive within this.
    static constexpr double kTimeout = 5.0;

    explicit GameDataNetwork(Engine& engine) : Manager(engine, kName) {}
    void awake() override;

    // --- fields, in declaration order -----------------------------------------------------------
    std::int32_t EMAIL_ALERADY_EXISTS = 100;
    std::int32_t NICK_ALREADY_EXISTS = 1;
    std::int32_t USER_REGISTERED_SUCCESSFULLY = 200;
    std::int32_t LOGIN_FAILED = 300;
    std::int32_t LOGGED_IN_SUCCESSFULLY = 400;
    std::int32_t INVALID_SOCIAL_TOKEN = 410;
    std::int32_t NO_SUCH_USER = 500;
    std::int32_t MISSING_FIELDS = 600;
    std::int32_t DAILY_LIMIT_EXCEEDED = 700;
    std::int32_t FAL_ORDERED_SUCCESSFULLY = 800;
    std::int32_t SPECIAL_FAL_ORDERED_SUCCESSFULLY = 803;
    std::int32_t QUESTION_ORDERED_SUCCESSFULLY = 801;
    std::int32_t NIYET_ORDERED_SUCCESSFULLY = 802;
    std::int32_t FAL_ORDERABLE = 810;
    std::int32_t UNKNOWN_ERROR = 900;
    std::int32_t SUCCESS = 1000;
    std::int32_t BAD_FORMAT = 1001;
    std::int32_t AUTH_ERROR = 1002;
    std::int32_t NOT_ENOUGH_COIN = 1003;
    std::int32_t NOT_ENOUGH_DIAMOND = 1015;
    std::int32_t NO_SUCH_ELEMENT = 1004;
    std::int32_t NOT_AVAILABLE_FOR_NOW = 1005;
    std::int32_t NOT_ENOUGH_CORE = 1006;
    std::int32_t ROOM_LIMIT_EXCEEDED = 1007;
    std::int32_t ROOM_IS_LOCKED = 1008;
    std::int32_t NO_DATA = 1009;
    std::string api;  ///< the account API base URL (not the basics one)
    std::string newPlayer = "/orvuser/player/newplayer";
    std::string loadPlayer = "/orvuser/player/login";
    std::string updatePlayer = "/orvuser/player/updatedata";
    std::string comment = "/orvuser/comment";

    // --- operations -----------------------------------------------------------------------------
    /// Registers `email` (as typed) with the progress of all four languages.
    void createNewPlayer(const std::string& email);
    /// Logs in with the typed address and password; in the background nothing is shown.
    void loadPlayerData(const std::string& email, const std::string& password,
                        bool runAtBackground);
    /// Logs in with the stored address and password when both are stored (empty text allowed).
    void loadPlayerData(bool runAtBackground);
    /// Sends the whole progress when both are non-empty; a player without an account sends
    /// nothing.
    void updateServer(const std::string& email, const std::string& password);
    void updateServer();

    /// The answer handlers (what the requests' callbacks run; public so that a test can feed an
    /// answer directly).
    void handleNewPlayer(const HttpResult& result);
    void handleLogin(bool runAtBackground, const HttpResult& result);
    void handleUpdate(const HttpResult& result);

private:
    void newPlayerAction(const std::string& email);
    void loadAction(const std::string& email, const std::string& password, bool runAtBackground);
    void updateServerAction(const std::string& email, const std::string& password);
    void post(const std::string& path, const OrvPlayer& player,
              std::function<void(HttpResult)> done);
    /// The answer's record, with the password and tokens registered as log secrets before any
    /// line is written. Unreadable: none, and `wrongKind` tells whether it was JSON at all.
    std::optional<RemoteData> readAnswer(const std::string& body, bool& wrongKind);
    SaveLoadManager* panel() const;
    void loginFailed(bool runAtBackground);
};

}  // namespace lettrail
