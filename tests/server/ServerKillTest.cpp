// lettrail-server killed with SIGKILL during a burst of updates, on SQLite and on PostgreSQL:
// after a restart on the same database every update it answered as stored is there, and none is
// half-applied (an update's progress and its balance are always of the same request).

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/PostgresCluster.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::PostgresCluster;
using test::ServerProcess;

// Each round starts a server, registers fresh accounts and gives each its own thread that sends
// numbered updates one at a time, until the server is killed at a random moment. Every thread
// keeps two bounds for its account: the last number sent and the last one answered as stored. Once
// the threads are joined, a second server on the same database is asked for each account, and the
// saved level must lie between the two bounds. The fixture prepares the database for either
// backend before the rounds begin.
enum class Backend { Sqlite, Postgres };

json config() {
    return {{"passwordCost", {{"opsLimit", 1}, {"memLimitKiB", 8}}},
            {"loginLimit", {{"perAddress", 1000}, {"perClient", 100000}}}};
}

// Opens a new client for each call, so the sender threads share no connection, and the time-outs
// keep a sender from hanging on a dead server. No response gives a null json and status 0; a body
// that doesn't parse gives a discarded value instead of an exception.
json post(int port, const std::string& path, const json& body, int* status = nullptr) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(5);
    const auto res = client.Post(path, body.dump(), "application/json");
    if (status) *status = res ? res->status : 0;
    return res ? json::parse(res->body, nullptr, false) : json();
}

class ServerKill : public ::testing::TestWithParam<Backend> {
protected:
    // Where PostgreSQL isn't installed the test is skipped; where it is installed but not running
    // the test fails, so a broken cluster can't pass for a missing one.
    void SetUp() override {
        if (GetParam() == Backend::Sqlite) {
            database_ = dir_.file("accounts.db");
            return;
        }
        PostgresCluster& pg = PostgresCluster::shared();
        if (!pg.running()) {
            if (pg.installed()) FAIL() << pg.why();
            GTEST_SKIP() << pg.why();
        }
        std::string error;
        const std::string name = pg.newDatabase(error);
        ASSERT_FALSE(name.empty()) << error;
        database_ = pg.uri(name);
    }
    std::unique_ptr<ServerProcess> start() {
        return std::make_unique<ServerProcess>(config(),
                                               std::vector<std::string>{"--database", database_});
    }
    test::TempDir dir_;
    std::string database_;
};

TEST_P(ServerKill, EveryUpdateAnsweredAsStoredSurvivesAndNoneIsHalfApplied) {
    constexpr int kAccounts = 4;
    std::mt19937 random(29);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto server = start();
        ASSERT_GT(server->port(), 0) << server->log();
        std::vector<std::string> emails, passwords;
        for (int a = 0; a < kAccounts; ++a) {
            // The database outlives the round, so the round number keeps the addresses distinct:
            // round 1 registers kill1-0 to kill1-3.
            emails.push_back("kill" + std::to_string(round) + "-" + std::to_string(a) +
                             "@example.com");
            const json r = post(server->port(), "/orvuser/player/newplayer",
                                {{"email", emails.back()}, {"s1data", "1@1@0@null"}});
            ASSERT_EQ(r.value("resultCode", 0), 200) << r.dump();
            passwords.push_back(r["orvPlayer"]["password"].get<std::string>());
        }
        // Each account's updates go one after another, level n with a balance of n.
        std::vector<std::atomic<int>> stored(kAccounts), sent(kAccounts);
        std::atomic<bool> stop{false};
        std::vector<std::thread> senders;
        const int port = server->port();
        for (int a = 0; a < kAccounts; ++a) {
            senders.emplace_back([&, a] {
                for (int n = 2; !stop; ++n) {
                    // Noted before the request goes out, so an update that was applied but whose
                    // answer was lost still falls within the upper bound.
                    sent[a] = n;
                    const json r = post(
                        port, "/orvuser/player/updatedata",
                        {{"email", emails[a]},
                         {"password", passwords[a]},
                         {"s1data", std::to_string(n) + "@1@" + std::to_string(n - 1) + "@null"},
                         {"diamond", n}});
                    // The is_object() test must come first: value() throws on the null of an
                    // unanswered request, and an exception leaving a thread would end the whole
                    // test program.
                    if (r.is_object() && r.value("resultCode", 0) == 1000) {
                        stored[a] = n;
                    } else {
                        return;  // the server is gone
                    }
                }
            });
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 400)(random)));
        // Killed before `stop` is set, so that the senders are still at work when the server dies.
        server->kill();
        stop = true;
        for (std::thread& t : senders)
            t.join();

        auto restarted = start();
        ASSERT_GT(restarted->port(), 0) << restarted->log();
        for (int a = 0; a < kAccounts; ++a) {
            SCOPED_TRACE(emails[a]);
            // Updates start at 2, so this asks for at least two stored ones; an account with none
            // still has 0 here.
            ASSERT_GT(stored[a], 2) << "updates were answered before the kill";
            const json r = post(restarted->port(), "/orvuser/player/login",
                                {{"email", emails[a]}, {"password", passwords[a]}});
            ASSERT_EQ(r.value("resultCode", 0), 400) << r.dump();
            const std::string progress = r["orvPlayer"]["s1data"].get<std::string>();
            // stoi stops at the first '@', so "57@1@56@null" gives 57.
            const int level = std::stoi(progress);
            // With 56 answered and 57 sent, both 56 and 57 are right: the last request may have
            // been applied without its answer arriving.
            EXPECT_GE(level, stored[a].load()) << "an update answered as stored is lost";
            EXPECT_LE(level, sent[a].load());
            EXPECT_EQ(progress,
                      std::to_string(level) + "@1@" + std::to_string(level - 1) + "@null");
            EXPECT_EQ(r["orvPlayer"]["diamond"], level) << "progress and balance of one update";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerKill, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace lettrail
