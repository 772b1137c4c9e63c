// The social and attribution SDKs started from the loader scene: the calls in their order, the
// app token from the scene's settings, and one start per process however often the scenes
// change — the SDKs and the host of the attribution SDK's per-frame part outlive every scene.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/sdk/ServiceHost.h"
#include "platform/sdk/ServiceSdks.h"
#include "platform/sdk/SimulatedAttributionSdk.h"
#include "platform/sdk/SimulatedSocialSdk.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

using nlohmann::json;
using Calls = std::vector<std::string>;

class SdkStartup : public test::GameFixture {
protected:
    void SetUp() override { boot(); }
    void open(const std::string& scene) {
        Status loaded = engine->scenes().loadScene(scene);
        ASSERT_TRUE(loaded) << (loaded ? "" : loaded.error().message);
    }
    SimulatedSocialSdk& social() {
        return dynamic_cast<SimulatedSocialSdk&>(engine->sdks().social());
    }
    SimulatedAttributionSdk& attribution() {
        return dynamic_cast<SimulatedAttributionSdk&>(engine->sdks().attribution());
    }
    int count(const std::string& line) {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    int countPrefix(const std::string& prefix) {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
    }
    /// The packaged loader scene with its attribution block's token replaced.
    void loaderWithToken(const json& token) {
        std::ifstream in(std::string(LETTRAIL_ASSET_DIR) + "/scenes/Loader.json");
        std::stringstream text;
        text << in.rdbuf();
        json scene = json::parse(text.str());
        scene["settings"]["AttributionManager"]["appToken"] = token;
        assets.write("scenes/Loader.json", scene.dump());
    }
};

TEST_F(SdkStartup, TheLoaderStartsBothSdksInTheirOrder) {
    open("Loader");
    // The social SDK asks first, initialises, and reports the activation once it is ready.
    EXPECT_EQ(social().calls(), (Calls{"isInitialized", "init"}));
    EXPECT_EQ(count("Social SDK initialising"), 1);
    frames(1);
    EXPECT_EQ(social().calls(), (Calls{"isInitialized", "init", "initComplete", "activateApp"}));
    EXPECT_EQ(social().activations(), 1);

    EXPECT_EQ(attribution().calls(),
              (Calls{"makeConfig", "setLogLevel", "setSendInBackground", "hostOn", "start"}));
    ASSERT_TRUE(attribution().isStarted());
    const AttributionConfig& config = attribution().startedWith();
    EXPECT_EQ(config.appToken, "lt7r4k2m9qxa") << "the token of the loader's settings";
    EXPECT_EQ(config.environment, AttributionEnvironment::Production);
    EXPECT_TRUE(config.allowSuppressLogLevel);
    EXPECT_EQ(config.logLevel, AttributionLogLevel::Info);
    EXPECT_TRUE(config.sendInBackground);

    const json state = engine->state();
    EXPECT_EQ(state["attribution"]["started"], true);
    EXPECT_EQ(state["social"]["activations"], 1);
}

TEST_F(SdkStartup, EachSdkStartsOncePerProcessAcrossSceneChanges) {
    open("Loader");
    frames(3);
    const std::uint64_t hostedInLoader = attribution().hostedFrames();
    EXPECT_GT(hostedInLoader, 0u);

    // The loader again, as after a change of language or a restored game, with a game scene
    // between: the SDKs are the process's, not the scene's.
    for (const char* scene : {"Main", "Loader", "MainEN", "Loader"}) {
        open(scene);
        frames(2);
    }
    EXPECT_EQ(std::count(attribution().calls().begin(), attribution().calls().end(), "start"), 1);
    EXPECT_EQ(std::count(attribution().calls().begin(), attribution().calls().end(), "hostOn"), 1);
    EXPECT_EQ(count("Attribution already started"), 2);
    EXPECT_EQ(engine->sdks().host().names(),
              std::vector<std::string>{SimulatedAttributionSdk::kPartName});
    // The hosted part ran through every scene: 3 frames, then 2 in each of the four scenes.
    EXPECT_EQ(attribution().hostedFrames(), hostedInLoader + 8);

    EXPECT_EQ(std::count(social().calls().begin(), social().calls().end(), "init"), 1);
    EXPECT_EQ(count("Social SDK already initialised"), 2);
    EXPECT_EQ(social().activations(), 3) << "every loader start reports an activation";
    EXPECT_EQ(countPrefix("Attribution ERR:"), 0);
}

TEST_F(SdkStartup, AMalformedTokenIsOneLogLineAndTheGameGoesOn) {
    for (const json& token : {json("LT7R4K2M9QXA"), json("lt7r4k2m9qx"), json(42), json("")}) {
        boot();
        loaderWithToken(token);
        open("Loader");
        frames(2);
        EXPECT_FALSE(attribution().isStarted()) << token;
        EXPECT_EQ(countPrefix("Attribution ERR: "), 1) << token;
        EXPECT_EQ(count("Attribution ERR: the app token must be 12 lowercase letters or digits"), 1)
            << token;
        EXPECT_EQ(attribution().calls(), Calls{"makeConfig"}) << token;
        EXPECT_EQ(social().activations(), 1) << "the social SDK is not held up";
    }
    // Another token of the right form is used as given: it comes from the settings, not the code.
    boot();
    loaderWithToken("abcdef123456");
    open("Loader");
    EXPECT_EQ(attribution().startedWith().appToken, "abcdef123456");
}

TEST_F(SdkStartup, NullSdksNeverStartAndNothingBreaks) {
    engine->setSdks(ServiceSdks::null());
    open("Loader");
    frames(3);
    open("Main");
    frames(3);
    EXPECT_FALSE(engine->sdks().attribution().isStarted());
    EXPECT_FALSE(engine->sdks().social().isInitialized());
    EXPECT_EQ(countPrefix("Attribution ERR:"), 0);
    EXPECT_EQ(engine->state()["social"]["sdk"], "null");
}

}  // namespace
}  // namespace lettrail
