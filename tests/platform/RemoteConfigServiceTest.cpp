// The remote-configuration service of the game's own server, below any scene: defaults, a fetch
// that changes nothing until activated, answers that must not change anything, no server at all,
// and the worker that runs the fetch (a thread of its own, or the frame loop).

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/FrameWorker.h"
#include "platform/sdk/ServerRemoteConfig.h"
#include "platform/sdk/ThreadWorker.h"
#include "support/FaultServer.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::FaultServer;
using Outcome = RemoteConfigService::TaskOutcome;
using FetchStatus = RemoteConfigService::FetchStatus;

// Runs the frame worker until `done` or a bound of frames.
template <class Pred>
void runFrames(FrameWorker& worker, Pred done) {
    // `done` is asked before each frame, so no frame runs after the answer has arrived. The bound
    // turns a callback that never comes into a failed assertion instead of a hang.
    for (int i = 0; i < 20 && !done(); ++i)
        worker.frame();
}

TEST(RemoteConfigService, FetchedValuesWaitForActivation) {
    FaultServer server([](const httplib::Request& req, httplib::Response& res) {
        // Only this path gets the values, so the test also fails if the service asks for another
        // one.
        if (req.path == "/config")
            res.set_content(R"({"interstitial_level": 1, "note": "x", "asText": "7.5"})",
                            "application/json");
    });
    FrameWorker worker;
    ServerRemoteConfig config(server.url(), worker);
    config.setDefaults({{"interstitial_level", 15}, {"note", 3}});
    EXPECT_EQ(config.getDouble("interstitial_level"), 15);
    EXPECT_EQ(config.getDouble("missing"), 0);

    std::optional<Outcome> got;
    config.fetch(0, [&](Outcome o) { got = o; });
    EXPECT_FALSE(got) << "a fetch never answers inside its call";
    runFrames(worker, [&] { return got.has_value(); });
    ASSERT_EQ(got, Outcome::Completed);
    EXPECT_EQ(config.info().lastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(config.getDouble("interstitial_level"), 15) << "fetched is not yet active";

    EXPECT_TRUE(config.activate());
    EXPECT_EQ(config.getDouble("interstitial_level"), 1);
    // `asText` has no default and arrives as a JSON string, so 7.5 shows that text holding a
    // number is converted.
    EXPECT_EQ(config.getDouble("asText"), 7.5);
    EXPECT_EQ(config.getDouble("note"), 3) << "a value that is no number keeps the default";
    EXPECT_FALSE(config.activate()) << "nothing new to activate";
}

TEST(RemoteConfigService, ABadAnswerKeepsWhatWasActive) {
    // Atomic because the test changes it while the handler reads it on the server's thread.
    std::atomic<int> answer{0};
    FaultServer server([&](const httplib::Request&, httplib::Response& res) {
        switch (answer.load()) {
            case 0:
                res.set_content(R"({"interstitial_level": 4})", "application/json");
                break;
            case 1:
                res.status = 500;
                break;
            case 2:
                res.set_content("{\"interstitial_level\": ", "application/json");
                break;
            case 3:
                res.set_content("[1, 2]", "application/json");
                break;
            case 4:
                // 300 opening and 300 closing brackets are well-formed JSON, so this answer is
                // refused for its depth and not for its syntax.
                res.set_content(std::string(300, '[') + std::string(300, ']'), "text/plain");
                break;
        }
    });
    FrameWorker worker;
    ServerRemoteConfig config(server.url(), worker);
    config.setDefaults({{"interstitial_level", 15}});
    std::optional<Outcome> got;
    config.fetch(0, [&](Outcome o) { got = o; });
    runFrames(worker, [&] { return got.has_value(); });
    ASSERT_TRUE(config.activate());
    // The active value is now 4 and the default 15, so the checks below can tell keeping the last
    // good value from falling back to the default.
    ASSERT_EQ(config.getDouble("interstitial_level"), 4);

    // Indexed by the number of the answer, and the empty first entry keeps the two in step.
    const char* why[] = {"", "HTTP 500", "the answer is not JSON",
                         "the answer is not a JSON object", "the answer is nested deeper"};
    for (int bad = 1; bad <= 4; ++bad) {
        answer = bad;
        // Without the reset, the outcome of the previous round would end runFrames before a single
        // frame had run.
        got.reset();
        config.fetch(0, [&](Outcome o) { got = o; });
        runFrames(worker, [&] { return got.has_value(); });
        ASSERT_EQ(got, Outcome::Failed) << bad;
        const auto info = config.info();
        EXPECT_EQ(info.lastFetchStatus, FetchStatus::Failure) << bad;
        EXPECT_EQ(info.failureReason, RemoteConfigService::FailureReason::Error) << bad;
        // rfind from position 0 matches only at the start, so the message may go on with details
        // after the expected words.
        EXPECT_EQ(info.error.rfind(why[bad], 0), 0u) << bad << ": " << info.error;
        EXPECT_FALSE(config.activate()) << bad;
        EXPECT_EQ(config.getDouble("interstitial_level"), 4) << bad;
    }
}

TEST(RemoteConfigService, NoServerMeansNoFetchAndTheDefaults) {
    FrameWorker worker;
    ServerRemoteConfig config("", worker);
    config.setDefaults({{"interstitial_level", 15}});
    std::optional<RemoteConfigService::Dependencies> found;
    config.checkDependencies([&](RemoteConfigService::Dependencies d) { found = d; });
    EXPECT_FALSE(found);
    worker.frame();
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->available);
    EXPECT_EQ(found->status, "no configuration server is set");

    std::optional<Outcome> got;
    config.fetch(0, [&](Outcome o) { got = o; });
    // One frame is enough, since there is no server to wait for. The failure still arrives through
    // the worker, like any other answer.
    worker.frame();
    EXPECT_EQ(got, Outcome::Failed);
    EXPECT_FALSE(config.activate());
    EXPECT_EQ(config.getDouble("interstitial_level"), 15);
}

TEST(RemoteConfigService, TheThreadWorkerFetchesOffTheCallersThread) {
    FaultServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"interstitial_level": 2})", "application/json");
    });
    ThreadWorker worker;
    ServerRemoteConfig config(server.url(), worker);
    config.setDefaults({{"interstitial_level", 15}});
    std::atomic<bool> done{false};
    // A plain variable is enough: it is written before `done` is set and read only after `done`
    // was seen, and the atomic orders the two.
    std::thread::id answeredOn;
    config.fetch(0, [&](Outcome o) {
        EXPECT_EQ(o, Outcome::Completed);
        answeredOn = std::this_thread::get_id();
        done = true;
    });
    // Waits at most 2000 times 5 ms, about ten seconds, and leaves as soon as the answer is there.
    for (int i = 0; i < 2000 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(done);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(config.getDouble("interstitial_level"), 15);
    EXPECT_TRUE(config.activate());
    EXPECT_EQ(config.getDouble("interstitial_level"), 2);
}

TEST(RemoteConfigService, GoingAwayCancelsAFetchStuckOnASilentServer) {
    // Both flags are declared before the server, so they outlive the handler that uses them.
    std::atomic<bool> asked{false}, release{false};
    FaultServer server([&](const httplib::Request&, httplib::Response& res) {
        asked = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("{}", "application/json");
    });
    // Declared outside the block because the callback writes to it while the service is being
    // destroyed. It stays -1 if the callback never runs.
    std::atomic<int> outcome{-1};
    {
        ThreadWorker worker;
        ServerRemoteConfig config(server.url(), worker);
        config.fetch(0, [&](Outcome o) { outcome = static_cast<int>(o); });
        for (int i = 0; i < 2000 && !asked; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Shows that the request has reached the handler, so what gets cancelled is a fetch
        // waiting for its answer and not one still in the queue.
        ASSERT_TRUE(asked);
    }  // the service goes first, then its worker
    // Set only after the block has ended: the fetch had to be cancelled while the server was still
    // silent, and now the handler can leave its loop.
    release = true;
    EXPECT_EQ(outcome, static_cast<int>(Outcome::Cancelled));
}

}  // namespace
}  // namespace lettrail
