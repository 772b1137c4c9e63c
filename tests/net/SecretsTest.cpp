// The password, the two tokens and the report code, looked for everywhere they must not be: every
// log line of the game, its preference store (the file and its WAL), the simulator's output, and
// the server's log, report store and account database, through a registration, a report, a
// failed and a good login and an update against a real lettrail-server. They belong in the
// credentials file only (mode 0600) and, as hashes, in the server's database.

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/GameBootstrap.h"
#include "game/GlobalManager.h"
#include "platform/CredentialStore.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/NetFixture.h"
#include "support/ServerProcess.h"
#include "support/SimRun.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;

constexpr const char* kReportCode = "QX7R2M";
constexpr const char* kWrongPassword = "typed-but-wrong-Qz5";
constexpr const char* kPanel = "Canvas/panels/savePanel/Image/";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A SQLite store with its WAL and journal, as its bytes lie on disk.
std::string storeText(const std::string& path) {
    return fileText(path) + fileText(path + "-wal") + fileText(path + "-journal");
}

json serverConfig() {
    return {{"reportCode", kReportCode}, {"passwordCost", {{"opsLimit", 1}, {"memLimitKiB", 8}}}};
}

class Secrets : public test::NetFixture {
protected:
    // A phone on the stores of `dir` whose reports carry the code.
    void phone(const test::TempDir& dir, const std::string& url) {
        engine.reset();
        ServerSettings servers;
        servers.setAll(url);
        servers.reportCode = kReportCode;
        engine = std::make_unique<Engine>(EngineConfig{.overrideAssets = assets.path(),
                                                       .dataDir = dir.path(),
                                                       .servers = servers,
                                                       .lockstepNetwork = true},
                                          std::make_unique<SimulatedFrameClock>(),
                                          std::make_unique<SimulatedDeviceClock>());
        GameBootstrap::install(*engine);
        play("Main");
        frames(3);
    }
    // Every line this phone logged, kept before it goes.
    void keepLines() {
        for (const std::string& line : engine->log().lines())
            lines.push_back(line);
    }
    std::vector<std::string> lines;
};

TEST_F(Secrets, NoSecretIsLoggedOrStoredOutsideTheCredentials) {
    test::ServerProcess server(serverConfig());
    ASSERT_GT(server.port(), 0) << server.log();

    // Register, and report the level being played.
    phone(data, server.url());
    click("Canvas/mainMenu/bottomBar/saveButton");
    click(std::string(kPanel) + "enterance/enteranceKaydetButton");
    typeInto(std::string(kPanel) + "kaydetarea/InputField", "zeynep@example.com");
    click(std::string(kPanel) + "kaydetarea/kaydet");
    frames(10);
    const std::string password = engine->credentials().get("password");
    const std::string tokens[] = {engine->credentials().get("accessToken"),
                                  engine->credentials().get("refreshToken")};
    ASSERT_GE(password.size(), 10u) << "registered";
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.startGame"));
    seconds(1);
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.informCorrupt"));
    frames(2);
    ASSERT_TRUE(engine->log().contains("OK - OK")) << "the report was taken";
    keepLines();

    // Another phone: a wrong password, the right one, then a finished level updates the account.
    test::TempDir second;
    phone(second, server.url());
    for (const std::string& typed : {std::string(kWrongPassword), password}) {
        click("Canvas/mainMenu/bottomBar/saveButton");
        click(std::string(kPanel) + "enterance/enteranceYukleButton");
        typeInto(std::string(kPanel) + "yuklearea/email", "zeynep@example.com");
        typeInto(std::string(kPanel) + "yuklearea/sifre", typed);
        click(std::string(kPanel) + "yuklearea/kaydet");
        frames(10);
    }
    ASSERT_EQ(engine->credentials().get("password"), password) << "logged in";
    const std::string newTokens[] = {engine->credentials().get("accessToken"),
                                     engine->credentials().get("refreshToken")};
    GlobalManager::instance()->nextLevel();
    frames(3);
    ASSERT_TRUE(engine->log().contains("***RESPONDED 200 - 1000")) << "the update was stored";
    keepLines();
    engine.reset();  // every store written and closed

    const std::vector<std::string> secrets = {
        password, tokens[0], tokens[1], newTokens[0], newTokens[1], kWrongPassword, kReportCode};
    const std::string prefs = storeText(data.file("prefs.db")) + storeText(second.file("prefs.db"));
    ASSERT_NE(prefs.find("zeynep@example.com"), std::string::npos) << "the stores were read";
    const struct {
        const char* where;
        std::string text;
    } places[] = {
        {"the preference stores", prefs},
        {"the server's log", server.log()},
        {"the server's report store", storeText(server.storePath())},
        {"the server's account database", storeText(server.accountsPath())},
    };
    for (const std::string& secret : secrets) {
        SCOPED_TRACE(secret);
        for (const auto& place : places) {
            EXPECT_EQ(place.text.find(secret), std::string::npos) << place.where;
        }
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    for (const test::TempDir* dir : {&data, &second}) {
        struct stat st {};
        ASSERT_EQ(::stat(dir->file("credentials.json").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the credentials are the owner's alone";
    }
}

TEST(SecretsInTheSimulator, NeitherItsOutputNorItsStoresShowThem) {
    test::ServerProcess server(serverConfig());
    ASSERT_GT(server.port(), 0) << server.log();
    test::TempDir dir;
    test::TempDir stores;
    const std::string panel = kPanel;
    // `labels`, `tree` and `get` show the screen, where the new password is shown to the player
    // on purpose; this script asks for everything else the simulator prints.
    const std::string script =
        dir.write("secrets.sim",
                  "scene Main\nframes 3\nclick Canvas/mainMenu/bottomBar/saveButton\nclick " +
                      panel + "enterance/enteranceKaydetButton\ntype " + panel +
                      "kaydetarea/InputField zeynep@example.com\nclick " + panel +
                      "kaydetarea/kaydet\nframes 10\nkey back\npress GameButtonManager.startGame\n"
                      "wait 2\npress GameButtonManager.informCorrupt\nframes 3\n"
                      "log\nstate\nprefs\n");
    const test::SimRun run =
        test::runSim("--server " + server.url() + " --report-code " + kReportCode + " --data-dir " +
                     stores.path() + " --script " + script);
    const std::string& out = run.out;
    ASSERT_EQ(run.status, 0) << out;

    const json credentials = json::parse(fileText(stores.file("credentials.json")), nullptr, false);
    ASSERT_TRUE(credentials.is_object()) << "registered";
    ASSERT_NE(server.log().find("GET /corrupted.jsp 200"), std::string::npos) << server.log();
    const std::string prefs = storeText(stores.file("prefs.db"));
    for (const std::string& secret :
         {credentials.value("password", std::string("?")),
          credentials.value("accessToken", std::string("?")),
          credentials.value("refreshToken", std::string("?")), std::string(kReportCode)}) {
        ASSERT_GE(secret.size(), 6u);
        EXPECT_EQ(out.find(secret), std::string::npos) << "the simulator's output shows " << secret;
        EXPECT_EQ(prefs.find(secret), std::string::npos) << "the preference store holds " << secret;
        EXPECT_EQ(server.log().find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace lettrail
