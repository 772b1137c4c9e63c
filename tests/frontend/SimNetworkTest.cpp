// lettrail-sim against a real lettrail-server: a request is answered in the frame after the one
// that sent it, so a script's chain of requests (the basics, then the download) is done within a
// few frames whatever the network's speed, and the state shows what the server decided.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameFixture.h"
#include "support/ServerProcess.h"
#include "support/SimRun.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

TEST(SimNetwork, AScriptSeesTheGiftAndTheDownloadAFewFramesAfterTheStart) {
    test::ServerProcess server(nlohmann::json{{"clock", {{"fixed", "05.03.2021 23:00"}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string file = test::levelFile(test::smallCatalog(4, 6));
    server.publish("dataTRNEW.json", file);

    test::TempDir dir;
    const std::string script = dir.write("net.sim", "scene Main\nframes 3\nstate\n");
    const test::SimRun run = test::runSim("--server " + server.url() + " --script " + script);
    const std::string& out = run.out;
    ASSERT_EQ(run.status, 0) << out;
    nlohmann::json state;
    for (const nlohmann::json& line : run.lines)
        if (line.is_object() && line.contains("dateOk")) state = line;
    ASSERT_TRUE(state.is_object()) << out;
    EXPECT_EQ(state["dateOk"], true);
    EXPECT_EQ(state["giftPanel"], "offer");
    EXPECT_EQ(state["mainGiftDay"], 1);
    EXPECT_EQ(state["claimedGiftKey"], nullptr);
    EXPECT_EQ(state["islandCount"], 4) << "the download was stored and is played";
    EXPECT_NE(state["currentDataVersion"], 1);
}

TEST(SimNetwork, AFaultyServerUrlIsRefusedWithOneMessage) {
    const test::SimRun run = test::runSim("--server http://play.example.org");
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 2) << out;
    EXPECT_NE(out.find("plain http is only for this machine"), std::string::npos) << out;
}

}  // namespace
}  // namespace lettrail
