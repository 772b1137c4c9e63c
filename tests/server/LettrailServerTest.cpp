// lettrail-server as a process on a free local port: the basics answer, the served level files,
// their versions, the faulty-level reports with their code and rate limit, and the remote config.

#include <httplib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LevelFiles.h"
#include "ReportStore.h"
#include "support/ServerProcess.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::ServerProcess;

// A failed connection or a status other than 200 gives a null json, and a body that does not parse
// gives a discarded one, since exceptions are switched off. Neither passes is_object(). A null can
// still be indexed by key and yields null there, so a comparison fails without a throw.
json basics(httplib::Client& client) {
    auto res = client.Get("/basic/orv/start/get");
    if (!res || res->status != 200) return nullptr;
    return json::parse(res->body, nullptr, false);
}

TEST(LettrailServer, BasicsCarryTheClockTheVersionsAndTheTuningOfTheConfig) {
    // 23:00 plus 61 minutes is 00:01 on the next day, so the minute, the hour and the date all
    // have to roll over.
    ServerProcess server({{"clock", {{"fixed", "05.03.2021 23:00"}, {"offsetMinutes", 61}}},
                          {"tuning", {{"adFreqInSec", 240}, {"diamondIpucuCost", 15}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    server.publish("dataTRNEW.json", "turkish levels");
    server.publish("dataENNEW.json", "english levels");
    httplib::Client client("127.0.0.1", server.port());

    json a = basics(client);
    ASSERT_TRUE(a.is_object()) << server.log();
    EXPECT_EQ(a["systemTime"], "06.03.2021 00:01") << "offset carried over midnight";
    EXPECT_EQ(a["versionTrNew"], server::LevelFiles::versionOf("turkish levels"));
    EXPECT_EQ(a["versionEn"], server::LevelFiles::versionOf("english levels"));
    EXPECT_EQ(a["versionEs"], 0) << "no file, no version";
    EXPECT_EQ(a["adFreqInSec"], 240);
    EXPECT_EQ(a["diamondIpucuCost"], 15);
    EXPECT_EQ(a["startAdLevel"], 0) << "left out: the game keeps its own";

    // Publishing a file and moving the clock need no restart.
    server.publish("dataTRNEW.json", "turkish levels, second edition");
    // The new clock has no offsetMinutes, and the expected time is the fixed one itself: had the
    // earlier 61 stayed in force, it would read 07:01.
    server.setConfig({{"clock", {{"fixed", "29.02.2024 06:00"}}}});
    a = basics(client);
    EXPECT_EQ(a["systemTime"], "29.02.2024 06:00");
    EXPECT_EQ(a["versionTrNew"], server::LevelFiles::versionOf("turkish levels, second edition"));
    // Guards the line before it, which would also pass if both editions had the same version.
    EXPECT_NE(a["versionTrNew"], server::LevelFiles::versionOf("turkish levels"));

    // A faulty clock is refused, naming the key, and the last good one goes on.
    for (const json& bad : {json{{"fixed", "31.04.2024 10:00"}}, json{{"fixed", "1.3.2021 10:00"}},
                            json{{"fixed", "05.03.2021 10:00:00"}}, json(5)}) {
        // The error text keeps what earlier rounds wrote, so the search starts at its present
        // length. Otherwise the second round would find the first round's message. The four values
        // are a 31st of April, a day and month without leading zeros, a time with seconds, and a
        // number where an object belongs.
        const std::size_t faults = server.errors().size();
        server.setConfig({{"clock", bad}});
        EXPECT_NE(server.errors().find("clock", faults), std::string::npos) << bad;
        EXPECT_EQ(basics(client)["systemTime"], "29.02.2024 06:00") << bad;
    }
}

TEST(LettrailServer, ServesTheLevelFilesAndNothingElse) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.log();
    // In UTF-8 the last letter takes two bytes, 3005 in all, so a cut or re-encoded body would not
    // compare equal.
    const std::string bytes = std::string(3000, 'Q') + "@@@ü";
    server.publish("dataDE2.json", bytes);
    // Published the same way as the level file, so its 404 below comes from its name and not from
    // a missing file.
    server.publish("secret.json", "no");
    httplib::Client client("127.0.0.1", server.port());
    auto got = client.Get("/lttr/dataDE2.json");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, bytes);
    for (const char* path : {"/lttr/dataESNEW.json", "/lttr/secret.json", "/lttr/../store.db",
                             "/lttr/%2e%2e/config.json", "/store.db"}) {
        auto res = client.Get(path);
        // An empty result means no answer came at all. The refusal has to be a real 404 from the
        // server.
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST(LettrailServer, ReportsNeedTheCodeAreStoredAndLimitedPerClient) {
    ServerProcess server({{"reportCode", "Q7W8E9"}, {"reportsPerHour", 3}});
    ASSERT_GT(server.port(), 0) << server.log();
    httplib::Client client("127.0.0.1", server.port());

    // The code sent here is the one the proxy test below uses with no reportCode configured, so a
    // configured code takes its place.
    auto denied = client.Get("/corrupted.jsp?sec=LT7R4K&id=1004");
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->status, 403);
    // The code is right here, so only the id can be refused: its leading digits must not be read
    // as 12.
    auto badId = client.Get("/corrupted.jsp?sec=Q7W8E9&id=12x");
    ASSERT_TRUE(badId);
    EXPECT_EQ(badId->status, 400);

    // All three pass although two requests went before, so refused ones do not use up the limit.
    // If they did, the second round would be the fourth request and get 429.
    for (int i = 0; i < 3; ++i) {
        auto ok = client.Get("/corrupted.jsp?sec=Q7W8E9&id=1004");
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->status, 200);
        EXPECT_EQ(ok->body, "OK");
    }
    // A different id, to show that the limit counts the client's reports and not those for one id.
    auto limited = client.Get("/corrupted.jsp?sec=Q7W8E9&id=1005");
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    EXPECT_EQ(server::ReportStore::count(server.storePath(), 1004), 3);
    EXPECT_EQ(server::ReportStore::count(server.storePath(), 1005), 0);

    // One line per request, and never the query string that carries the code.
    const std::string log = server.log();
    EXPECT_NE(log.find("GET /corrupted.jsp 200 127.0.0.1"), std::string::npos) << log;
    EXPECT_EQ(log.find("Q7W8E9"), std::string::npos) << log;
    // Also covers the denied request, whose code differs from the one searched for above.
    EXPECT_EQ(log.find("sec="), std::string::npos) << log;
}

TEST(LettrailServer, ReportsThroughATrustedProxyAreCountedPerClientBehindIt) {
    // The test connects from the loopback address, so that address must be listed for the
    // forwarded header to be believed. The second proxy appears only inside a header.
    ServerProcess server(
        json{{"reportsPerHour", 2}, {"trustedProxies", json::array({"127.0.0.1", "10.9.9.9"})}});
    ASSERT_GT(server.port(), 0) << server.log();
    httplib::Client client("127.0.0.1", server.port());
    struct Case {
        const char* forwardedFor;
        int status;
        const char* why;
    };
    // The rows share one server and one count, so their order matters. The first two use up the
    // limit of 2 for one client. The header is read from its right end, passing over trusted
    // proxies, and the first other address is the client. Taking the leftmost address in the fifth
    // row, or stopping at the proxy in the sixth, would find a fresh client and give 200.
    const Case cases[] = {
        {"10.0.0.1", 200, "first of 10.0.0.1"},
        {"10.0.0.1", 200, "second of 10.0.0.1"},
        {"10.0.0.2", 200, "another player behind the same proxy has a limit of its own"},
        {"10.0.0.1", 429, "third of 10.0.0.1"},
        {"10.0.0.7, 10.0.0.1", 429, "what the client wrote itself is not taken"},
        {"10.0.0.1, 10.9.9.9", 429, "a second trusted proxy is passed over"},
        {"", 200, "no header: the proxy itself is the client"},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        // An empty string stands for sending no header, not for a header with an empty value.
        if (*c.forwardedFor) headers.emplace("X-Forwarded-For", c.forwardedFor);
        auto res = client.Get("/corrupted.jsp?sec=LT7R4K&id=77", headers);
        ASSERT_TRUE(res) << c.why;
        EXPECT_EQ(res->status, c.status) << c.why;
    }
    // The log names the client the limit counted.
    const std::string log = server.log();
    // The newline ties the address to the end of the line, so a longer address that begins the
    // same does not match.
    EXPECT_NE(log.find("GET /corrupted.jsp 429 10.0.0.1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /corrupted.jsp 200 10.0.0.2\n"), std::string::npos) << log;
}

TEST(LettrailServer, ConfigServesTheRemoteConfigValuesOfTheConfigFile) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.log();
    httplib::Client client("127.0.0.1", server.port());
    auto none = client.Get("/config");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 200);
    EXPECT_EQ(json::parse(none->body, nullptr, false), json::object()) << none->body;

    server.setConfig({{"remoteConfig", {{"interstitial_level", 1}, {"greeting", "merhaba"}}}});
    auto some = client.Get("/config");
    ASSERT_TRUE(some);
    EXPECT_EQ(json::parse(some->body, nullptr, false),
              json({{"interstitial_level", 1}, {"greeting", "merhaba"}}))
        << some->body;

    for (const json& bad : {json({{"remoteConfig", 15}}),
                            json({{"remoteConfig", {{"interstitial_level", {{"a", 1}}}}}})}) {
        const std::size_t faults = server.errors().size();
        // First a number in place of the object, then an object with a nested value. In the second
        // case the whole section is refused, and greeting stays as well.
        server.setConfig(bad);
        EXPECT_NE(server.errors().find("remoteConfig", faults), std::string::npos) << bad;
        auto res = client.Get("/config");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << bad;
        EXPECT_EQ(json::parse(res->body, nullptr, false),
                  json({{"interstitial_level", 1}, {"greeting", "merhaba"}}))
            << "the last good one stays in force";
    }
}

}  // namespace
}  // namespace lettrail
