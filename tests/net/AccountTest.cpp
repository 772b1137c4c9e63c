// The player account: registration, login on another phone, the update after every level, each
// result code with the panel's answer, and the faults that must leave the local game as it was.
// The server is a small one of the test's own that answers as the account server does.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "i18n/LanguageManager.h"
#include "net/GameDataNetwork.h"
#include "net/OrvPlayer.h"
#include "net/RemoteData.h"
#include "platform/CredentialStore.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "platform/TextEntry.h"
#include "platform/Utf8.h"
#include "support/FaultServer.h"
#include "support/NetFixture.h"
#include "support/ServerProcess.h"
#include "ui/SaveLoadManager.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::FaultServer;

// Accounts in memory, answering the three account paths; `login` replaces the login answer.
class AccountServer {
public:
    using Script = std::function<void(const httplib::Request&, httplib::Response&)>;

    std::string url() const { return http_.url(); }
    void scriptLogin(Script s) {
        std::lock_guard<std::mutex> lock(mutex_);
        login_ = std::move(s);
    }
    // Tests the address with count before indexing, because operator[] would insert an empty
    // account and a later registration of that address would be answered as already taken. An
    // unknown address gives a null json, a known one a copy the test can read without the lock.
    json account(const std::string& email) {
        std::lock_guard<std::mutex> lock(mutex_);
        return accounts_.count(email) ? accounts_[email] : json();
    }
    // A path that was not asked for reads as 0, since operator[] creates the counter at zero.
    int calls(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_[path];
    }
    // The last request body on that path, parsed and copied out under the lock; null when the path
    // had no request.
    json lastBody(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_[path];
    }
    // The same body as unparsed text. The parsed json sorts its keys, so the order in which the
    // client wrote the members can only be checked here.
    std::string lastText(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastText_[path];
    }

private:
    // Answers one request. It first records the POST under the lock, then either hands it to the
    // login script or works on the accounts, where the outcome is told by resultCode inside the
    // JSON body. Anything but a POST gets 404 before it is counted or recorded.
    void handle(const httplib::Request& req, httplib::Response& res) {
        if (req.method != "POST") {
            res.status = 404;
            return;
        }
        Script script;
        {
            // This lock ends with the block, before a script runs. A script may therefore sleep or
            // call the accessors above, which lock the same non-recursive mutex.
            std::lock_guard<std::mutex> lock(mutex_);
            ++calls_[req.path];
            lastText_[req.path] = req.body;
            // With exceptions switched off, a body that is not JSON is stored as a discarded value
            // instead of throwing inside the handler.
            last_[req.path] = json::parse(req.body, nullptr, false);
            if (req.path == "/orvuser/player/login") script = login_;
        }
        if (script) {
            script(req, res);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        const json body = last_[req.path];
        const std::string email = body.value("email", "");
        json answer;
        if (req.path == "/orvuser/player/newplayer") {
            // A second registration of the same address gets code 100 and leaves the existing
            // record, with its password and progress, untouched.
            if (accounts_.count(email)) {
                answer = {{"httpStatus", 200}, {"resultCode", 100}};
            } else {
                // The record starts as a copy of the request, so the progress strings and diamonds
                // are kept as sent; only the password and the two tokens are replaced. The account
                // count goes into each of them before the insert below, so the first account's
                // values carry 0, the second's carry 1, and no two accounts share them.
                json record = body;
                record["password"] = "Pq7Rk2Wm9X" + std::to_string(accounts_.size());
                record["accessToken"] = "acc-" + std::to_string(accounts_.size()) + "-q8Zt";
                record["refreshToken"] = "ref-" + std::to_string(accounts_.size()) + "-Lw3v";
                accounts_[email] = record;
                // Registration returns the address and the assigned secrets but no progress, which
                // the phone already holds.
                answer = {{"httpStatus", 200},
                          {"resultCode", 200},
                          {"orvPlayer",
                           {{"email", email},
                            {"password", record["password"]},
                            {"accessToken", record["accessToken"]},
                            {"refreshToken", record["refreshToken"]}}}};
            }
        } else if (req.path == "/orvuser/player/login") {
            // An unknown address and a wrong password both end in code 500, so the client cannot
            // tell them apart. A match returns the whole record, progress included.
            if (accounts_.count(email) &&
                accounts_[email]["password"] == body.value("password", ""))
                answer = {
                    {"httpStatus", 200}, {"resultCode", 400}, {"orvPlayer", accounts_[email]}};
            else
                answer = {{"httpStatus", 200}, {"resultCode", 500}};
        } else if (req.path == "/orvuser/player/updatedata") {
            // The update is authorised by address and password alone; the tokens are not looked
            // at. A mismatch answers 1002 and changes nothing.
            if (accounts_.count(email) &&
                accounts_[email]["password"] == body.value("password", "")) {
                // Copies just the four progress strings and the balance, so an update cannot alter
                // the password or tokens. The body is const here, so each of these five members
                // must be present in it.
                for (const char* k : {"s1data", "s2data", "s3data", "s4data", "diamond"})
                    accounts_[email][k] = body[k];
                answer = {{"httpStatus", 200}, {"resultCode", 1000}};
            } else {
                answer = {{"httpStatus", 200}, {"resultCode", 1002}};
            }
        }
        // A POST to a path outside the three branches is answered with the JSON text null, as
        // answer was not filled.
        res.set_content(answer.dump(), "application/json");
    }

    // Guards the maps and the script below, which the request handler changes while the test's
    // thread reads them.
    std::mutex mutex_;
    std::map<std::string, json> accounts_;
    std::map<std::string, int> calls_;
    std::map<std::string, json> last_;
    std::map<std::string, std::string> lastText_;
    Script login_;
    // Declared last so that the mutex and maps used by the handler exist before the server is
    // constructed, and are destroyed only after it. Keep it below them when adding members.
    FaultServer http_{[this](const httplib::Request& q, httplib::Response& r) { handle(q, r); }};
};

// Common path of the save panel's areas. It ends in a slash, so an area name such as "kaydetarea"
// can be appended directly.
constexpr const char* kPanel = "Canvas/panels/savePanel/Image/";

// Plays one or more phones against a server. A phone is just a data directory: booting the same
// directory again is a restart that keeps its stores, and booting another one is a different
// device. The helpers drive the real panel by object path, with "kaydetarea" for registration,
// "yuklearea" for login and "savedarea" for the account display.
class AccountTest : public test::NetFixture {
protected:
    /// A phone on its own data directory, on the main menu of `scene`.
    void phone(test::TempDir& dir, const std::string& url, const std::string& scene = "Main") {
        bootAt(dir, url);
        play(scene);
        frames(3);
    }
    // Starts from the main menu with the panel closed and runs three frames after the button, so
    // callers look at the result, not at the request still running.
    void registerAs(const std::string& email) {
        click("Canvas/mainMenu/bottomBar/saveButton");
        click(std::string(kPanel) + "enterance/enteranceKaydetButton");
        typeInto(std::string(kPanel) + "kaydetarea/InputField", email);
        click(std::string(kPanel) + "kaydetarea/kaydet");
        frames(3);
    }
    // Three frames are enough to read an error in the panel. A successful login restarts the game
    // through the loader, so tests that check restored progress run further frames after this.
    void loginAs(const std::string& email, const std::string& password) {
        click("Canvas/mainMenu/bottomBar/saveButton");
        click(std::string(kPanel) + "enterance/enteranceYukleButton");
        typeInto(std::string(kPanel) + "yuklearea/email", email);
        typeInto(std::string(kPanel) + "yuklearea/sifre", password);
        click(std::string(kPanel) + "yuklearea/kaydet");
        frames(3);
    }
    SaveLoadManager& panel() { return *GlobalManager::instance()->saveLoadManager; }
    std::string alert(const std::string& area) {
        return text(std::string(kPanel) + area + "/alert");
    }
    // Colour tells the state of a request: green while it runs, red once it has failed.
    Color alertColor(const std::string& area) {
        return find(std::string(kPanel) + area + "/alert")->text()->color;
    }
    bool covered(const std::string& area) {
        return find(std::string(kPanel) + area + "/disabled")->activeSelf();
    }
    /// Progress in four languages, diamonds and a claimed gift, all in the store.
    void playedEverywhere() {
        // Only the store is written, not the progress already loaded in the running game. Tests
        // boot the same directory once more afterwards, so that the game takes these values up
        // before it sends them.
        PreferencesStore& p = engine->prefs();
        // Each pair is island first, then level: {3, 4} is island 3, level 4. The stored index is
        // the level less one, so this one becomes "4@3@3" in the progress string.
        const std::pair<const char*, PermData::Position> at[] = {
            {"TR", {3, 4}}, {"EN", {2, 2}}, {"DE", {1, 5}}, {"ES", {3, 6}}};
        for (const auto& [lang, pos] : at) {
            p.setInt(std::string("currentLevelNo") + lang, pos.levelNo);
            p.setInt(std::string("currentIslandNo") + lang, pos.islandNo);
            p.setInt(std::string("currentLevelIndex") + lang, pos.levelNo - 1);
        }
        p.setInt("diamonds", 777);
        p.setString("claimedGiftKey", "5-3-2021");
    }
    // A file that cannot be opened gives an empty string and no error, so a caller that searches
    // for something absent must first prove that the file was read.
    std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    test::TempDir second;
};

// Goes through the panel by hand instead of with registerAs, because the alert, the cover and the
// emptied field have to be seen between the click and the next frames.
TEST_F(AccountTest, RegisterSavesEveryLanguageAndALoginElsewhereRestoresThemAll) {
    AccountServer server;
    phone(data, server.url());
    playedEverywhere();
    phone(data, server.url());  // the stored progress read at start
    click("Canvas/mainMenu/bottomBar/saveButton");
    click(std::string(kPanel) + "enterance/enteranceKaydetButton");
    typeInto(std::string(kPanel) + "kaydetarea/InputField", "ayse@example.com");
    click(std::string(kPanel) + "kaydetarea/kaydet");
    // Sent: green while it runs, the button covered, the field emptied.
    EXPECT_EQ(alert("kaydetarea"), LanguageManager::getKaydediliyor());
    EXPECT_EQ(alertColor("kaydetarea"), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(covered("kaydetarea"));
    EXPECT_EQ(find(std::string(kPanel) + "kaydetarea/InputField")->inputField()->text, "");
    frames(3);

    // The record carries all four languages in wire order: s3data German, s4data Spanish.
    const json sent = server.lastBody("/orvuser/player/newplayer");
    // The fields are level, island, index and claimed gift key, joined by "@". Turkish at island
    // 3, level 4 gives 4, 3 and 4 - 1 = 3. The gift key is the same in all four strings, as it
    // belongs to the player and not to a language.
    EXPECT_EQ(sent["s1data"], "4@3@3@5-3-2021");
    EXPECT_EQ(sent["s2data"], "2@2@1@5-3-2021");
    EXPECT_EQ(sent["s3data"], "5@1@4@5-3-2021");
    EXPECT_EQ(sent["s4data"], "6@3@5@5-3-2021");
    EXPECT_EQ(sent["diamond"], 777);
    EXPECT_EQ(sent["password"], "") << "the server assigns it";
    // Every member, in declaration order, strings without value as empty text.
    const std::string raw = server.lastText("/orvuser/player/newplayer");
    // Each search starts where the previous member was found. A member written too early is
    // therefore not found again and fails the assertion, which checks the order as well as the
    // presence.
    std::size_t at = 0;
    for (const char* member : {"id",     "email",         "nick",     "s1data",      "s2data",
                               "s3data", "s4data",        "s5data",   "diamond",     "noads",
                               "fbId",   "servicesToken", "password", "accessToken", "refreshToken",
                               "device", "deviceId",      "appVer",   "comment",     "language"}) {
        const std::size_t found = raw.find("\"" + std::string(member) + "\":", at);
        ASSERT_NE(found, std::string::npos) << member << " in order in " << raw;
        at = found;
    }

    // The account area shows the address and the assigned password.
    const json account = server.account("ayse@example.com");
    const std::string password = account["password"];
    EXPECT_EQ(panel().shownArea(), "savedarea");
    EXPECT_EQ(text(std::string(kPanel) + "savedarea/emailval"), "ayse@example.com");
    EXPECT_EQ(text(std::string(kPanel) + "savedarea/passwordval"), password);
    // The password and tokens go to the credential store, while the address goes to the ordinary
    // preferences; SecretsNeverReachTheLogOrThePlainStore depends on this split.
    EXPECT_EQ(engine->credentials().get("password"), password);
    EXPECT_EQ(engine->credentials().get("accessToken"), account["accessToken"]);
    EXPECT_EQ(engine->prefs().getString("email"), "ayse@example.com");

    // Another phone, fresh, Turkish chosen: the login restores every language and the balance.
    phone(second, server.url());
    engine->prefs().setString("gamelang", "TR");
    loginAs("ayse@example.com", password);
    frames(10);
    ASSERT_EQ(engine->scenes().activeSceneName(), "Main") << "restarted through the loader";
    PreferencesStore& p = engine->prefs();
    // Level first, then island, the reverse of the pairs in playedEverywhere: its {3, 4} for
    // Turkish is 4, 3 here.
    const std::tuple<const char*, int, int> want[] = {
        {"TR", 4, 3}, {"EN", 2, 2}, {"DE", 5, 1}, {"ES", 6, 3}};
    for (const auto& [lang, level, island] : want) {
        EXPECT_EQ(p.getInt(std::string("currentLevelNo") + lang), level) << lang;
        EXPECT_EQ(p.getInt(std::string("currentIslandNo") + lang), island) << lang;
        EXPECT_EQ(p.getInt(std::string("currentLevelIndex") + lang), level - 1) << lang;
    }
    EXPECT_EQ(perm().diamonds, 777);
    // The loaded position is that of the chosen language, so these are the Turkish values, not
    // just any of the four restored ones.
    EXPECT_EQ(perm().currentLevelNo, 4);
    EXPECT_EQ(perm().currentIslandNo, 3);
    EXPECT_EQ(p.getString("claimedGiftKey"), "5-3-2021");
    EXPECT_EQ(perm().email, "ayse@example.com");
    EXPECT_EQ(perm().password, password);
    EXPECT_EQ(engine->credentials().get("refreshToken"), account["refreshToken"]);

    // Opening the panel now shows the account.
    click("Canvas/mainMenu/bottomBar/saveButton");
    EXPECT_EQ(panel().shownArea(), "savedarea");
}

TEST_F(AccountTest, EveryFinishedLevelSendsTheWholeProgressAndNoAccountSendsNothing) {
    AccountServer server;
    phone(data, server.url());
    // A level finished before there is an account still counts: it is part of the progress found
    // on the server further down.
    GlobalManager::instance()->nextLevel();
    frames(3);
    EXPECT_EQ(server.calls("/orvuser/player/updatedata"), 0) << "no account yet";

    registerAs("mehmet@example.com");
    GlobalManager::instance()->nextLevel();
    frames(3);
    EXPECT_TRUE(engine->log().contains("***GAME IS UPDATING "));
    EXPECT_TRUE(engine->log().contains("***RESPONDED 200 - 1000"));
    const json account = server.account("mehmet@example.com");
    // From level 1, two finished levels lead to level 3 with index 2, still on island 1. The last
    // field is the word null because no gift was claimed.
    EXPECT_EQ(account["s1data"], "3@1@2@null") << "two levels finished";
    EXPECT_EQ(account["s2data"], "1@1@0@null");
    EXPECT_EQ(server.lastBody("/orvuser/player/updatedata")["password"], account["password"]);

    // A refused update (a password the server does not know) is only logged.
    engine->credentials().set("password", "wrong-one");
    // The stored password and the loaded one are both changed, so no correct copy is left for the
    // update to send.
    perm().password = "wrong-one";
    GlobalManager::instance()->nextLevel();
    frames(3);
    EXPECT_TRUE(engine->log().contains("***RESPONDED 200 - 1002"));
    // Three levels are finished on the phone by now, but the account still stands at two.
    EXPECT_EQ(server.account("mehmet@example.com")["s1data"], "3@1@2@null");
}

// The game against the real account server: what one phone saves, another phone restores, and a
// level finished there reaches the account, which a third phone then loads.
TEST_F(AccountTest, ThePanelSavesAndLoadsThroughTheRealServer) {
    test::ServerProcess server(json{{"passwordCost", {{"opsLimit", 1}, {"memLimitKiB", 8}}}});
    // Stops here if the server has no port, since the URL below would lead nowhere.
    ASSERT_GT(server.port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    phone(data, url);
    playedEverywhere();
    phone(data, url);
    registerAs("zeynep@example.com");
    frames(10);
    ASSERT_EQ(panel().shownArea(), "savedarea");
    // The panel is the only source for the password in this test: the server runs as its own
    // process and has no accessor for its accounts.
    const std::string password = text(std::string(kPanel) + "savedarea/passwordval");
    EXPECT_GE(utf8::letterCount(password), 10u) << "the server assigns it";

    phone(second, url);
    loginAs("zeynep@example.com", password);
    frames(10);
    PreferencesStore& p = engine->prefs();
    // The samples are spread over the German level, the Spanish island and the shared balance, so
    // swapping the two languages' strings would show: the Spanish level is 6 and the German island
    // is 1.
    EXPECT_EQ(p.getInt("currentLevelNoDE"), 5);
    EXPECT_EQ(p.getInt("currentIslandNoES"), 3);
    EXPECT_EQ(perm().diamonds, 777);
    EXPECT_EQ(engine->credentials().get("password"), password);
    // The position is read again after the restart, so the next level moves on from it.
    ASSERT_EQ(perm().currentLevelNo, 4);
    GlobalManager::instance()->nextLevel();
    frames(10);
    EXPECT_TRUE(engine->log().contains("***RESPONDED 200 - 1000"));

    test::TempDir third;
    phone(third, url);
    loginAs("zeynep@example.com", password);
    frames(10);
    // The second phone restored level 4 and finished one more, so 5 can only have come from its
    // update. English was not played there and stays at 2.
    EXPECT_EQ(engine->prefs().getInt("currentLevelNoTR"), 5) << "the update reached the account";
    EXPECT_EQ(engine->prefs().getInt("currentLevelNoEN"), 2);
}

// Wraps a player record as a successful login. In this protocol 400 is the resultCode for success;
// the HTTP status is separate.
json loginAnswer(json player) {
    return {{"httpStatus", 200}, {"resultCode", 400}, {"orvPlayer", std::move(player)}};
}

// A record that a login accepts, which tests then spoil in one place. The levels 4, 5, 2 and 6 all
// differ, so a string applied to the wrong language is noticed.
json goodPlayer() {
    return {{"email", "a@b.c"},          {"password", "Pw9Kq2Zx7M"}, {"accessToken", "at-9Kd2"},
            {"refreshToken", "rt-4Lm8"}, {"s1data", "4@2@3@null"},   {"s2data", "5@2@4@null"},
            {"s3data", "2@3@1@null"},    {"s4data", "6@1@5@null"},   {"diamond", 900}};
}

TEST_F(AccountTest, EachResultCodeShowsItsMessage) {
    // One refused request. transport is the real HTTP status, while answer holds the body with its
    // own httpStatus, so the two can disagree. message is a function and not a text, because each
    // case runs in two scenes and the wording must be fetched while that scene's language is
    // active.
    struct Case {
        const char* name;
        bool login;
        int transport;
        json answer;
        const char* area;
        std::string (*message)();
    };
    // Three of the registration cases carry the success code 200 and must still fail: one for
    // httpStatus 500 in the body, one for the absent orvPlayer, one for the HTTP status 503.
    const Case cases[] = {
        {"address taken",
         false,
         200,
         {{"httpStatus", 200}, {"resultCode", 100}},
         "kaydetarea",
         &LanguageManager::getZatenKayitli},
        {"other code",
         false,
         200,
         {{"httpStatus", 200}, {"resultCode", 600}},
         "kaydetarea",
         &LanguageManager::getKayitYapilamadi},
        {"body status",
         false,
         200,
         {{"httpStatus", 500}, {"resultCode", 200}},
         "kaydetarea",
         &LanguageManager::getKayitYapilamadi},
        {"no record",
         false,
         200,
         {{"httpStatus", 200}, {"resultCode", 200}},
         "kaydetarea",
         &LanguageManager::getKayitYapilamadi},
        {"transport",
         false,
         503,
         {{"httpStatus", 200}, {"resultCode", 200}},
         "kaydetarea",
         &LanguageManager::getKayitYapilamadi},
        {"wrong password",
         true,
         200,
         {{"httpStatus", 200}, {"resultCode", 500}},
         "yuklearea",
         &LanguageManager::getYanlisSifreEmail},
        {"login failed",
         true,
         200,
         {{"httpStatus", 200}, {"resultCode", 300}},
         "yuklearea",
         &LanguageManager::getYuklenemedi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultServer server([&c](const httplib::Request& req, httplib::Response& res) {
            if (req.method != "POST") return void(res.status = 404);
            res.status = c.transport;
            res.set_content(c.answer.dump(), "application/json");
        });
        // All cases share one data directory. That works because a refused request must not store
        // an address, which the last check in this loop confirms before the next boot.
        for (const char* scene : {"Main", "MainEN"}) {
            phone(data, server.url(), scene);
            if (c.login)
                loginAs("a@b.c", "secret-pw-1");
            else
                registerAs("a@b.c");
            EXPECT_EQ(panel().shownArea(), c.area) << scene;
            EXPECT_EQ(alert(c.area), c.message()) << scene;
            EXPECT_EQ(alertColor(c.area), (Color{1, 0, 0, 1})) << scene;
            // The cover must be gone after a failure, or the player could not press the button
            // again.
            EXPECT_FALSE(covered(c.area)) << scene;
            EXPECT_EQ(engine->scenes().activeSceneName(), scene);
            EXPECT_FALSE(engine->prefs().hasKey("email"));
        }
    }
    EXPECT_NE(LanguageManager::getZatenKayitli(), "") << "texts of the scene's language";
}

TEST_F(AccountTest, AMalformedProgressStringKeepsThatLanguageWhileTheOthersApply) {
    std::string s3 = "";
    // Holds s3 by reference, so each round of the loop below changes the German string that the
    // next login returns.
    FaultServer server([&s3](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "POST") return void(res.status = 404);
        json player = goodPlayer();
        player["s3data"] = s3;
        player["s1data"] = "12abc@0@9@null";
        // The record's token first, the top-level one where the record has none.
        player.erase("refreshToken");
        json answer = loginAnswer(player);
        answer["accessToken"] = "top-at";
        answer["refreshToken"] = "top-rt";
        res.set_content(answer.dump(), "application/json");
    });
    // The first three have fewer than three fields and are rejected as a whole, which keeps the
    // local German progress. "@@" does split into three fields, all empty, so it is applied and
    // each number falls back to 1.
    for (const char* german : {"", "7", "7@2", "@@"}) {
        SCOPED_TRACE(german);
        s3 = german;
        // A new directory for each string, so that nothing restored by the previous login can pass
        // for a result of this one.
        test::TempDir dir;
        phone(dir, server.url());
        engine->prefs().setString("gamelang", "TR");
        // Level 5 on island 2 differs from the fallback of 1, which makes kept progress
        // distinguishable from reset progress.
        engine->prefs().setInt("currentLevelNoDE", 5);
        engine->prefs().setInt("currentIslandNoDE", 2);
        engine->prefs().setInt("currentLevelIndexDE", 4);
        // Present beforehand so that the check below shows the login removing it: "null" in the
        // progress strings clears a key claimed locally.
        engine->prefs().setString("claimedGiftKey", "1-1-2021");
        loginAs("a@b.c", "pw");
        frames(10);
        PreferencesStore& p = engine->prefs();
        EXPECT_EQ(p.getInt("currentLevelNoDE"), std::string(german) == "@@" ? 1 : 5)
            << "three empty fields are a string of three fields";
        EXPECT_EQ(p.getInt("currentIslandNoDE"), std::string(german) == "@@" ? 1 : 2);
        EXPECT_EQ(p.getInt("currentLevelNoTR"), 1) << "\"12abc\" is no number";
        EXPECT_EQ(p.getInt("currentIslandNoTR"), 1) << "island 0 does not exist";
        EXPECT_EQ(p.getInt("currentLevelNoEN"), 5);
        EXPECT_EQ(p.getInt("currentLevelNoES"), 6);
        EXPECT_FALSE(p.hasKey("claimedGiftKey")) << "null is no key";
        EXPECT_EQ(p.getInt("diamonds"), 900);
        EXPECT_EQ(engine->credentials().get("accessToken"), "at-9Kd2");
        EXPECT_EQ(engine->credentials().get("refreshToken"), "top-rt");
    }
}

TEST_F(AccountTest, EveryFaultThatAbortsALoginLeavesTheLocalGameAsItWas) {
    // One login answer that must be turned down. stallMs delays the answer in milliseconds and
    // stays 0 for cases that leave it out.
    struct Case {
        const char* name;
        int transport;
        json answer;
        int stallMs = 0;
    };
    json wrongKind = goodPlayer();
    wrongKind["diamond"] = "900";
    json noPassword = goodPlayer();
    noPassword["password"] = "";
    json blankPassword = goodPlayer();
    blankPassword["password"] = "   ";
    // Most of these answers carry the success code, so the fault has to be found elsewhere: in the
    // record, in one of the two statuses or in the delay. The time-out case has a perfect body but
    // arrives after 900 ms, well past the 0.4 s cap set below.
    const Case cases[] = {
        {"missing orvPlayer", 200, {{"httpStatus", 200}, {"resultCode", 400}}},
        {"orvPlayer not an object",
         200,
         {{"httpStatus", 200}, {"resultCode", 400}, {"orvPlayer", 7}}},
        {"member of the wrong kind", 200, loginAnswer(wrongKind)},
        {"body status 500 after transport 200",
         200,
         {{"httpStatus", 500}, {"resultCode", 400}, {"orvPlayer", goodPlayer()}}},
        {"transport 500 with a good body", 500, loginAnswer(goodPlayer())},
        {"time-out", 200, loginAnswer(goodPlayer()), 900},
        {"empty password", 200, loginAnswer(noPassword)},
        {"blank password", 200, loginAnswer(blankPassword)},
    };
    // A stalled login fails at the frame's cap, made short, not at its real time-out.
    lockstepCapSeconds = 0.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultServer server([&c](const httplib::Request& req, httplib::Response& res) {
            if (req.method != "POST") return void(res.status = 404);
            if (c.stallMs) std::this_thread::sleep_for(std::chrono::milliseconds(c.stallMs));
            res.status = c.transport;
            res.set_content(c.answer.dump(), "application/json");
        });
        test::TempDir dir;
        phone(dir, server.url());
        playedEverywhere();
        phone(dir, server.url());
        // Taken after the second boot and right before the login, so that whatever starting the
        // game writes is not mistaken for a change made by the login.
        const std::string before = localState();
        loginAs("a@b.c", "typed-pw-77");
        frames(2);
        EXPECT_EQ(localState(), before);
        EXPECT_EQ(engine->scenes().activeSceneName(), "Main") << "no restart";
        EXPECT_EQ(panel().shownArea(), "yuklearea");
        EXPECT_EQ(alert("yuklearea"), LanguageManager::getYuklenemedi());
        // The loaded balance is checked besides the stores: 900 here would mean that the refused
        // record had reached the running game.
        EXPECT_EQ(perm().diamonds, 777);
    }
}

TEST_F(AccountTest, SecretsNeverReachTheLogOrThePlainStore) {
    AccountServer server;
    phone(data, server.url());
    registerAs("zeynep@example.com");
    const json account = server.account("zeynep@example.com");
    ASSERT_TRUE(account.is_object());
    // The three values assigned by the server, plus a password that was only typed and refused.
    // That last one must not be kept or logged either.
    const std::string secrets[] = {account["password"], account["accessToken"],
                                   account["refreshToken"], "typed-but-wrong-Qz5"};
    // A failed login with a typed password, then a good one, then an update.
    phone(data, server.url());
    engine->prefs().setString("gamelang", "TR");
    loginAs("zeynep@example.com", "typed-but-wrong-Qz5");
    loginAs("zeynep@example.com", secrets[0]);
    frames(10);
    GlobalManager::instance()->nextLevel();
    frames(3);
    ASSERT_TRUE(engine->log().contains("***RESPONDED 200 - 1000"));
    engine.reset();  // every store written and closed

    // Reads the write-ahead log together with the database, because recent writes may still be
    // only there. If that file does not exist, fileText adds nothing.
    const std::string prefsFile =
        fileText(data.file("prefs.db")) + fileText(data.file("prefs.db-wal"));
    ASSERT_NE(prefsFile.find("zeynep@example.com"), std::string::npos) << "the file was read";
    for (const std::string& secret : secrets) {
        EXPECT_EQ(prefsFile.find(secret), std::string::npos) << secret;
    }
    phone(data, server.url());
    for (const std::string& secret : secrets) {
        // Searches the values as the store returns them, in addition to the raw bytes above.
        // Values that are not strings are passed over by get_if.
        for (const auto& [key, value] : engine->prefs().all()) {
            if (const auto* s = std::get_if<std::string>(&value)) {
                EXPECT_EQ(s->find(secret), std::string::npos) << key;
            }
        }
    }
    // Puts the access token into a line on purpose, so the check covers what the log does with a
    // secret handed to it and not only what the game chooses to write.
    engine->log().write("a line with " + secrets[1]);
    for (const std::string& line : engine->log().lines()) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(AccountTest, AnEmptyOrNullClaimedGiftKeyReadsBackAsNone) {
    for (const char* stored : {"", "null"}) {
        SCOPED_TRACE(stored);
        phone(data, "");
        engine->prefs().setString("claimedGiftKey", stored);
        phone(data, "");
        EXPECT_FALSE(perm().claimedGiftKey.has_value());
        // With no key and no progress, the string holds the starting position, level 1, island 1,
        // index 0, and writes the missing key as the word null.
        EXPECT_EQ(perm().getLevelData("DE"), "1@1@0@null");
    }
}

TEST(OrvPlayerRead, MissingAndWrongKindsStayAtTheirDefaults) {
    std::string wrong;
    // Two members have the wrong kind, email and noads, and only email is reported. The oversized
    // diamond is still a number, so it is clamped and not counted as wrong.
    const OrvPlayer p = OrvPlayer::read(
        json{{"email", 5}, {"s2data", "1@1@0@null"}, {"diamond", 99999999999LL}, {"noads", "yes"}},
        &wrong);
    EXPECT_EQ(wrong, "email");
    EXPECT_EQ(p.email, "");
    EXPECT_EQ(p.s2data, "1@1@0@null");
    EXPECT_EQ(p.diamond, 2147483647) << "clamped to 32 bits";
    EXPECT_FALSE(p.noads);
    EXPECT_EQ(OrvPlayer::read(json{{"diamond", -40}}).diamond, 0) << "never negative";
    EXPECT_EQ(OrvPlayer::read(json::array()).email, "") << "not an object: a default record";
}

TEST(ProgressString, NumbersAreWholeDecimalsOfAtLeastOne) {
    // A number too large for 32 bits falls back to 1 and is not clamped as the diamonds are;
    // 2147483647 is the largest that is accepted. Text after the digits or a space before them
    // also makes the field invalid.
    const std::pair<const char*, int> cases[] = {
        {"7", 7},           {"12abc", 1}, {"0", 1},  {"-3", 1},
        {"99999999999", 1}, {"", 1},      {" 4", 1}, {"2147483647", 2147483647}};
    for (const auto& [text, want] : cases) {
        // The same text serves as level and island, so both fields are held to the same rule.
        auto pos = PermData::progressOf({text, text, "0"});
        ASSERT_TRUE(pos) << text;
        EXPECT_EQ(pos->levelNo, want) << text;
        EXPECT_EQ(pos->islandNo, want) << text;
    }
    // Two fields are too few for a position, so the result is empty and the caller can keep what
    // it has.
    EXPECT_FALSE(PermData::progressOf({"4", "3"}));
}

}  // namespace
}  // namespace lettrail
