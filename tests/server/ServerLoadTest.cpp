// lettrail-server under more work than it can do: the database and hashing routes wait in a
// bounded queue, a request still waiting at its deadline is refused (503) and not carried out,
// and SIGTERM lets the requests in flight finish within its bound.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AccountStore.h"
#include "support/ServerProcess.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::ServerProcess;

struct Outcome {
    int status = 0;
    std::string retryAfter;
    json body;
};

Outcome registerAt(int port, const std::string& email) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    auto res =
        client.Post("/orvuser/player/newplayer", json{{"email", email}}.dump(), "application/json");
    if (!res) return {};
    return {res->status, res->get_header_value("Retry-After"),
            json::parse(res->body, nullptr, false)};
}

bool stored(const ServerProcess& server, const std::string& email) {
    std::string error;
    auto store = server::AccountStore::open(server.accountsPath(), error);
    return store && store->find(email, error).has_value();
}

// A password hash that takes a few hundred milliseconds, so that one registration is still
// running while the next ones arrive.
json slowHash(int opsLimit) {
    return {{"opsLimit", opsLimit}, {"memLimitKiB", 65536}};
}

TEST(ServerQueue, ARegistrationThatCannotStartInTimeIsRefusedAndNotCarriedOut) {
    // One worker, room for one waiting request, 50 ms to start: of three registrations sent
    // together one runs; the others find the queue full or wait past their deadline.
    ServerProcess server(json{{"passwordCost", slowHash(12)},
                              {"http", {{"workers", 1}, {"queue", 1}, {"queueMilliseconds", 50}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    const std::vector<std::string> emails = {"q1@example.com", "q2@example.com", "q3@example.com"};
    std::vector<Outcome> outcomes(emails.size());
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < emails.size(); ++i)
        clients.emplace_back([&, i] { outcomes[i] = registerAt(server.port(), emails[i]); });
    for (std::thread& t : clients)
        t.join();
    int done = 0;
    for (std::size_t i = 0; i < emails.size(); ++i) {
        const Outcome& o = outcomes[i];
        if (o.status == 200) {
            ++done;
            EXPECT_EQ(o.body["resultCode"], 200) << emails[i];
            EXPECT_TRUE(stored(server, emails[i])) << emails[i];
            continue;
        }
        EXPECT_EQ(o.status, 503) << emails[i];
        EXPECT_EQ(o.retryAfter, "1") << emails[i];
        EXPECT_EQ(o.body["httpStatus"], 503) << emails[i];
        EXPECT_EQ(o.body["resultCode"], 900) << emails[i];
        EXPECT_FALSE(stored(server, emails[i])) << emails[i] << ": refused, yet registered";
    }
    EXPECT_EQ(done, 1) << server.log();
    // The routes that need no worker do not wait behind the queue.
    httplib::Client client("127.0.0.1", server.port());
    auto basics = client.Get("/basic/orv/start/get");
    EXPECT_TRUE(basics && basics->status == 200);
}

TEST(ServerStop, SigtermLetsTheRequestInFlightFinishThenExits) {
    ServerProcess server(json{{"passwordCost", slowHash(24)}});
    ASSERT_GT(server.port(), 0) << server.log();
    httplib::Client idle("127.0.0.1", server.port());
    ASSERT_TRUE(idle.Get("/config"));  // a kept-alive connection, idle from now on
    Outcome outcome;
    std::thread client([&] { outcome = registerAt(server.port(), "late@example.com"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(server.terminate(), 0) << server.log();
    client.join();
    EXPECT_EQ(outcome.status, 200) << server.log();
    const std::string log = server.log();
    EXPECT_NE(log.find("lettrail-server: stopping on SIGTERM: no new connections; requests in "
                       "flight: 1"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Z lettrail-server: stopped\n"), std::string::npos) << log;
}

TEST(ServerStop, SigtermWaitsForTheRequestsInFlightNoLongerThanItsBound) {
    ServerProcess server(
        json{{"passwordCost", slowHash(200)}, {"http", {{"stopMilliseconds", 100}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    Outcome outcome;
    std::thread client([&] { outcome = registerAt(server.port(), "cut@example.com"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(server.terminate(), 0) << server.log();
    client.join();
    EXPECT_EQ(outcome.status, 0) << "answered after its server stopped";
    EXPECT_NE(server.log().find("lettrail-server: stopped; requests unanswered after 100 ms: 1"),
              std::string::npos)
        << server.log();
}

}  // namespace
}  // namespace lettrail
