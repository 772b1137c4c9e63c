// The schema versions of lettrail-server's database. The fixtures in tests/server/fixtures were
// made by the server from before the versions (commit 5191701), which created its tables without
// one: three accounts registered at the cheapest password cost (fixed clock 05.03.2021 12:00) and
// one report of level 1004, which that server kept in a file of its own (--store); the SQLite
// files as that server left them and PostgreSQL as `pg_dump --inserts --no-owner
// --no-privileges` wrote it (the dump's \restrict lines and comments taken out, since the test
// runs it as plain SQL). A server of today upgrades either in place and every account still logs
// in with its password and keeps its saved game, the old report moved into the database once; a
// database newer than the server is refused.

#include <httplib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "ReportStore.h"
#include "support/PostgresCluster.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::PostgresCluster;
using test::ServerProcess;

struct FixtureAccount {
    const char* email;
    const char* sqlitePassword;
    const char* postgresPassword;
    const char* s1data;
    int diamond;
};
constexpr FixtureAccount kAccounts[] = {
    {"ada@example.com", "5rmVg5Y72Prs", "Ch5fRRA2vxSz", "4@1@3@null", 25},
    {"bo@example.com", "9EiyMu93BdeX", "pGNBGGmhWtHQ", "2@1@1@null", 0},
    {"cem@example.com", "EihNexWX9F9L", "ipR2z5CqKR2J", "7@2@5@null", 110},
};

const json kConfig = {{"passwordCost", {{"opsLimit", 1}, {"memLimitKiB", 8}}},
                      {"clock", {{"fixed", "05.03.2021 12:00"}}}};

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(LETTRAIL_TEST_DIR) + "/server/fixtures/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

json login(const ServerProcess& server, const std::string& email, const std::string& password) {
    json p = {{"id", 0},
              {"email", email},
              {"nick", ""},
              {"s1data", ""},
              {"s2data", ""},
              {"s3data", ""},
              {"s4data", ""},
              {"s5data", ""},
              {"diamond", 0},
              {"noads", false},
              {"fbId", 0},
              {"servicesToken", ""},
              {"password", password}};
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Post("/orvuser/player/login", p.dump(), "application/json");
    return res ? json::parse(res->body, nullptr, false) : json();
}

void expectAccountsKept(const ServerProcess& server, bool postgres) {
    for (const FixtureAccount& a : kAccounts) {
        const json answer =
            login(server, a.email, postgres ? a.postgresPassword : a.sqlitePassword);
        ASSERT_TRUE(answer.is_object()) << server.log();
        EXPECT_EQ(answer.value("resultCode", -1), 400) << a.email << " " << answer;
        EXPECT_EQ(answer["orvPlayer"]["s1data"], a.s1data) << a.email;
        EXPECT_EQ(answer["orvPlayer"]["diamond"], a.diamond) << a.email;
    }
    EXPECT_EQ(login(server, "ada@example.com", "wrongpassword").value("resultCode", -1), 500);
}

long long sqliteVersion(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    long long version = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        version = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return version;
}

TEST(SchemaUpgrade, AnUnversionedSqliteDatabaseIsUpgradedAndKeepsItsAccounts) {
    test::TempDir dir;
    const std::string database = dir.write("accounts.db", fixture("unversioned-accounts.db"));
    const std::string oldStore = dir.write("store.db", fixture("unversioned-store.db"));
    ASSERT_GT(std::filesystem::file_size(database), 0u) << "fixture missing";
    long long version = -1;
    {
        ServerProcess server(kConfig, {"--database", database, "--store", oldStore});
        ASSERT_GT(server.port(), 0) << server.log();
        expectAccountsKept(server, false);
        version = sqliteVersion(database);
        EXPECT_GE(version, 1);
        EXPECT_NE(server.log().find("moved 1 reports of " + oldStore), std::string::npos)
            << server.log();
    }
    EXPECT_EQ(server::ReportStore::count(database, 1004), 1);
    // A second start finds nothing to do.
    {
        ServerProcess again(kConfig, {"--database", database, "--store", oldStore});
        ASSERT_GT(again.port(), 0) << again.log();
        expectAccountsKept(again, false);
        EXPECT_EQ(sqliteVersion(database), version);
    }
    EXPECT_EQ(server::ReportStore::count(database, 1004), 1) << "moved once";

    // A database a newer server has migrated is refused, not written.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE schema_version SET version = 999", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ServerProcess newer(kConfig, {"--database", database});
    EXPECT_EQ(newer.port(), 0);
    EXPECT_NE(newer.errors().find("the database's schema is version 999, newer than this "
                                  "server's " +
                                  std::to_string(version)),
              std::string::npos)
        << newer.log();
    EXPECT_EQ(sqliteVersion(database), 999);
}

TEST(SchemaUpgrade, AnUnversionedPostgresDatabaseIsUpgradedAndKeepsItsAccounts) {
    PostgresCluster& pg = PostgresCluster::shared();
    if (!pg.running()) {
        if (pg.installed()) FAIL() << pg.why();
        GTEST_SKIP() << pg.why();
    }
    std::string error;
    const std::string name = pg.newDatabase(error);
    ASSERT_FALSE(name.empty()) << error;
    const std::string dump = fixture("unversioned-accounts.sql");
    ASSERT_FALSE(dump.empty()) << "fixture missing";
    ASSERT_TRUE(pg.execute(name, dump, error)) << error;
    ASSERT_EQ(pg.query(name, "SELECT to_regclass('public.schema_version') IS NULL"), "t\n");
    test::TempDir dir;
    const std::string oldStore = dir.write("store.db", fixture("unversioned-store.db"));
    {
        ServerProcess server(kConfig, {"--database", pg.uri(name), "--store", oldStore});
        ASSERT_GT(server.port(), 0) << server.log();
        expectAccountsKept(server, true);
    }
    EXPECT_EQ(server::ReportStore::count(pg.uri(name), 1004), 1);
    const std::string version = pg.query(name, "SELECT version FROM schema_version");
    EXPECT_NE(version, "") << "the server recorded its version";
    EXPECT_NE(version, "0\n");

    ASSERT_TRUE(pg.execute(name, "UPDATE schema_version SET version = 999", error)) << error;
    ServerProcess newer(kConfig, {"--database", pg.uri(name)});
    EXPECT_EQ(newer.port(), 0);
    EXPECT_NE(newer.errors().find("the database's schema is version 999, newer than this server"),
              std::string::npos)
        << newer.log();
}

}  // namespace
}  // namespace lettrail
