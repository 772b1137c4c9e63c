// lettrail-server refuses to start on a faulty configuration, naming the fault, and answers
// GET /health with the state of its databases; a config changed under it is read again.

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "ServerApp.h"
#include "support/Command.h"
#include "support/PostgresCluster.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

TEST(ServerStart, RefusesAFaultyConfigurationBeforeListening) {
    const struct {
        const char* config;  // nullptr: no file at all
        const char* fault;
    } cases[] = {
        {nullptr, "config.json: cannot be read: No such file or directory"},
        {"{\n  \"reportCode\": \"ABCDEF\",\n  \"clock\": {\n", "invalid JSON at line 4, column 1"},
        {"[1, 2]", "config.json: not a JSON object"},
        {R"({"reportcode": "ABCDEF"})", "unknown key \"reportcode\""},
        {R"({"clock": {"fixd": "05.03.2021 23:00"}})", "unknown key \"clock.fixd\""},
        {R"({"tuning": {"adFreq": 3}})", "unknown key \"tuning.adFreq\""},
        {R"({"reportsPerHour": "30"})", "\"reportsPerHour\" must be a whole number"},
        {R"({"reportsPerHour": 2.5})", "\"reportsPerHour\" must be a whole number"},
        {R"({"reportsPerHour": -1})", "\"reportsPerHour\" must be from 0 to 1000000"},
        {R"({"reportCode": "LT7R4"})", "\"reportCode\" must be six letters or digits"},
        {R"({"reportCode": 123456})", "\"reportCode\" must be a text"},
        {R"({"loginLimit": {"perAddress": "ten"}})", "\"loginLimit.perAddress\" must be a whole"},
        {R"({"loginLimit": {"windowSeconds": 0}})", "\"loginLimit.windowSeconds\" must be from 1"},
        {R"({"tokenSeconds": {"access": 99999999999999}})", "\"tokenSeconds.access\" must be"},
        {R"({"passwordCost": {"memLimitKiB": 4}})", "\"passwordCost.memLimitKiB\" must be from 8"},
        {R"({"passwordCost": {"opsLimit": 18446744073709551615}})", "\"passwordCost.opsLimit\""},
        {R"({"clock": {"fixed": "31.04.2024 10:00"}})", "clock.fixed must be \"dd.MM.yyyy HH:mm\""},
        {R"({"clock": {"offsetMinutes": 9000000}})", "\"clock.offsetMinutes\" must be from"},
        {R"({"clock": 5})", "\"clock\" must be an object"},
        {R"({"trustedProxies": "127.0.0.1"})", "\"trustedProxies\" must be a list of addresses"},
        {R"({"remoteConfig": {"x": [1]}})", "\"remoteConfig.x\" must be a number, text or bool"},
        {R"({"passwordKey": "0123456789abcdef"})", "\"passwordKey\" must be 64 hexadecimal"},
        {R"({"passwordKey": "zz23456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"})",
         "\"passwordKey\" must be 64 hexadecimal"},
        {R"({"passwordHashers": 0})", "\"passwordHashers\" must be from 1"},
        {R"({"registrationLimit": {"perClient": 0}})", "\"registrationLimit.perClient\" must be"},
        {R"({"database": {"statementTimeoutMs": 10}})", "\"database.statementTimeoutMs\" must be"},
        {R"({"database": {"poolsize": 4}})", "unknown key \"database.poolsize\""},
        {R"({"http": {"workers": -1}})", "\"http.workers\" must be from 0 to 1024"},
        {R"({"http": {"maxHeaderBytes": 100}})", "\"http.maxHeaderBytes\" must be from 1024"},
        {R"({"http": {"queueMilliseconds": 0}})", "\"http.queueMilliseconds\" must be from 1"},
        {R"({"http": {"backlog": 5}})", "unknown key \"http.backlog\""},
        {R"({"http": []})", "\"http\" must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config ? c.config : "no file");
        test::TempDir dir;
        for (const char* lang : {"TR", "EN", "ES", "DE"})
            dir.write(std::string("files/data") + lang + "NEW.json", "{}");
        if (c.config) dir.write("config.json", c.config);
        const auto r =
            test::runCommand("timeout 20 " + std::string(LETTRAIL_SERVER_EXE) + " --files " +
                             dir.file("files") + " --store " + dir.file("s.db") + " --config " +
                             dir.file("config.json") + " --port-file " + dir.file("port"));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("port"))) << "it listened";
        EXPECT_FALSE(std::filesystem::exists(dir.file("s.db"))) << "it opened its store";
    }

    // Every language's level file must be there: the basics of a player whose file is missing
    // would carry version 0.
    for (const char* missing : {"dataTRNEW.json", "dataDENEW.json"}) {
        test::TempDir dir;
        for (const char* lang : {"TR", "EN", "ES", "DE"})
            dir.write(std::string("files/data") + lang + "NEW.json", "{}");
        std::filesystem::remove(dir.file(std::string("files/") + missing));
        const auto r =
            test::runCommand("timeout 20 " + std::string(LETTRAIL_SERVER_EXE) + " --files " +
                             dir.file("files") + " --store " + dir.file("s.db"));
        EXPECT_EQ(r.status, 1) << missing;
        EXPECT_NE(r.err.find(std::string("has no ") + missing), std::string::npos) << r.err;
    }
}

TEST(ServerStart, CheckJudgesAConfigWithoutListeningAndAPasswordInTheUriIsWarnedOf) {
    test::TempDir dir;
    for (const char* lang : {"TR", "EN", "ES", "DE"})
        dir.write(std::string("files/data") + lang + "NEW.json", "{}");
    const std::string check = "timeout 20 " + std::string(LETTRAIL_SERVER_EXE) +
                              " --check --files " + dir.file("files") + " --config " +
                              dir.file("config.json");
    dir.write("config.json", R"({"reportsPerHour": 5})");
    const auto good = test::runCommand(check);
    EXPECT_EQ(good.status, 0) << good.err;
    dir.write("config.json", R"({"reportsPerHour": 5, "tuning": {"x": 1}})");
    const auto bad = test::runCommand(check);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("unknown key \"tuning.x\""), std::string::npos) << bad.err;

    // Nothing listens on port 1: the start fails after the warning, which never repeats the
    // password.
    const auto r = test::runCommand(
        "timeout 20 " + std::string(LETTRAIL_SERVER_EXE) + " --files " + dir.file("files") +
        " --store " + dir.file("s.db") +
        " --database postgresql://lettrail:hunter2@127.0.0.1:1/lettrail?connect_timeout=2");
    EXPECT_NE(r.err.find("warning: the --database URI carries a password"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("hunter2"), std::string::npos) << r.err;
    EXPECT_NE(r.status, 0);
}

TEST(ServerStart, HealthTellsWhetherTheDatabasesAnswer) {
    test::ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.log();
    httplib::Client client("127.0.0.1", server.port());
    auto up = client.Get("/health");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->status, 200);
    EXPECT_EQ(nlohmann::json::parse(up->body, nullptr, false),
              (nlohmann::json{{"status", "ok"}, {"accounts", "ok"}, {"reports", "ok"}}))
        << up->body;

    // The accounts' database gone where a folder now stands: it cannot be opened.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(server.accountsPath() + suffix);
    std::filesystem::create_directory(server.accountsPath());
    auto down = client.Get("/health");
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503);
    EXPECT_EQ(
        nlohmann::json::parse(down->body, nullptr, false),
        (nlohmann::json{
            {"status", "unavailable"}, {"accounts", "unreachable"}, {"reports", "unreachable"}}))
        << down->body;

    // Requests and faults are logged apart, each line after its time in UTC. The access line
    // is written once the answer has gone out, so it may come a moment after it.
    for (int i = 0; i < 200 && server.log().find("GET /health 503") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string log = server.log(), errors = server.errors();
    EXPECT_NE(errors.find("Z error health: accounts: "), std::string::npos) << errors;
    EXPECT_EQ(errors.find("GET /health"), std::string::npos) << errors;
    EXPECT_NE(log.find("Z GET /health 503 127.0.0.1"), std::string::npos) << log;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::string line = log.substr(start, log.find('\n', start) - start);
        start += line.size() + 1;
        // 2027-01-03T19:58:00.123Z
        ASSERT_GE(line.size(), 25u) << line;
        EXPECT_EQ(line[4], '-') << line;
        EXPECT_EQ(line[10], 'T') << line;
        EXPECT_EQ(line.substr(23, 2), "Z ") << line;
    }
}

TEST(ServerStart, HealthTellsWhetherPostgresAnswers) {
    test::PostgresCluster& pg = test::PostgresCluster::shared();
    if (!pg.running()) {
        if (pg.installed()) FAIL() << pg.why();
        GTEST_SKIP() << pg.why();
    }
    std::string error;
    const std::string name = pg.newDatabase(error);
    ASSERT_FALSE(name.empty()) << error;
    test::ServerProcess server(nlohmann::json::object(), {"--database", pg.uri(name)});
    ASSERT_GT(server.port(), 0) << server.log();
    httplib::Client client("127.0.0.1", server.port());
    auto status = [&client]() {
        auto res = client.Get("/health");
        return res ? std::make_pair(res->status, nlohmann::json::parse(res->body, nullptr, false))
                   : std::make_pair(0, nlohmann::json());
    };
    EXPECT_EQ(status().first, 200);

    // The database gone from under its name, as when the server cannot reach it, and back.
    ASSERT_TRUE(
        pg.execute("postgres", "ALTER DATABASE " + name + " RENAME TO " + name + "_away", error))
        << error;
    const auto down = status();
    EXPECT_EQ(down.first, 503);
    EXPECT_EQ(down.second, (nlohmann::json{{"status", "unavailable"},
                                           {"accounts", "unreachable"},
                                           {"reports", "unreachable"}}))
        << down.second;
    EXPECT_EQ(down.second.dump().find(name), std::string::npos) << "no database detail answered";
    EXPECT_NE(server.errors().find("error health: accounts: "), std::string::npos)
        << server.errors();
    ASSERT_TRUE(pg.execute("postgres", "ALTER DATABASE " + name + "_away RENAME TO " + name, error))
        << error;
    EXPECT_EQ(status().first, 200);
}

TEST(ServerStart, TheConfigIsReadAgainWhenItChangesAndAFaultyOneIsLoggedOnce) {
    auto config = [](int adFreq) {
        return nlohmann::json{{"tuning", {{"adFreqInSec", adFreq}}},
                              {"remoteConfig", {{"interstitial_level", adFreq}}}};
    };
    test::ServerProcess server(config(100));
    ASSERT_GT(server.port(), 0) << server.log();
    httplib::Client client("127.0.0.1", server.port());
    auto adFreq = [&client]() {
        auto res = client.Get("/basic/orv/start/get");
        if (!res || res->status != 200) return -1;
        return nlohmann::json::parse(res->body, nullptr, false).value("adFreqInSec", -2);
    };
    auto faults = [&server]() {
        const std::string errors = server.errors();
        std::size_t n = 0;
        for (std::size_t at = errors.find("error config: "); at != std::string::npos;
             at = errors.find("error config: ", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(adFreq(), 100);

    server.setConfig(config(200));
    EXPECT_EQ(adFreq(), 200) << server.log();
    auto remote = client.Get("/config");
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->body, R"({"interstitial_level":200})");

    // Faulty new files: each logged once, with its fault, however many requests follow and
    // however long it stays; the last good one answers meanwhile.
    for (const char* faulty : {R"({"tuning": {"adFreqInSec": 300)", R"({"reportcode": "X"})"}) {
        const std::size_t before = faults();
        server.setConfigText(faulty);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(adFreq(), 200) << faulty;
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_EQ(faults(), before + 1) << server.errors();
    }
    EXPECT_NE(server.errors().find("unknown key \"reportcode\"; the last good configuration "
                                   "stays in force"),
              std::string::npos)
        << server.errors();
    EXPECT_NE(server.errors().find("line 1, column"), std::string::npos) << server.errors();

    // Mended, it takes effect; SIGHUP reads it again at once and says so.
    server.setConfig(config(300));
    EXPECT_EQ(adFreq(), 300) << server.log();
    const std::size_t lines = server.configLines();
    server.hangUp();
    EXPECT_EQ(server.configLines(), lines + 1) << server.log();
    EXPECT_EQ(adFreq(), 300);
}

TEST(ServerStart, ALineIsStampedWithItsTimeInUtcToTheMillisecond) {
    EXPECT_EQ(server::ServerApp::stamped(std::chrono::system_clock::time_point(
                                             std::chrono::milliseconds(1'609'459'200'007)),
                                         "GET /x 200"),
              "2021-01-01T00:00:00.007Z GET /x 200");
}

TEST(ServerStart, ADamagedSqliteFileIsRefusedBeforeListening) {
    struct Case {
        const char* what;
        int badPages;
    };
    for (const Case c : {Case{"undamaged", 0}, Case{"20 pages overwritten", 20}}) {
        test::TempDir dir;
        const std::string db = dir.file("accounts.db");
        {
            // The server's own schema first, then enough rows to fill pages past the first ones.
            test::ServerProcess first(nlohmann::json::object(), {"--database", db});
            ASSERT_GT(first.port(), 0) << first.log();
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "PRAGMA journal_mode=DELETE; CREATE TABLE padding(b BLOB);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 400) INSERT INTO padding SELECT randomblob(500) FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        ASSERT_GT(std::filesystem::file_size(db), 40u * 4096u);
        {
            // Pages 10 to 29 full of garbage; the header page stays, so the file still opens.
            std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(10 * 4096);
            const std::string garbage(4096, '\xa5');
            for (int page = 0; page < c.badPages; ++page)
                file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        }
        test::ServerProcess server(nlohmann::json::object(), {"--database", db});
        if (c.badPages == 0) {
            EXPECT_GT(server.port(), 0) << c.what << ": " << server.log();
            continue;
        }
        EXPECT_LE(server.port(), 0) << c.what << ": listens on a damaged file";
        EXPECT_EQ(server.exitStatus(), 1) << c.what;
        EXPECT_NE(server.errors().find("cannot prepare the account database: " + db +
                                       " is damaged (PRAGMA quick_check: "),
                  std::string::npos)
            << c.what << ": " << server.errors();
        EXPECT_NE(server.errors().find("restore it from a backup"), std::string::npos);
    }
}

}  // namespace
}  // namespace lettrail
