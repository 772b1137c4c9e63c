/*
 * Keeps a player's account in step with a server: registering an address, logging in to restore
 * the progress kept there, and sending the current progress. The public calls end in an action
 * that builds an OrvPlayer and hands it to post(), whose callback leads to handleNewPlayer(),
 * handleLogin() or handleUpdate(). Those read the body through readAnswer() and judge the status
 * and result code inside it. PermData is the shared state: registration and login write address,
 * password and tokens there, and updateServer() later sends that address and password. awake()
 * sets the address post() needs, so it belongs before the requests.
 */
#include "net/GameDataNetwork.h"

#include <exception>

#include "board/BoardState.h"
#include "game/Managers.h"
#include "net/LanguageDataProcess.h"
#include "net/NetworkManager.h"
#include "platform/CredentialStore.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "platform/Utf8.h"
#include "progress/PermData.h"
#include "ui/SaveLoadManager.h"

namespace lettrail {

namespace {

// Text that trimming leaves empty counts as missing, so an answer whose password is "  " is
// refused like one with "".
bool blank(const std::string& text) {
    return utf8::trim(text).empty();
}

// The one rule for every answer: the record's tokens first, the top-level ones when it has none.
std::string token(const std::string& inPlayer, const std::string& topLevel) {
    // With "" in the record and "t2" at the top level the result is "t2". When both are empty the
    // result is empty too, and the handlers store it over the token held before.
    return inPlayer.empty() ? topLevel : inPlayer;
}

// The record a registration and an update send: the balance and every language's progress, not
// only the running one's, since a login elsewhere restores them all.
OrvPlayer playerOf(PermData& permData, const std::string& email, const std::string& password) {
    OrvPlayer player;
    player.diamond = permData.diamonds;
    player.email = email;
    player.password = password;
    player.noads = false;
    return LanguageDataProcess(permData).fillPlayerWithLangDataShort(player);
}

}  // namespace

void GameDataNetwork::awake() {
    api = engine().config().servers.accountUrl;
}

// May be null, so callers test it. The handlers ask for it when the answer arrives instead of
// holding on to it from the time of the request.
SaveLoadManager* GameDataNetwork::panel() const {
    return peer(&Managers::saveLoadManager);
}

void GameDataNetwork::createNewPlayer(const std::string& email) {
    newPlayerAction(email);
}

void GameDataNetwork::loadPlayerData(const std::string& email, const std::string& password,
                                     bool runAtBackground) {
    loadAction(email, password, runAtBackground);
}

void GameDataNetwork::loadPlayerData(bool runAtBackground) {
    // Without a stored address and password nothing is sent and no handler runs, so the panel gets
    // no message either.
    if (!engine().prefs().hasKey("email") || !engine().credentials().has("password")) return;
    loadAction(engine().prefs().getString("email"), engine().credentials().get("password"),
               runAtBackground);
}

void GameDataNetwork::updateServer(const std::string& email, const std::string& password) {
    // An empty address or password means there is no account to update. The call ends silently.
    // Registration, which has no password yet, goes through newPlayerAction() instead.
    if (email.empty() || password.empty()) return;
    updateServerAction(email, password);
}

void GameDataNetwork::updateServer() {
    PermData* permData = peer(&Managers::permData);
    if (!permData) return;
    updateServer(permData->email, permData->password);
}

// `done` can run before post() returns, as it does when no server is configured, so a caller must
// have its state ready before calling. The body is written from `player` here, and the caller's
// record need not outlive the call.
void GameDataNetwork::post(const std::string& path, const OrvPlayer& player,
                           std::function<void(HttpResult)> done) {
    if (api.empty()) {
        // Answered like a network error, so the panel does not wait for an answer forever.
        done(HttpResult::failure("no account server configured"));
        return;
    }
    engine().http().send(this,
                         HttpRequest{.method = HttpRequest::Method::Post,
                                     .url = api + path,
                                     .header = "Content-Type: application/json",
                                     .body = player.write(),
                                     .timeoutSeconds = kTimeout},
                         std::move(done));
}

// Gives nullopt for a body that cannot be read, after logging why. `wrongKind` sorts those
// failures: registration and login show an error on the panel when it is set, and otherwise leave
// it at the log line. Callers pass it in as false.
std::optional<RemoteData> GameDataNetwork::readAnswer(const std::string& body, bool& wrongKind) {
    Result<RemoteData> read = RemoteData::read(body, &wrongKind);
    if (!read) {
        log("Err: " + read.error().message);
        return std::nullopt;
    }
    RemoteData answer = std::move(read).value();
    // The password and tokens are made known to the log before a handler sees the answer, so that
    // later lines do not show them. The record is optional, hence the test before its own three
    // values.
    Log& l = engine().log();
    l.addSecret(answer.accessToken);
    l.addSecret(answer.refreshToken);
    if (answer.orvPlayer) {
        l.addSecret(answer.orvPlayer->password);
        l.addSecret(answer.orvPlayer->accessToken);
        l.addSecret(answer.orvPlayer->refreshToken);
    }
    return answer;
}

// --- registration -----------------------------------------------------------------------------

void GameDataNetwork::newPlayerAction(const std::string& email) {
    PermData* permData = peer(&Managers::permData);
    if (!permData) return;
    // The password goes out empty because the server assigns one. handleNewPlayer() takes it from
    // the answer.
    post(newPlayer, playerOf(*permData, email, ""),
         [this](HttpResult result) { handleNewPlayer(result); });
}

void GameDataNetwork::handleNewPlayer(const HttpResult& result) {
    SaveLoadManager* p = panel();
    // Shared by the failure paths below. It brings the panel back to its save area with an error,
    // and does nothing when there is no panel.
    auto failed = [p] {
        if (!p) return;
        p->showSavePanel();
        p->openSavePanelKaydetArea();
        p->saveGameActionError();
    };
    if (!result) {
        log("ERR:" + result.error().message);
        failed();
        return;
    }
    try {
        bool wrongKind = false;
        std::optional<RemoteData> answer = readAnswer(result.value().body, wrongKind);
        if (!answer) {
            if (wrongKind) failed();
            return;
        }
        // This status is a field of the answer's body, separate from a transport failure, which
        // was handled above. Both values must match: a 200 with an unknown result code ends in
        // failed() at the bottom.
        if (answer->httpStatus == 200 && answer->resultCode == USER_REGISTERED_SUCCESSFULLY) {
            // Without the assigned password (or the address) the account could never be loaded:
            // keeping it would orphan it.
            if (!answer->orvPlayer || blank(answer->orvPlayer->password) ||
                blank(answer->orvPlayer->email)) {
                log("***HATA the answer carries no player record with address and password");
                failed();
                return;
            }
            // Looked up again because the answer may come long after the request, when the object
            // found then could be gone.
            PermData* permData = peer(&Managers::permData);
            if (!permData) return;
            PermData& perm = *permData;
            const OrvPlayer& player = *answer->orvPlayer;
            perm.accessToken = token(player.accessToken, answer->accessToken);
            perm.refreshToken = token(player.refreshToken, answer->refreshToken);
            // The address is the one the server returned, not the one typed. All four fields are
            // set before saveUserData() so that it sees the complete account.
            perm.email = player.email;
            perm.password = player.password;
            perm.saveUserData();
            if (p) p->openSavePanelSaved();
            return;
        }
        // An address already registered gets its own message, and the account data in PermData
        // stays as it was.
        if (answer->httpStatus == 200 && answer->resultCode == EMAIL_ALERADY_EXISTS) {
            if (p) {
                p->showSavePanel();
                p->openSavePanelKaydetArea();
                p->saveGameActionEmailAlreadyExists();
            }
            log("***EMAIL_ALERADY_EXISTS");
            return;
        }
        failed();
        log("***HATA " + std::to_string(answer->httpStatus));
    } catch (const std::exception& e) {
        log(std::string("Err: ") + e.what());
    }
}

// --- login ------------------------------------------------------------------------------------

void GameDataNetwork::loadAction(const std::string& email, const std::string& password,
                                 bool runAtBackground) {
    // Typed, it is already a secret: nothing of this request may show it in a line.
    engine().log().addSecret(password);
    // Address and password are all that is filled in for a login. The local balance and progress
    // are not sent, so asking to load does not overwrite what the server holds.
    OrvPlayer player;
    player.email = email;
    player.password = password;
    player.noads = false;
    // The flag travels with the callback, since handleLogin() needs it to decide whether the panel
    // may be touched.
    post(loadPlayer, player,
         [this, runAtBackground](HttpResult result) { handleLogin(runAtBackground, result); });
}

// A background login fails without a word on screen: the player did not ask for it, and opening
// the panel would interrupt the game.
void GameDataNetwork::loginFailed(bool runAtBackground) {
    if (runAtBackground) return;
    if (SaveLoadManager* p = panel()) {
        p->showSavePanel();
        p->openSavePanelYukleArea();
        p->loadGameActionError();
    }
}

void GameDataNetwork::handleLogin(bool runAtBackground, const HttpResult& result) {
    if (!result) {
        log("ERR:" + result.error().message);
        loginFailed(runAtBackground);
        return;
    }
    try {
        bool wrongKind = false;
        std::optional<RemoteData> answer = readAnswer(result.value().body, wrongKind);
        if (!answer) {
            if (wrongKind) loginFailed(runAtBackground);
            return;
        }
        if (answer->httpStatus == 200 && answer->resultCode == LOGGED_IN_SUCCESSFULLY) {
            // Checked before anything is assigned, so an incomplete record leaves the local
            // account and progress untouched.
            if (!answer->orvPlayer || blank(answer->orvPlayer->password) ||
                blank(answer->orvPlayer->email)) {
                log("***HATA the answer carries no player record with address and password");
                loginFailed(runAtBackground);
                return;
            }
            Managers* g = managers();
            if (!g || !g->permData) return;
            PermData& perm = *g->permData;
            const OrvPlayer& player = *answer->orvPlayer;
            // Stays empty unless the network manager has a valid date and its data. plan() then
            // has to work without a server day.
            std::optional<DateTime> serverDay;
            if (NetworkManager* n = g->networkManager; n && n->dateOk && n->remoteData)
                serverDay = n->remoteData->currentTime;
            const LanguageDataProcess process(perm);
            // Planned before the first assignment to `perm`, so the plan is made against the local
            // state as it was before this login.
            const LanguageDataProcess::Restore restore = process.plan(player, serverDay);
            {
                // Everything applied lands in the store together, or (a crash) none of it.
                PreferencesStore::Transaction together(engine().prefs());
                perm.accessToken = token(player.accessToken, answer->accessToken);
                perm.refreshToken = token(player.refreshToken, answer->refreshToken);
                perm.email = player.email;
                perm.password = player.password;
                // A balance of 0 in the answer keeps the local one: with 120 diamonds here, an
                // answer of 0 leaves 120, while an answer of 50 replaces it with 50.
                if (player.diamond != 0) perm.diamonds = player.diamond;
                // The restored progress and PermData's own values are gathered into one batch.
                // addPermData() comes after the assignments above, so it works from the new
                // balance and account.
                PreferencesStore::Batch batch;
                process.addTo(batch, restore);
                perm.addPermData(batch);
                engine().prefs().write(batch);
                perm.saveUserData();
            }
            // The transaction ended with the block above, so the panel reports success after the
            // data has been applied.
            if (!runAtBackground) {
                if (SaveLoadManager* p = panel()) p->loadGameActionSuccess();
            }
            return;
        }
        if (answer->httpStatus == 200 && answer->resultCode == NO_SUCH_USER) {
            // An unknown address is logged in either case, but shown only when the player asked
            // for the login.
            if (!runAtBackground) {
                if (SaveLoadManager* p = panel()) {
                    p->showSavePanel();
                    p->openSavePanelYukleArea();
                    p->loadGameActionNoSuchEmail();
                }
            }
            log("***NO_SUCH_USER");
            return;
        }
        loginFailed(runAtBackground);
        log("***HATA " + std::to_string(answer->httpStatus) + " - " +
            std::to_string(answer->resultCode));
    } catch (const std::exception& e) {
        log(std::string("Err: ") + e.what());
    }
}

// --- update -----------------------------------------------------------------------------------

void GameDataNetwork::updateServerAction(const std::string& email, const std::string& password) {
    log("***GAME IS UPDATING ");
    PermData* permData = peer(&Managers::permData);
    if (!permData) return;
    // The address and password come from the caller, while the balance and progress are read from
    // PermData at this moment. Changes made after this point wait for the next update.
    post(updatePlayer, playerOf(*permData, email, password),
         [this](HttpResult result) { handleUpdate(result); });
}

// An update ends in the log alone. Neither PermData nor the panel is touched, so a failed one
// leaves the local progress as it is.
void GameDataNetwork::handleUpdate(const HttpResult& result) {
    if (!result) {
        log("ERR:" + result.error().message);
        return;
    }
    try {
        bool wrongKind = false;
        std::optional<RemoteData> answer = readAnswer(result.value().body, wrongKind);
        if (!answer) {
            log("***ERROR SAVING GAME");
            return;
        }
        // Status and result code are recorded but not judged: a refusal by the server is logged in
        // the same form as a success.
        log("***RESPONDED " + std::to_string(answer->httpStatus) + " - " +
            std::to_string(answer->resultCode));
    } catch (const std::exception& e) {
        log(std::string("Err: ") + e.what());
        log("***ERROR SAVING GAME");
    }
}

}  // namespace lettrail
