// The remote configuration of a game scene against a "/config" server of the test's own: the
// default, a fetch at every scene start on the worker, the answer put in use only by the main
// loop in a later frame, bad answers and no server keeping the default, and a scene left before
// its answer came.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/ServiceSdks.h"
#include "services/RemoteConfigManager.h"
#include "support/FaultServer.h"
#include "support/NetFixture.h"
#include "support/ServerProcess.h"

namespace lettrail {
namespace {

using test::FaultServer;

class RemoteConfig : public test::NetFixture {
protected:
    RemoteConfigManager* manager() {
        GameObject* holder = engine->scenes().activeScene()->find("Managers");
        return holder ? holder->behaviour<RemoteConfigManager>() : nullptr;
    }
    double level() { return engine->sdks().remoteConfig().getDouble("interstitial_level"); }
    /// Waits in real time (not in frames) until `done`, for a worker thread.
    template <class Pred>
    static bool waitFor(Pred done) {
        for (int i = 0; i < 4000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }
    int fetchLines() {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
            return l.rfind("Fetch", 0) == 0 || l.rfind("Remote data", 0) == 0;
        }));
    }
};

TEST_F(RemoteConfig, TheDefaultHoldsUntilTheMainLoopActivatesTheWorkersAnswer) {
    std::atomic<int> asked{0};
    FaultServer server([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path != "/config") return;
        ++asked;
        res.set_content(R"({"interstitial_level": 1})", "application/json");
    });
    bootAt(server.url(), false);
    play("Main");
    RemoteConfigManager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->interstitialLevel(), 15) << "the registered default";

    // The worker answers while no frame runs: the flags change, the value does not.
    ASSERT_TRUE(waitFor([&] { return m->fetchCompleted.load(); }));
    EXPECT_TRUE(m->fetchedOK);
    EXPECT_TRUE(logged("Fetch completed successfully!"));
    EXPECT_EQ(level(), 15) << "activation is the main loop's";
    EXPECT_FALSE(logged("Remote data loaded and ready."));

    frames(1);
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(m->interstitialLevel(), 1);
    EXPECT_TRUE(logged(" Last Fetch Date: "));
    EXPECT_EQ(countLogged("Remote data loaded and ready."), 1);
    EXPECT_EQ(asked, 1);
    const auto state = engine->state();
    EXPECT_EQ(state["remoteConfig"]["interstitial_level"], 1.0);
    EXPECT_EQ(state["remoteConfig"]["fetchedOK"], true);

    frames(30);
    EXPECT_EQ(asked, 1) << "one fetch per scene start, never a retry on its own";
    m->remoteInit();
    EXPECT_TRUE(logged("***ALREADY FETCHED!"));

    // A second start in the same run registers the default again and fetches again.
    play("MainEN");
    ASSERT_TRUE(waitFor([&] { return asked.load() == 2 && manager()->fetchCompleted.load(); }));
    frames(1);
    EXPECT_EQ(countLogged("Remote data loaded and ready."), 2);
    engine.reset();  // before the server: its stop would wait for the game's open connections
}

TEST_F(RemoteConfig, ThreadlessTheAnswerComesInAFixedFrame) {
    FaultServer server([&](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"interstitial_level": "3"})", "application/json");
    });
    bootAt(server.url(), true);
    play("Main");
    RemoteConfigManager* m = manager();
    ASSERT_NE(m, nullptr);
    // Frame 1: the dependency check; frame 2: the fetch; frame 3: the activation.
    frames(2);
    EXPECT_TRUE(m->fetchCompleted);
    EXPECT_EQ(level(), 15);
    frames(1);
    EXPECT_EQ(level(), 3);
}

// The real server's "/config" is what the game puts in use.
TEST_F(RemoteConfig, TheRealServersConfigurationIsPutInUse) {
    test::ServerProcess server(nlohmann::json{{"remoteConfig", {{"interstitial_level", 6}}}});
    ASSERT_GT(server.port(), 0);
    bootAt("http://127.0.0.1:" + std::to_string(server.port()), false);
    play("Main");
    RemoteConfigManager* m = manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(waitFor([&] { return m->fetchCompleted.load(); }));
    frames(1);
    EXPECT_EQ(m->interstitialLevel(), 6);
}

TEST_F(RemoteConfig, ABadAnswerKeepsTheDefaultWithItsLogLines) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        int delayMs;
    };
    const Case cases[] = {
        {"server error", 500, R"({"interstitial_level": 1})", 0},
        {"malformed JSON", 200, R"({"interstitial_level": 1)", 0},
        {"not an object", 200, "[1]", 0},
        {"time-out", 200, R"({"interstitial_level": 1})", 900},
    };
    // The fetch's time-out is met in the frame loop's short cap, not its real 5 s.
    lockstepCapSeconds = 0.4;
    for (const Case& c : cases) {
        FaultServer server([&](const httplib::Request&, httplib::Response& res) {
            if (c.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        bootAt(server.url(), true);
        play("Main");
        frames(4);
        RemoteConfigManager* m = manager();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->fetchCompleted) << c.name;
        EXPECT_FALSE(m->fetchedOK) << c.name;
        EXPECT_EQ(m->interstitialLevel(), 15) << c.name;
        EXPECT_EQ(countLogged("Fetch encountered an error."), 1) << c.name;
        EXPECT_EQ(countLogged("Fetch failed for unknown reason"), 1) << c.name;
        EXPECT_EQ(fetchLines(), 2) << c.name;
        EXPECT_TRUE(engine->state()["remoteConfigService"].contains("error")) << c.name;
    }
}

TEST_F(RemoteConfig, NoServerKeepsTheDefaultAndSendsNothing) {
    bootAt("", false);
    play("Main");
    frames(3);
    RemoteConfigManager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(countLogged("Could not resolve all remote config dependencies: "
                          "no configuration server is set"),
              1);
    EXPECT_FALSE(m->fetchCompleted);
    EXPECT_EQ(fetchLines(), 0);
    EXPECT_EQ(m->interstitialLevel(), 15);
    EXPECT_EQ(engine->state()["remoteConfig"]["interstitial_level"], 15.0);
}

TEST_F(RemoteConfig, AnAnswerAfterItsSceneHasGoneReachesNobody) {
    std::atomic<int> asked{0};
    std::atomic<bool> release{false};
    FaultServer server([&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        res.set_content(R"({"interstitial_level": 2})", "application/json");
    });
    bootAt(server.url(), false);
    play("Main");
    ASSERT_TRUE(waitFor([&] { return asked.load() == 1; }));

    // Leave for a scene without remote configuration while the worker waits for the answer.
    assets.write("scenes/Elsewhere.json", R"({"settings": {}, "objects": [{"name": "x"}]})");
    ASSERT_TRUE(engine->scenes().loadScene("Elsewhere"));
    release = true;
    ASSERT_TRUE(waitFor([&] {
        return engine->sdks().remoteConfig().info().lastFetchStatus ==
               RemoteConfigService::FetchStatus::Success;
    }));
    frames(5);
    EXPECT_EQ(fetchLines(), 0) << "the gone scene's handler never ran";
    EXPECT_EQ(level(), 15) << "nobody activated the late answer";

    // The next game scene fetches for itself and uses its own answer.
    play("Main");
    ASSERT_TRUE(waitFor([&] { return manager()->fetchCompleted.load(); }));
    frames(1);
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(countLogged("Fetch completed successfully!"), 1);
    engine.reset();
}

}  // namespace
}  // namespace lettrail
