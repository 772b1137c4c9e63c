// lettrail-sim against a real lettrail-server: a request is answered in the frame after the one
// that sent it, so a script's chain of requests (the basics, then the download) is done within a
// few frames whatever the network's speed, and the state shows what the server decided.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameFixture.h"
#include "support/ServerProcess.h"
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
    const std::string command = std::string(LETTRAIL_SIM_EXE) + " --server " + server.url() +
                                " --script " + script + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int raw = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out;
    nlohmann::json state;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        auto line = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
        if (line.is_object() && line.contains("dateOk")) state = line;
        start = end + 1;
    }
    ASSERT_TRUE(state.is_object()) << out;
    EXPECT_EQ(state["dateOk"], true);
    EXPECT_EQ(state["giftPanel"], "offer");
    EXPECT_EQ(state["mainGiftDay"], 1);
    EXPECT_EQ(state["claimedGiftKey"], nullptr);
    EXPECT_EQ(state["islandCount"], 4) << "the download was stored and is played";
    EXPECT_NE(state["currentDataVersion"], 1);
}

TEST(SimNetwork, AFaultyServerUrlIsRefusedWithOneMessage) {
    const std::string command =
        std::string(LETTRAIL_SIM_EXE) + " --server http://play.example.org < /dev/null 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int raw = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << out;
    EXPECT_NE(out.find("plain http is only for this machine"), std::string::npos) << out;
}

}  // namespace
}  // namespace lettrail
