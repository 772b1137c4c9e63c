// lettrail-sim with a "/config" server: the loader starts the SDKs, the game scene's remote
// configuration is fetched in the frame loop and put in use a fixed number of frames after the
// start, so two runs of one script print the same states.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/FaultServer.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;

std::vector<json> runSim(const std::string& server, const std::string& script) {
    const std::string command =
        std::string(LETTRAIL_SIM_EXE) + " --server " + server + " --script " + script + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int raw = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out;
    std::vector<json> states;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        auto line = json::parse(out.substr(start, end - start), nullptr, false);
        if (line.is_object() && line.contains("scene")) states.push_back(line);
        start = end + 1;
    }
    return states;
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
