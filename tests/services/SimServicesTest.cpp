// lettrail-sim with a "/config" server: the loader starts the SDKs, the game scene's remote
// configuration is fetched in the frame loop and put in use a fixed number of frames after the
// start, so two runs of one script print the same states.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/FaultServer.h"
#include "support/SimRun.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;

std::vector<json> runSim(const std::string& server, const std::string& script) {
    const test::SimRun run = test::runSim("--server " + server + " --script " + script);
    EXPECT_EQ(run.status, 0) << run.out;
    return test::states(run);
}

TEST(SimServices, SdksAndRemoteConfigurationInTheState) {
    test::FaultServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/config")
            res.set_content(R"({"interstitial_level": 1})", "text/json");
        else
            res.status = 404;
    });
    test::TempDir dir;
    const std::string script =
        dir.write("services.sim",
                  "scene Loader\nframes 1\nstate\nscene Main\nframes 2\nstate\n"
                  "frames 1\nstate\n");
    const std::vector<json> states = runSim(server.url(), script);
    ASSERT_EQ(states.size(), 3u);

    const json& loader = states[0];
    EXPECT_EQ(loader["attribution"]["started"], true);
    EXPECT_EQ(loader["attribution"]["appToken"], "lt7r4k2m9qxa");
    EXPECT_EQ(loader["social"]["activations"], 1);
    EXPECT_FALSE(loader.contains("remoteConfig")) << "the loader has no remote configuration";

    // Frame 1 checks, frame 2 fetches: answered, not yet in use; frame 3 activates.
    const json& answered = states[1];
    EXPECT_EQ(answered["remoteConfig"]["fetchCompleted"], true);
    EXPECT_EQ(answered["remoteConfig"]["interstitial_level"], 15.0);
    const json& active = states[2];
    EXPECT_EQ(active["remoteConfig"]["interstitial_level"], 1.0);
    EXPECT_EQ(active["attribution"]["hostedFrames"], 4) << "its part ran on in the game scene";
    EXPECT_EQ(active["attribution"]["calls"], loader["attribution"]["calls"]);

    EXPECT_EQ(runSim(server.url(), script), states) << "a second run prints the same";
}

}  // namespace
}  // namespace lettrail
