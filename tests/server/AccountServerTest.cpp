// The player accounts of lettrail-server, as the game uses them over HTTP, on each store: the
// embedded SQLite file and PostgreSQL (a throwaway cluster; skipped, saying why, without the
// PostgreSQL server binaries). Registration, login and update with their result codes, the
// password check of an update, the limit of failed logins, the secrets kept out of the log and
// the database, and two servers sharing one database, its reports and their limit.

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "AccountSecrets.h"
#include "AccountStore.h"
#include "ReportStore.h"
#include "support/PostgresCluster.h"
#include "support/PostgresStall.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using test::PostgresCluster;
using test::ServerProcess;

// The parameter of the AccountServer tests. The fixture branches on it in SetUp and in the helpers
// that look into the database directly, so a third store needs a branch in each of them.
enum class Backend { Sqlite, Postgres };

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Backend;
// without it a failure would show the parameter as a bare value.
void PrintTo(Backend b, std::ostream* os) {
    *os << (b == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

// The cheapest password hash: these tests check behaviour, not the cost.
json config(json extra = json::object()) {
    // The clock stands still at noon, so token lifetimes and limit windows pass only when a test
    // sets a new configuration with a later time, however slow the machine is.
    json c = {{"passwordCost", {{"opsLimit", 1}, {"memLimitKiB", 8}}},
              {"clock", {{"fixed", "05.03.2021 12:00"}}}};
    // update() replaces whole top-level members and does not merge them: an extra "passwordCost"
    // with opsLimit alone drops memLimitKiB. For the same reason a test that moves the clock must
    // repeat the limits it wants to keep.
    c.update(extra);
    return c;
}

// The player record as the game writes it: every member, in its order.
ordered_json player(const std::string& email, const std::string& password = "",
                    std::array<std::string, 4> progress = {}, int diamond = 0) {
    // ordered_json keeps the members in the order they are added; plain json would sort them by
    // name.
    ordered_json p;
    p["id"] = 0;
    p["email"] = email;
    p["nick"] = "";
    // The four progress strings go to s1data to s4data. Strings left out of the array are empty,
    // and an update keeps the stored value for an empty one, so {"2@1@1@null"} changes the first
    // language alone.
    p["s1data"] = progress[0];
    p["s2data"] = progress[1];
    p["s3data"] = progress[2];
    p["s4data"] = progress[3];
    p["s5data"] = "";
    p["diamond"] = diamond;
    p["noads"] = false;
    p["fbId"] = 0;
    p["servicesToken"] = "";
    p["password"] = password;
    for (const char* key :
         {"accessToken", "refreshToken", "device", "deviceId", "appVer", "comment", "language"})
        p[key] = "";
    return p;
}

// An answer taken apart. code() gives -1 for an object without a result code, a number no test
// expects, and throws when the body is not a JSON object.
struct Answer {
    int status = 0;  // HTTP status; 0 when there was no answer
    json body;
    int code() const { return body.value("resultCode", -1); }
};

Answer post(const ServerProcess& server, const std::string& path, const std::string& body,
            const httplib::Headers& headers = {}) {
    // A client of its own for each request means a fresh connection and nothing shared, so several
    // threads may call this at once.
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Post(path, headers, body, "application/json");
    if (!res) return {};
    // With exceptions turned off, a body that is not JSON becomes a discarded value instead of
    // ending the test with a throw.
    return {res->status, json::parse(res->body, nullptr, false)};
}
// The usual form, for a well-formed record. Broken bodies and requests with headers go through the
// overload above, which sends the text as it is.
Answer post(const ServerProcess& server, const std::string& path, const ordered_json& body) {
    return post(server, path, body.dump());
}

// The tests expect these result codes: 200 registered, 100 address taken, 400 logged in, 500 login
// refused, 1000 update saved, 1002 update refused, 600 a needed field empty, 1001 a malformed
// request or field, 700 over a limit, 900 database failure. Only some of them come with a matching
// HTTP status; a refused login is still HTTP 200.
const std::string kNew = "/orvuser/player/newplayer", kLogin = "/orvuser/player/login",
                  kUpdate = "/orvuser/player/updatedata";

// Read in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, which storedBytes() needs, as SQLite's side files are not there at all times.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test an empty database of its own and the means to start servers on it and to look
// behind their backs. SetUp decides on the path or URI in database_; start() hands it to a server
// process; the lower helpers open the same database directly, so what was stored can be checked
// without trusting the server's answers.
class AccountServer : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Sqlite) {
            database_ = sqliteDir_.file("accounts.db");
            return;
        }
        PostgresCluster& pg = PostgresCluster::shared();
        if (!pg.running()) {
            // An installed PostgreSQL that does not start is a failure; a missing one is a skip.
            // Both macros return from SetUp, and GoogleTest then does not run the test body.
            if (pg.installed()) FAIL() << pg.why();
            GTEST_SKIP() << pg.why();
        }
        std::string error;
        pgName_ = pg.newDatabase(error);
        // An empty name means that the database could not be made; error then tells why.
        ASSERT_FALSE(pgName_.empty()) << error;
        database_ = pg.uri(pgName_);
    }

    // A second call starts another process on the same database, which is how the tests with two
    // servers share one. The caller owns the process, and it ends with the test body, before the
    // fixture removes the folder.
    std::unique_ptr<ServerProcess> start(const json& extra = json::object()) {
        return std::make_unique<ServerProcess>(config(extra),
                                               std::vector<std::string>{"--database", database_});
    }

    // Register `email`; the answer's player record (null when it failed).
    json registered(const ServerProcess& server, const std::string& email,
                    std::array<std::string, 4> progress = {"1@1@0@null", "", "", ""},
                    int diamond = 0) {
        // The password is sent empty because the server makes it up; callers read it from the
        // record returned.
        Answer a = post(server, kNew, player(email, "", progress, diamond));
        // The status is tested first: without an answer the body is null, and code() would throw
        // on it.
        if (a.status != 200 || a.code() != 200) return nullptr;
        return a.body["orvPlayer"];
    }

    // Every byte the store keeps on disk, for looking for secrets in the clear.
    std::string storedBytes() {
        std::string all;
        if (GetParam() == Backend::Sqlite) {
            // SQLite may still hold the latest writes in the write-ahead log and not in the main
            // file, so the side files are read along with it.
            for (const char* suffix : {"", "-wal", "-shm"})
                all += bytesOf(database_ + suffix);
            return all;
        }
        // The database's own files and the write-ahead log, once the checkpoint has written
        // every page out.
        PostgresCluster& pg = PostgresCluster::shared();
        std::string error;
        EXPECT_TRUE(pg.execute(pgName_, "CHECKPOINT", error)) << error;
        // PostgreSQL keeps the files of a database in a folder named by its object id, so the id
        // has to be asked for before the folder can be read.
        std::string oid = pg.query(pgName_,
                                   "SELECT oid FROM pg_database"
                                   " WHERE datname = current_database()");
        // The query's text ends its row with a newline, which would break the folder name.
        if (!oid.empty()) oid.pop_back();
        EXPECT_FALSE(oid.empty());
        for (const std::string& folder : {"/data/base/" + oid, std::string("/data/pg_wal")}) {
            for (const auto& f : std::filesystem::recursive_directory_iterator(pg.dir() + folder))
                if (f.is_regular_file()) all += bytesOf(f.path());
        }
        // The rows are added as text too, so that a value is found even where the files hold it in
        // another form, such as compressed.
        for (const char* table : {"accounts", "tokens", "login_attempts"})
            all += pg.query(pgName_, std::string("SELECT t::text FROM ") + table + " t");
        return all;
    }

    // The stored tokens as "kind expires_at hash" lines, sorted.
    std::set<std::string> tokenRows() {
        // Both databases accept this statement as it stands, so the two branches differ only in
        // how they run it and split the result.
        const char* sql = "SELECT kind || ' ' || expires_at || ' ' || hash FROM tokens";
        std::set<std::string> rows;
        if (GetParam() == Backend::Postgres) {
            const std::string text = PostgresCluster::shared().query(pgName_, sql);
            // Cuts the text at each newline: "a\nb\n" gives "a" from 0 to 1, then "b" from 2 to 3,
            // and the next search finds nothing and ends the loop. Text after the last newline
            // would be dropped, but the rows end with one.
            for (std::size_t from = 0, to; (to = text.find('\n', from)) != std::string::npos;
                 from = to + 1) {
                rows.insert(text.substr(from, to - from));
            }
            return rows;
        }
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        // Read-only, so that a look at the store can neither change it nor create a missing file.
        // If opening or preparing fails, the set stays empty and the comparison in the test fails.
        if (sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                rows.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        }
        // Both calls accept null, and SQLite can hand out a handle even when opening failed, so
        // they run on every path.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }

    // Runs `sql` on the store, or gives the first column of its first row ("" on failure).
    void execute(const std::string& sql) {
        if (GetParam() == Backend::Postgres) {
            std::string error;
            // ASSERT leaves this helper but not the test; the failure is recorded and the test's
            // later checks still run.
            ASSERT_TRUE(PostgresCluster::shared().execute(pgName_, sql, error)) << error;
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
        // A server has the same file open and may be writing; waiting up to five seconds keeps a
        // short lock from failing the statement.
        sqlite3_busy_timeout(db, 5000);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Numbers come back as text as well, so a count of two is compared with "2". A NULL column, an
    // empty result and a failed query all give "".
    std::string value(const std::string& sql) {
        if (GetParam() == Backend::Postgres) {
            std::string text = PostgresCluster::shared().query(pgName_, sql);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            return text;
        }
        std::string text;
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        // The conditions run from left to right and stop at the first failure, so no step uses a
        // handle or statement that the step before did not provide.
        if (sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) {
            text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return text;
    }

    // The fixture outlives the locals of the test body, so the folder is removed after the servers
    // writing to it have ended.
    test::TempDir sqliteDir_;
    std::string database_, pgName_;
};

TEST_P(AccountServer, RegistersLogsInAndUpdatesTheSavedGame) {
    auto server = start();
    ASSERT_GT(server->port(), 0) << server->log();
    const std::array<std::string, 4> progress = {"7@2@6@5-3-2021", "3@1@2@5-3-2021",
                                                 "1@1@0@5-3-2021", "12@4@11@5-3-2021"};
    // The game sends the address as typed, blanks and capitals included.
    Answer reg = post(*server, kNew, player("  Ann.Lee@Example.COM ", "", progress, 250));
    ASSERT_EQ(reg.status, 200) << server->log();
    ASSERT_EQ(reg.code(), 200) << reg.body;
    EXPECT_EQ(reg.body["httpStatus"], 200);
    const json& p = reg.body["orvPlayer"];
    // Blanks around the address are cut and capitals lowered before it is stored; the answer shows
    // the stored form.
    EXPECT_EQ(p["email"], "ann.lee@example.com");
    const std::string password = p["password"];
    ASSERT_GE(password.size(), 10u);
    const std::string alphabet = server::AccountSecrets::kPasswordAlphabet;
    EXPECT_EQ(alphabet.size(), 56u);
    EXPECT_EQ(password.find_first_not_of(alphabet), std::string::npos) << password;
    EXPECT_FALSE(p["accessToken"].get<std::string>().empty());
    // The game can read the tokens from the record or from the top of the answer, so the two must
    // not differ.
    EXPECT_EQ(p["accessToken"], reg.body["accessToken"]) << "the same tokens in both places";
    EXPECT_EQ(p["refreshToken"], reg.body["refreshToken"]);
    EXPECT_NE(p["accessToken"], p["refreshToken"]);
    EXPECT_EQ(p["s1data"], progress[0]);
    EXPECT_EQ(p["diamond"], 250);

    // Other capitals, the same account: uniqueness holds for the lowered form, and the refusal
    // carries no record of the owner.
    Answer taken = post(*server, kNew, player("ann.lee@EXAMPLE.com"));
    EXPECT_EQ(taken.status, 200);
    EXPECT_EQ(taken.code(), 100) << taken.body;
    EXPECT_FALSE(taken.body.contains("orvPlayer"));
    EXPECT_EQ(registered(*server, "bob@example.com")["email"], "bob@example.com");
    EXPECT_NE(registered(*server, "cem@example.com")["password"], password)
        << "every account has its own password";

    // A login on another phone restores every language and the diamonds.
    Answer login = post(*server, kLogin, player("ann.lee@example.com", password + " "));
    ASSERT_EQ(login.status, 200);
    ASSERT_EQ(login.code(), 400) << login.body;
    const json& lp = login.body["orvPlayer"];
    EXPECT_EQ(lp["email"], "ann.lee@example.com");
    EXPECT_EQ(lp["password"], password) << "the game stores the password of the answer";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lp["s" + std::to_string(i + 1) + "data"], progress[i]);
    EXPECT_EQ(lp["diamond"], 250);
    EXPECT_FALSE(lp["accessToken"].get<std::string>().empty());
    EXPECT_EQ(lp["accessToken"], login.body["accessToken"]);
    // Tokens are made anew at login, whereas the password stays the same on all phones of the
    // player.
    EXPECT_NE(lp["accessToken"], p["accessToken"]) << "a login issues new tokens";
    EXPECT_NE(lp["refreshToken"], p["refreshToken"]);

    // Every finished level sends the whole state.
    const std::array<std::string, 4> later = {"8@2@7@6-3-2021", "3@1@2@6-3-2021", "2@1@1@6-3-2021",
                                              "12@4@11@6-3-2021"};
    Answer update = post(*server, kUpdate, player("ann.lee@example.com", password, later, 310));
    EXPECT_EQ(update.status, 200);
    EXPECT_EQ(update.code(), 1000) << update.body;

    // A wrong password changes nothing, whoever's password it is.
    const std::array<std::string, 4> forged = {"99@25@98@null", "99@25@98@null", "99@25@98@null",
                                               "99@25@98@null"};
    // A password that is right for another account: the check must go by the address in the
    // request and not by any account that happens to match.
    const std::string bobs = registered(*server, "dan@example.com")["password"];
    for (const std::string& wrong : {password.substr(1) + "x", bobs, std::string("x")}) {
        Answer refused = post(*server, kUpdate, player("ann.lee@example.com", wrong, forged, 9999));
        EXPECT_EQ(refused.status, 200);
        EXPECT_EQ(refused.code(), 1002) << wrong;
    }
    // An unknown address gets the same 1002 as a wrong password, so the answer does not tell which
    // addresses have accounts.
    Answer unknown = post(*server, kUpdate, player("nobody@example.com", password, forged, 9999));
    EXPECT_EQ(unknown.code(), 1002);

    // The refused updates carried 9999 diamonds and level 99; this login must still show the state
    // of the last accepted one.
    Answer again = post(*server, kLogin, player("ann.lee@example.com", password));
    ASSERT_EQ(again.code(), 400) << again.body;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again.body["orvPlayer"]["s" + std::to_string(i + 1) + "data"], later[i]);
    EXPECT_EQ(again.body["orvPlayer"]["diamond"], 310);

    // An update with an empty progress string keeps the stored one; the others apply.
    const std::array<std::string, 4> partial = {"9@2@8@6-3-2021", "", "3@1@2@6-3-2021",
                                                "12@4@11@6-3-2021"};
    EXPECT_EQ(post(*server, kUpdate, player("ann.lee@example.com", password, partial, 320)).code(),
              1000);
    Answer third = post(*server, kLogin, player("ann.lee@example.com", password));
    EXPECT_EQ(third.body["orvPlayer"]["s1data"], partial[0]);
    EXPECT_EQ(third.body["orvPlayer"]["s2data"], later[1]);
    EXPECT_EQ(third.body["orvPlayer"]["s3data"], partial[2]);

    // The last letter changed to another one: a fixed "Z" would be the password one time in 56.
    const std::string lastChanged = password.substr(0, 11) + (password.back() == 'Z' ? "Y" : "Z");
    for (const std::string& wrong : {lastChanged, std::string("ann")}) {
        Answer bad = post(*server, kLogin, player("ann.lee@example.com", wrong));
        EXPECT_EQ(bad.status, 200);
        EXPECT_EQ(bad.code(), 500) << "wrong password: " << bad.body;
        EXPECT_FALSE(bad.body.contains("orvPlayer"));
    }
    // As with updates, an unknown address is answered just like a wrong password.
    EXPECT_EQ(post(*server, kLogin, player("nobody@example.com", password)).code(), 500);
}

TEST_P(AccountServer, AnswersEveryRefusedRequestWithItsCode) {
    auto server = start();
    ASSERT_GT(server->port(), 0) << server->log();
    const std::string password = registered(*server, "eve@example.com")["password"];
    ASSERT_FALSE(password.empty());

    // Takes the record by value, so a case changes its own copy, and gives the text to send. It
    // can put a member of the wrong type into a record that is otherwise complete.
    auto with = [](ordered_json p, const char* key, json value) {
        p[key] = std::move(value);
        return p.dump();
    };
    struct Case {
        std::string path, body;
        int status, code;
    };
    // HTTP 400 is for bodies that are no JSON object; once there is an object, the fault is told
    // by the result code under HTTP 200. A missing or blank needed field gives 600, a wrong type,
    // size or character 1001. 3000000000 is above 2147483647, the most a 32-bit int holds. The
    // explicit lengths keep the NUL inside the strings: without the 6, "1,2\0,3" would end after
    // three characters. At login a malformed address is simply a failed login, 500.
    const std::vector<Case> cases = {
        {kNew, "not json", 400, 1001},
        {kNew, "[1, 2]", 400, 1001},
        {kLogin, "", 400, 1001},
        {kNew, "{}", 200, 600},
        {kNew, player("   ").dump(), 200, 600},
        {kNew, with(player(""), "email", 5), 200, 1001},
        {kNew, with(player("fay@example.com"), "diamond", "many"), 200, 1001},
        {kNew, with(player("fay@example.com"), "diamond", 1.5), 200, 1001},
        {kNew, with(player("fay@example.com"), "diamond", 3000000000LL), 200, 1001},
        {kNew, with(player("fay@example.com"), "s2data", std::string(200, '1')), 200, 1001},
        {kNew, player("fay@example.com" + std::string(300, 'm')).dump(), 200, 1001},
        {kLogin, player("eve@example.com", "").dump(), 200, 600},
        {kLogin, player("", password).dump(), 200, 600},
        {kLogin, player("eve@example.com", std::string(200, 'p')).dump(), 200, 1001},
        {kLogin, with(player("eve@example.com"), "password", true), 200, 1001},
        {kLogin, player("not-an-address", password).dump(), 200, 500},
        {kUpdate, player("eve@example.com", "").dump(), 200, 600},
        {kUpdate, with(player("eve@example.com", password), "s1data", 7), 200, 1001},
        {kNew, with(player("fay@example.com"), "s3data", std::string("1,2\0,3", 6)), 200, 1001},
        {kUpdate, with(player("eve@example.com", password), "s1data", std::string("7\0", 2)), 200,
         1001},
        {kUpdate, with(player("eve@example.com", password), "s4data", std::string(1, '\0')), 200,
         1001},
    };
    for (const Case& c : cases) {
        Answer a = post(*server, c.path, c.body);
        EXPECT_EQ(a.status, c.status) << c.path << " " << c.body;
        EXPECT_EQ(a.code(), c.code) << c.path << " " << c.body;
        // The body repeats the HTTP status; the default of 0 makes a missing member fail.
        EXPECT_EQ(a.body.value("httpStatus", 0), c.status) << c.path << " " << c.body;
        EXPECT_FALSE(a.body.contains("orvPlayer")) << c.path << " " << c.body;
    }
    // Registration looks at the shape of the address as well: one "@", a domain with a dot and no
    // empty part or leading hyphen, and no dot right before the "@". Blanks, brackets, quotes and
    // line breaks are refused too.
    for (const char* bad : {"no-at-sign", "a@b", "a@@b.com", "a b@c.com", "@x.com", "a@-x.com",
                            "a@x..com", "a.@x.com", "<a>@x.com", "a@x.com\"", "a\n@x.com"}) {
        Answer a = post(*server, kNew, player(bad));
        EXPECT_EQ(a.code(), 1001) << bad;
    }
    httplib::Client client("127.0.0.1", server->port());
    // The local part alone has 102400 characters. The request is refused for its size, so the
    // client is used directly and the HTTP status checked, without expecting a JSON answer.
    auto huge = client.Post(kNew, player(std::string(100 * 1024, 'a') + "@x.com").dump(),
                            "application/json");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413) << "bodies are capped";

    // None of the refused registrations took an address.
    json fay = registered(*server, "fay@example.com");
    EXPECT_FALSE(fay.is_null());
    Answer eve = post(*server, kLogin, player("eve@example.com", password));
    EXPECT_EQ(eve.code(), 400) << "the account is untouched: " << eve.body;
    EXPECT_EQ(eve.body["orvPlayer"]["diamond"], 0);
    EXPECT_EQ(eve.body["orvPlayer"]["s1data"], "1@1@0@null") << "no update with a NUL stored";
}

// An address with an invisible or reordering character would register, and show, as another
// address: control and format characters are refused; letters beyond ASCII stay welcome.
TEST_P(AccountServer, RefusesControlAndFormatCharactersInAnAddress) {
    auto server = start();
    ASSERT_GT(server->port(), 0) << server->log();
    struct Case {
        const char* what;
        std::string email;
        int code;
    };
    const std::vector<Case> cases = {
        {"U+202E right-to-left override", "ay\u202Ese@example.com", 1001},
        {"U+202E in the domain", "ayse@exa\u202Emple.com", 1001},
        {"U+200B zero-width space", "ay\u200Bse@example.com", 1001},
        {"U+0000", std::string("ay\0se@example.com", 17), 1001},
        {"U+0009 tab", "ay\tse@example.com", 1001},
        {"U+FEFF byte-order mark in front", "\uFEFFayse@example.com", 1001},
        {"U+0085 a C1 control", "ay\u0085se@example.com", 1001},
        {"a plain address", "ayse@example.com", 200},
        {"a non-ASCII letter", "ay\u015Fe@example.com", 200},
        {"a non-ASCII domain", "ayse@b\u00FCcher.de", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer a = post(*server, kNew, player(c.email));
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.code(), c.code) << a.body;
        if (c.code == 200) {
            // An accepted address with such letters must come back unchanged, so the answer is
            // compared with exactly what was sent.
            EXPECT_EQ(a.body["orvPlayer"]["email"], c.email);
        } else {
            EXPECT_FALSE(a.body.contains("orvPlayer"));
        }
    }
}

TEST_P(AccountServer, LimitsFailedLoginsPerAddressAndPerClient) {
    auto server =
        start({{"loginLimit", {{"perAddress", 3}, {"perClient", 8}, {"windowSeconds", 900}}}});
    ASSERT_GT(server->port(), 0) << server->log();
    const std::string ann = registered(*server, "ann@example.com")["password"];
    const std::string bob = registered(*server, "bob@example.com")["password"];
    ASSERT_FALSE(ann.empty());
    auto login = [&](const std::string& email, const std::string& password) {
        return post(*server, kLogin, player(email, password));
    };

    EXPECT_EQ(login("ann@example.com", "wrong1").code(), 500);
    EXPECT_EQ(login("ann@example.com", "wrong2").code(), 500);
    EXPECT_EQ(login("ann@example.com", ann).code(), 400) << "a good login clears the address";
    // The limit looks at failures already made: the third wrong password is still answered 500,
    // and the fourth attempt is the first to get 700. Had the good login not cleared the two
    // earlier failures, the limit would have struck within this loop.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(login("ann@example.com", "wrong").code(), 500);
    Answer limited = login("ann@example.com", ann);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.code(), 700) << "even the right password, once the address is limited";
    EXPECT_FALSE(limited.body.contains("orvPlayer"));
    // An update's check costs nothing: a right password is saved while its pair is limited, and
    // costs the client no count; a wrong one is refused as the limit says.
    Answer update =
        post(*server, kUpdate, player("ann@example.com", ann, {"9@9@8@null", "", "", ""}, 77));
    EXPECT_EQ(update.code(), 1000) << "the right password passes the fast check";
    // While the pair is limited, a wrong password in an update gets 700 and not the usual 1002.
    EXPECT_EQ(post(*server, kUpdate, player("ann@example.com", "wrong")).code(), 700);

    // Another address from the same client still works until the client's own limit.
    EXPECT_EQ(login("bob@example.com", bob).code(), 400);
    EXPECT_EQ(login("guess1@example.com", "x").code(), 500);
    // guess2 has no failures of its own; guess1 used the last of the client's eight, so from here
    // on the client is refused whatever address it names, even with Bob's right password.
    EXPECT_EQ(login("guess2@example.com", "x").code(), 700);
    EXPECT_EQ(login("bob@example.com", bob).code(), 700);

    // The window ends 15 minutes after its first failure, by the server's clock.
    server->setConfig(config({{"loginLimit", {{"perAddress", 3}, {"perClient", 8}}},
                              {"clock", {{"fixed", "05.03.2021 12:16"}}}}));
    // 12:16 is 960 seconds after the failures at 12:00, past the window of 900, so the counts of
    // both the pair and the client no longer apply.
    EXPECT_EQ(login("bob@example.com", bob).code(), 400);
    Answer back = login("ann@example.com", ann);
    ASSERT_EQ(back.code(), 400);
    EXPECT_EQ(back.body["orvPlayer"]["diamond"], 77) << "the update of the right password";
    EXPECT_EQ(back.body["orvPlayer"]["s1data"], "9@9@8@null");
}

TEST_P(AccountServer, KeepsNoSecretInItsLogOrItsDatabase) {
    auto server = start();
    ASSERT_GT(server->port(), 0) << server->log();
    Answer reg = post(*server, kNew, player("gil@example.com", "", {"4@3@3@null", "", "", ""}, 5));
    ASSERT_EQ(reg.code(), 200) << reg.body;
    const std::string password = reg.body["orvPlayer"]["password"];
    Answer login = post(*server, kLogin, player("gil@example.com", password));
    ASSERT_EQ(login.code(), 400);
    EXPECT_EQ(
        post(*server, kUpdate, player("gil@example.com", password, {"5@3@4@null", "", "", ""}))
            .code(),
        1000);
    EXPECT_EQ(post(*server, kLogin, player("gil@example.com", password + "x")).code(), 500);
    const std::vector<std::string> tokens = {reg.body["accessToken"], reg.body["refreshToken"],
                                             login.body["accessToken"], login.body["refreshToken"]};

    // Both are read after a registration, a login, an update and a failed login, so each kind of
    // request had its chance to leave a secret behind.
    const std::string log = server->log(), stored = storedBytes();
    // Finding the progress of the last update shows that the bytes really hold this account;
    // otherwise the searches below would pass on an empty string.
    ASSERT_NE(stored.find("5@3@4@null"), std::string::npos) << "the store was read";
    EXPECT_EQ(log.find(password), std::string::npos) << log;
    EXPECT_EQ(stored.find(password), std::string::npos);
    for (const std::string& t : tokens) {
        EXPECT_EQ(log.find(t), std::string::npos) << log;
        EXPECT_EQ(stored.find(t), std::string::npos);
        EXPECT_NE(stored.find(server::AccountSecrets::tokenHash(t)), std::string::npos)
            << "the token is kept as its hash";
    }

    std::string error;
    // Opens the same database beside the running server, to see the hash as it is stored.
    auto store = server::AccountStore::open(database_, error);
    ASSERT_TRUE(store) << error;
    auto account = store->find("gil@example.com", error);
    ASSERT_TRUE(account) << error;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(account->passwordHash.rfind("$argon2id$", 0), 0u) << "a salted slow hash";
    EXPECT_TRUE(server::AccountSecrets::passwordMatches(account->passwordHash, password));
    const std::string other = registered(*server, "hal@example.com")["password"];
    // In the encoded form the algorithm, version and costs, "$argon2id$v=19$m=8,t=1,p=1$", take 27
    // characters and the salt follows. The first 40 thus hold equal settings and 13 characters of
    // salt, so a difference there comes from the salt and not from the different passwords.
    EXPECT_NE(store->find("hal@example.com", error)->passwordHash.substr(0, 40),
              account->passwordHash.substr(0, 40))
        << "each hash has its own salt";
    EXPECT_FALSE(other.empty());
}

TEST_P(AccountServer, TokensExpireAndALoginDropsTheExpiredOnes) {
    auto server = start({{"tokenSeconds", {{"access", 60}, {"refresh", 3600}}}});
    ASSERT_GT(server->port(), 0) << server->log();
    Answer reg = post(*server, kNew, player("jon@example.com"));
    ASSERT_EQ(reg.code(), 200) << reg.body;
    const long long noon = 1614945600;  // 05.03.2021 12:00 UTC, the fixed clock
    // Builds a line in the format of tokenRows(): kind, expiry in seconds, hash. The plain token
    // is known from the answer alone, so it is hashed here for the comparison.
    auto row = [](const char* kind, long long expires, const json& token) {
        return std::string(kind) + " " + std::to_string(expires) + " " +
               server::AccountSecrets::tokenHash(token.get<std::string>());
    };
    const std::string access = row("access", noon + 60, reg.body["accessToken"]),
                      refresh = row("refresh", noon + 3600, reg.body["refreshToken"]);
    // The whole set is compared, so an extra token or one with a wrong expiry fails as well.
    EXPECT_EQ(tokenRows(), (std::set<std::string>{access, refresh}));

    // Half an hour later the access token has expired and goes; the refresh token stays.
    server->setConfig(config({{"tokenSeconds", {{"access", 60}, {"refresh", 3600}}},
                              {"clock", {{"fixed", "05.03.2021 12:30"}}}}));
    Answer login =
        post(*server, kLogin, player("jon@example.com", reg.body["orvPlayer"]["password"]));
    ASSERT_EQ(login.code(), 400) << login.body;
    // At 12:30, 1800 seconds after noon, the first access token (noon + 60) is over and the first
    // refresh token (noon + 3600) is not. The login adds two tokens whose times count from 12:30,
    // so three rows remain.
    EXPECT_EQ(tokenRows(), (std::set<std::string>{
                               refresh, row("access", noon + 1800 + 60, login.body["accessToken"]),
                               row("refresh", noon + 1800 + 3600, login.body["refreshToken"])}));
}

TEST_P(AccountServer, ALoginRehashesAPasswordMadeAtAnotherCost) {
    auto server = start();
    ASSERT_GT(server->port(), 0) << server->log();
    const std::string password = registered(*server, "kim@example.com")["password"];
    ASSERT_FALSE(password.empty());
    std::string error;
    auto store = server::AccountStore::open(database_, error);
    ASSERT_TRUE(store) << error;
    // The encoded hash names its own cost: m is the memory in KiB and t the number of passes, here
    // the 8 and 1 of config().
    EXPECT_NE(store->find("kim@example.com", error)->passwordHash.find("$m=8,t=1,"),
              std::string::npos);

    server->setConfig(config({{"passwordCost", {{"opsLimit", 2}, {"memLimitKiB", 16}}}}));
    // The stored hash cannot be turned into one of another cost. That takes the plain password,
    // which the server has at hand during a login that succeeded.
    ASSERT_EQ(post(*server, kLogin, player("kim@example.com", password)).code(), 400);
    const std::string hash = store->find("kim@example.com", error)->passwordHash;
    EXPECT_NE(hash.find("$m=16,t=2,"), std::string::npos) << hash;
    // The new hash must match the same password, or the rehash would have locked the player out.
    EXPECT_EQ(post(*server, kLogin, player("kim@example.com", password)).code(), 400);
}

TEST_P(AccountServer, TwoServersShareOneDatabase) {
    // The limit per client is set far above what the test uses, so the 700 at the end can come
    // from the limit per address alone.
    const json limits = {{"loginLimit", {{"perAddress", 2}, {"perClient", 50}}}};
    auto one = start(limits);
    auto two = start(limits);
    ASSERT_GT(one->port(), 0) << one->log();
    ASSERT_GT(two->port(), 0) << two->log();

    const std::string password =
        registered(*one, "ivy@example.com", {"2@1@1@null", "", "", ""}, 40)["password"];
    ASSERT_FALSE(password.empty());
    // The address was registered through the other server; the refusal shows that uniqueness is
    // decided in the database and not in a process's memory.
    EXPECT_EQ(post(*two, kNew, player("ivy@example.com")).code(), 100);
    Answer login = post(*two, kLogin, player("ivy@example.com", password));
    ASSERT_EQ(login.code(), 400) << login.body << two->log();
    EXPECT_EQ(login.body["orvPlayer"]["diamond"], 40);

    EXPECT_EQ(post(*one, kUpdate,
                   player("ivy@example.com", password, {"3@1@2@null", "1@1@0@null", "", ""}, 45))
                  .code(),
              1000);
    Answer seen = post(*two, kLogin, player("ivy@example.com", password));
    EXPECT_EQ(seen.body["orvPlayer"]["s1data"], "3@1@2@null");
    EXPECT_EQ(seen.body["orvPlayer"]["diamond"], 45);

    // Failures through either server count together.
    EXPECT_EQ(post(*one, kLogin, player("ivy@example.com", "wrong")).code(), 500);
    EXPECT_EQ(post(*two, kLogin, player("ivy@example.com", "wrong")).code(), 500);
    // One failure through each server makes two, the limit, so even the right password is now
    // refused; a count kept per process would stand at one.
    EXPECT_EQ(post(*one, kLogin, player("ivy@example.com", password)).code(), 700);
}

TEST_P(AccountServer, TwoServersKeepOneReportListAndCountOneReportLimit) {
    const json limits = {{"reportsPerHour", 3}};
    auto one = start(limits);
    auto two = start(limits);
    ASSERT_GT(one->port(), 0) << one->log();
    ASSERT_GT(two->port(), 0) << two->log();
    // Sends one report for a level and gives the HTTP status, or 0 when no answer came.
    auto report = [](const ServerProcess& server, int level) {
        httplib::Client client("127.0.0.1", server.port());
        auto res = client.Get("/corrupted.jsp?sec=LT7R4K&id=" + std::to_string(level));
        return res ? res->status : 0;
    };
    // Two reports of level 1004 and one of 1005 use up the three of the hour; the limit counts
    // reports of all levels together.
    EXPECT_EQ(report(*one, 1004), 200);
    EXPECT_EQ(report(*two, 1004), 200);
    EXPECT_EQ(report(*one, 1005), 200);
    // The limit used up through both holds on both.
    EXPECT_EQ(report(*two, 1004), 429) << two->log();
    EXPECT_EQ(report(*one, 1004), 429) << one->log();
    // The two refused reports of level 1004 were not stored: with them the count would be four.
    EXPECT_EQ(server::ReportStore::count(database_, 1004), 2);
    EXPECT_EQ(server::ReportStore::count(database_, 1005), 1);
    EXPECT_EQ(server::ReportStore::count(database_, 1006), 0);
}

// Updates are checked against a keyed BLAKE2b hash, which registration writes and every Argon2id
// check (login, or the update of an account without one) writes again; the key is the config's.
TEST_P(AccountServer, UpdatesCheckTheKeyedFastHashThatEveryArgon2idCheckWrites) {
    // The configuration takes the key as 64 hex digits, which make 32 bytes: "aa" repeated is 32
    // times 0xAA, the string built below for the comparison.
    const std::string firstKey(64, 'a'), secondKey(64, 'b');
    auto server = start({{"passwordKey", firstKey}});
    ASSERT_GT(server->port(), 0) << server->log();
    auto fastOf = [&](const std::string& email) {
        return value("SELECT fast_hash FROM accounts WHERE email = '" + email + "'");
    };
    auto update = [&](const std::string& email, const std::string& password, int diamond) {
        return post(*server, kUpdate, player(email, password, {}, diamond)).code();
    };
    const std::string ann = registered(*server, "ann@example.com")["password"],
                      bob = registered(*server, "bob@example.com")["password"];
    ASSERT_FALSE(ann.empty());
    const std::string byFirst = std::string(32, '\xaa'), bySecond = std::string(32, '\xbb');
    // The hash is worked out here with the same key and compared whole, so a server that ignored
    // its configured key would fail.
    EXPECT_EQ(fastOf("ann@example.com"), server::AccountSecrets::fastHash(ann, byFirst))
        << "written at registration";
    EXPECT_EQ(fastOf("ann@example.com").find(ann), std::string::npos);

    // Accounts from before the fast hash get one at their next Argon2id check.
    execute("UPDATE accounts SET fast_hash = ''");
    EXPECT_EQ(update("ann@example.com", ann, 11), 1000);
    EXPECT_EQ(fastOf("ann@example.com"), server::AccountSecrets::fastHash(ann, byFirst))
        << "an old account's update";
    EXPECT_EQ(post(*server, kLogin, player("bob@example.com", bob)).code(), 400);
    EXPECT_EQ(fastOf("bob@example.com"), server::AccountSecrets::fastHash(bob, byFirst))
        << "an old account's login";

    // With a fast hash an update needs nothing else: an Argon2id hash of another password does
    // not stop it (a login, which checks that one, is refused).
    const std::string other = *server::AccountSecrets::hashPassword("another", 1, 8);
    execute("UPDATE accounts SET password_hash = '" + other + "' WHERE email = 'ann@example.com'");
    EXPECT_EQ(update("ann@example.com", ann, 12), 1000);
    // "another" fits the Argon2id hash and is still refused: with a fast hash under the current
    // key a mismatch is final, and the slow hash is not tried as a second chance.
    EXPECT_EQ(update("ann@example.com", "another", 13), 1002);
    EXPECT_EQ(post(*server, kLogin, player("ann@example.com", ann)).code(), 500);
    // The update that was refused carried 13; the balance must still be that of the one before.
    EXPECT_EQ(value("SELECT diamond FROM accounts WHERE email = 'ann@example.com'"), "12");

    // Another key: the next update goes through Argon2id once and writes the new key's hash.
    server->setConfig(config({{"passwordKey", secondKey}}));
    EXPECT_EQ(update("bob@example.com", bob, 21), 1000);
    EXPECT_EQ(fastOf("bob@example.com"), server::AccountSecrets::fastHash(bob, bySecond));
    // The new hash is in place now, so a wrong password ends in 1002 again and leaves the 21
    // diamonds as they were.
    EXPECT_EQ(update("bob@example.com", bob + "x", 22), 1002);
    EXPECT_EQ(value("SELECT diamond FROM accounts WHERE email = 'bob@example.com'"), "21");
}

// The limits count a client's failures per address it tries and in all: a stranger's guesses
// limit the stranger, and neither they nor the owner's own concurrent saves stop the owner.
TEST_P(AccountServer, TheOwnersUpdatesPassWhateverOthersTryAndTogetherKeepEveryField) {
    // A hash that takes a while, so that updates checked by Argon2id are in flight together.
    auto server = start({{"trustedProxies", {"127.0.0.1"}},
                         {"passwordCost", {{"opsLimit", 1}, {"memLimitKiB", 32768}}},
                         {"loginLimit", {{"perAddress", 10}, {"perClient", 50}}}});
    ASSERT_GT(server->port(), 0) << server->log();
    const std::string ann = registered(*server, "ann@example.com")["password"];
    ASSERT_FALSE(ann.empty());
    auto as = [&](const char* client, const std::string& path, const ordered_json& body) {
        return post(*server, path, body.dump(), {{"X-Forwarded-For", client}}).code();
    };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(as("10.0.0.66", kLogin, player("ann@example.com", "guess")), 500);
    EXPECT_EQ(as("10.0.0.66", kLogin, player("ann@example.com", "guess")), 700);
    EXPECT_EQ(as("10.0.0.1", kUpdate, player("ann@example.com", ann, {"2@1@1@null"}, 5)), 1000);
    EXPECT_EQ(as("10.0.0.1", kLogin, player("ann@example.com", ann)), 400);

    // More right-password updates at once than failures are allowed: all of them are saved,
    // those of an account from before the fast hash (checked by Argon2id) as well.
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "an account without the fast hash" : "an account with the fast hash");
        if (old) execute("UPDATE accounts SET fast_hash = ''");
        // The vector has its full size before the threads start, and each thread writes an element
        // of its own, so no lock is needed.
        std::vector<int> codes(16, 0);
        std::vector<std::thread> saves;
        for (int i = 0; i < 16; ++i) {
            // i is captured by value: by reference, a thread could read it after the loop had
            // moved on.
            saves.emplace_back([&, i] {
                codes[i] = as("10.0.0.1", kUpdate, player("ann@example.com", ann, {"3@1@2@null"}));
            });
        }
        for (std::thread& t : saves)
            t.join();
        // Sixteen at once is more than the ten failures allowed per address. Were a running check
        // counted as a failure until it ended, some of these would get 700.
        EXPECT_EQ(codes, std::vector<int>(16, 1000));
    }

    // Updates that carry one language each, at the same time, keep both: each reads and writes
    // the account in one transaction.
    {
        // The field is an index into the progress array: 1 fills s2data and 2 fills s3data. The
        // other strings stay empty, which asks the server to keep what it has. The last round
        // sends "15@1@14@null".
        auto languages = [&](int field) {
            for (int level = 1; level <= 15; ++level) {
                std::array<std::string, 4> progress;
                progress[field] =
                    std::to_string(level) + "@1@" + std::to_string(level - 1) + "@null";
                EXPECT_EQ(as("10.0.0.1", kUpdate, player("ann@example.com", ann, progress)), 1000);
            }
        };
        // One language runs in a thread and the other here. If an update read the account and
        // wrote it back separately, it could put back an old value of the other's language.
        std::thread english([&] { languages(1); });
        languages(2);
        english.join();
    }
    Answer saved = post(*server, kLogin, player("ann@example.com", ann));
    // Neither loop sent this field, so it still has the value of the sixteen saves before.
    EXPECT_EQ(saved.body["orvPlayer"]["s1data"], "3@1@2@null");
    EXPECT_EQ(saved.body["orvPlayer"]["s2data"], "15@1@14@null");
    EXPECT_EQ(saved.body["orvPlayer"]["s3data"], "15@1@14@null");
}

TEST_P(AccountServer, RegistrationsAreLimitedPerClient) {
    auto server = start({{"trustedProxies", {"127.0.0.1"}},
                         {"registrationLimit", {{"perClient", 2}, {"windowSeconds", 600}}}});
    ASSERT_GT(server->port(), 0) << server->log();
    // Gives the HTTP status and the result code together, because going over the limit changes
    // both.
    auto from = [&](const char* client, const std::string& email) {
        Answer a = post(*server, kNew, player(email).dump(), {{"X-Forwarded-For", client}});
        return std::make_pair(a.status, a.code());
    };
    using Result = std::pair<int, int>;
    // Two registrations are allowed per client. The first succeeds, the second fails on a taken
    // address but is counted, so the third is refused although its address is free.
    EXPECT_EQ(from("10.0.0.1", "a1@example.com"), Result(200, 200));
    EXPECT_EQ(from("10.0.0.1", "a1@example.com"), Result(200, 100)) << "a taken address counts";
    EXPECT_EQ(from("10.0.0.1", "a2@example.com"), Result(429, 700));
    EXPECT_EQ(from("10.0.0.2", "a2@example.com"), Result(200, 200)) << "another client";
    // a1 from the first client and a2 from the second; the registration refused by the limit left
    // no row.
    EXPECT_EQ(value("SELECT COUNT(*) FROM accounts"), "2");
    server->setConfig(config({{"trustedProxies", {"127.0.0.1"}},
                              {"registrationLimit", {{"perClient", 2}, {"windowSeconds", 600}}},
                              {"clock", {{"fixed", "05.03.2021 12:11"}}}}));
    // 12:11 is 660 seconds after the first registration, past the window of 600.
    EXPECT_EQ(from("10.0.0.1", "a3@example.com"), Result(200, 200)) << "the window is over";
}

// GoogleTest allows only letters, digits and underscores in the names of parameterised tests, and
// the names must differ from each other.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// Runs each TEST_P above once per store; a new store has to be listed here as well as in the
// fixture.
INSTANTIATE_TEST_SUITE_P(Stores, AccountServer,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

TEST(AccountServerClients, AreToldApartBehindATrustedProxyOnly) {
    // The limit per address is out of reach, so it is the limit of two per client that decides,
    // and the attempts can all use one address.
    const json limits = {{"loginLimit", {{"perAddress", 50}, {"perClient", 2}}}};
    auto attempt = [](const ServerProcess& server, const std::string& forwardedFor) {
        return post(server, kLogin, player("nobody@example.com", "guess").dump(),
                    {{"X-Forwarded-For", forwardedFor}})
            .code();
    };
    // Behind the proxy on 127.0.0.1 each player has a limit of their own.
    ServerProcess proxied(
        config({{"trustedProxies", {"127.0.0.1"}}, {"loginLimit", limits["loginLimit"]}}));
    ASSERT_GT(proxied.port(), 0) << proxied.log();
    EXPECT_EQ(attempt(proxied, "10.0.0.1"), 500);
    EXPECT_EQ(attempt(proxied, "192.0.2.7, 10.0.0.1"), 500);
    EXPECT_EQ(attempt(proxied, "10.0.0.1"), 700);
    EXPECT_EQ(attempt(proxied, "10.0.0.1, 10.0.0.2"), 500)
        << "only the entry the proxy added counts";

    // Without a trusted proxy a written header changes nothing.
    ServerProcess direct(config(limits));
    ASSERT_GT(direct.port(), 0) << direct.log();
    EXPECT_EQ(attempt(direct, "10.0.0.1"), 500);
    EXPECT_EQ(attempt(direct, "10.0.0.2"), 500);
    EXPECT_EQ(attempt(direct, "10.0.0.3"), 700);
}

TEST(AccountServerConfig, ACostBelowTheMinimumIsRefusedNotRoundedUp) {
    ServerProcess server(config());
    ASSERT_GT(server.port(), 0) << server.log();
    std::string error;
    // A new address for each round, as the server and its accounts stay the same throughout the
    // loop.
    int n = 0;
    // Each of these is refused for one member: a number below its minimum (1 for opsLimit, 8 for
    // memLimitKiB) or a value that is not a number.
    for (const json& cost : {json{{"opsLimit", 0}}, json{{"memLimitKiB", 4}},
                             json{{"opsLimit", -1}}, json{{"opsLimit", "cheap"}}}) {
        // The error text keeps growing, so the search starts where it ended before this round;
        // otherwise the message of an earlier round would satisfy the check.
        const std::size_t faults = server.errors().size();
        server.setConfig(config({{"passwordCost", cost}}));
        EXPECT_NE(server.errors().find("passwordCost.", faults), std::string::npos)
            << cost << server.errors();
        // Never in force: a registration goes on at the last good cost.
        const std::string email = "lea" + std::to_string(++n) + "@example.com";
        EXPECT_EQ(post(server, kNew, player(email)).code(), 200) << cost;
        auto store = server::AccountStore::open(server.accountsPath(), error);
        ASSERT_TRUE(store) << error;
        // The new account's hash shows the cost that was really used: still 8 KiB and one pass,
        // the last configuration that was accepted.
        EXPECT_NE(store->find(email, error)->passwordHash.find("$m=8,t=1,"), std::string::npos)
            << cost;
    }
}

TEST(AccountServerStart, RefusesADatabaseItCannotPrepare) {
    ServerProcess server(config(), {"--database", "/nonexistent-folder/accounts.db"});
    // Port 0 stands for a server that did not come up; the other tests assert a port above 0
    // before they go on.
    EXPECT_EQ(server.port(), 0);
    EXPECT_NE(server.log().find("cannot prepare the account database"), std::string::npos)
        << server.log();
}

// A PostgreSQL server that stops answering (a socket that accepts and never answers) costs an
// account request its time-out and a 900, not the server: the basics are still served, and once
// the database answers again so are the accounts, through fresh connections.
TEST(AccountServerPostgres, AHungDatabaseCostsAnAccountRequestItsTimeOutOnly) {
    PostgresCluster& pg = PostgresCluster::shared();
    // The same choice as in the fixture, repeated because this is a plain test without it: skip
    // when PostgreSQL is not installed, fail when it is but does not run.
    if (!pg.running()) {
        if (pg.installed()) FAIL() << pg.why();
        GTEST_SKIP() << pg.why();
    }
    std::string error;
    const std::string name = pg.newDatabase(error);
    ASSERT_FALSE(name.empty()) << error;
    test::PostgresStall stall(pg.dir() + "/.s.PGSQL.5432", "5432");
    ServerProcess server(
        config({{"database", {{"connectTimeoutMs", 1000}, {"statementTimeoutMs", 1000}}}}),
        {"--database", stall.uri(name)});
    ASSERT_GT(server.port(), 0) << server.log();
    // A lambda called on the spot keeps the password const and turns a failed registration into
    // "", which the assertion after it reports together with the log.
    const std::string password = [&] {
        Answer a = post(server, kNew, player("ann@example.com"));
        return a.code() == 200 ? a.body["orvPlayer"]["password"].get<std::string>() : "";
    }();
    ASSERT_FALSE(password.empty()) << server.log();
    const ordered_json update = player("ann@example.com", password, {"2@1@1@null"}, 3);
    // Shows that the update works before the stall and leaves the server with an open connection,
    // so the stall meets a kept connection as well as new ones.
    ASSERT_EQ(post(server, kUpdate, update).code(), 1000);

    stall.stall();
    // One request waits on the kept connection's statement, the others on connecting.
    struct Outcome {
        Answer answer;
        double seconds = 0;
    };
    // Sized before the threads start and not changed after, so the references they hold stay
    // valid.
    std::vector<Outcome> outcomes(3);
    std::vector<std::thread> updates;
    for (Outcome& o : outcomes) {
        // o refers to an element of the vector and not to a loop variable, so capturing it by
        // reference holds after the iteration has ended.
        updates.emplace_back([&server, &update, &o] {
            const auto start = std::chrono::steady_clock::now();
            o.answer = post(server, kUpdate, update);
            o.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    }
    httplib::Client client("127.0.0.1", server.port());
    // Asked while the updates are still waiting for the database: a request stuck there must not
    // keep the server from answering others.
    auto basics = client.Get("/basic/orv/start/get");
    ASSERT_TRUE(basics);
    EXPECT_EQ(basics->status, 200) << "the basics need no database";
    // The outcomes are written by the threads, so all of them must have ended before the results
    // are read.
    for (std::thread& t : updates)
        t.join();
    for (const Outcome& o : outcomes) {
        EXPECT_EQ(o.answer.status, 500);
        EXPECT_EQ(o.answer.code(), 900) << o.answer.body;
        // Connecting and the statement may each wait 1 second, so even one after the other they
        // take about 2 and leave room under this bound.
        EXPECT_LT(o.seconds, 4.0) << "within the game's 5 s, the time-outs being 1 s";
    }
    EXPECT_NE(server.errors().find("no answer within 1000 ms"), std::string::npos)
        << server.errors();

    stall.resume();
    // The first request after the stall must already succeed: a connection that timed out may not
    // be used again, or this update would fail on it.
    EXPECT_EQ(post(server, kUpdate, update).code(), 1000) << server.errors();
    EXPECT_EQ(post(server, kLogin, player("ann@example.com", password)).code(), 400);
}

}  // namespace
}  // namespace lettrail
