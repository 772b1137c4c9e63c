// The command line and settings file of `lettrail`.

#include <gtest/gtest.h>

#include "frontend/window/WindowOptions.h"

namespace lettrail {
namespace {

// Settings come in layers: fromSettings fills the options from the file's JSON, and parse takes
// that result as its starting point, replacing just what the arguments name. So 720x1280 from the
// file gives way to 300x500, while scene and data-dir stay.
TEST(WindowOptions, CommandLineOverSettingsFile) {
    auto file = WindowOptions::fromSettings(
        R"({"window": "720x1280", "scene": "MainEN", "data-dir": "/tmp/d"})", "settings.json");
    ASSERT_TRUE(file) << file.error().message;
    // Both spellings of an option are used here: the value as the next argument, and joined to the
    // name with "=".
    auto o = WindowOptions::parse({"--window", "300x500", "--assets=/a"}, file.value());
    ASSERT_TRUE(o) << o.error().message;
    EXPECT_EQ(o.value().width, 300);
    EXPECT_EQ(o.value().height, 500);
    EXPECT_EQ(o.value().scene, "MainEN") << "kept from the file";
    EXPECT_EQ(o.value().dataDir, "/tmp/d");
    EXPECT_EQ(o.value().assets, "/a");
    EXPECT_FALSE(o.value().scripted());

    // With no second argument, parse starts from the defaults instead of a settings file.
    auto shot = WindowOptions::parse({"--script", "s.sim", "--screenshot", "out.png"});
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot.value().scripted());
    // This asks the raw arguments, before any parse, and a screenshot alone counts as scripted.
    EXPECT_TRUE(WindowOptions::asksForScript({"--screenshot=out.png"}));
    // The first folder is used only when it is an absolute path; a relative one is passed over for
    // .config under the home folder. With neither there is no path at all, rather than an empty
    // one.
    EXPECT_EQ(WindowOptions::settingsPath("/x", "/home/p"), "/x/lettrail/settings.json");
    EXPECT_EQ(WindowOptions::settingsPath("relative", "/home/p"),
              "/home/p/.config/lettrail/settings.json");
    EXPECT_EQ(WindowOptions::settingsPath(nullptr, nullptr), std::nullopt);
}

// windowGiven records that a size was asked for, which the width and height alone could not tell
// from the defaults.
TEST(WindowOptions, AWindowSizeAskedForIsNotFittedAndFullscreenIsAFlag) {
    auto plain = WindowOptions::parse({});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain.value().windowGiven);
    EXPECT_FALSE(plain.value().fullscreen);
    auto asked = WindowOptions::parse({"--window", "360x640", "--fullscreen"});
    ASSERT_TRUE(asked) << asked.error().message;
    EXPECT_TRUE(asked.value().windowGiven);
    EXPECT_TRUE(asked.value().fullscreen);
    // A size in the settings file counts as asked for, just as one on the command line does.
    auto fromFile = WindowOptions::fromSettings(R"({"window": "360x640"})", "s.json");
    ASSERT_TRUE(fromFile);
    EXPECT_TRUE(fromFile.value().windowGiven);
    EXPECT_FALSE(WindowOptions::parse({"--fullscreen=yes"})) << "a flag takes no value";
}

TEST(WindowOptions, FaultsNameTheirArgument) {
    // Some values here are well formed and still refused: 50x50 has the right shape but is too
    // small, and 0 is a whole number but no valid frame time. That row also gives a script, so the
    // fault is the value and not the missing script that the last row tests.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--window", "50x50"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "540"}, "--window needs WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--scene"}, "needs a value"},
        {{"--fulscreen"}, "unknown option \"--fulscreen\""},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--script", "x.sim", "--frame-times", "0"}, "--frame-times needs a whole number"},
        {{"--frame-times", "20"}, "--frame-times needs --script or --screenshot"},
    };
    // The expected text is looked for inside the message, so wording around it may change freely.
    for (const auto& [args, message] : cases) {
        auto o = WindowOptions::parse(args);
        ASSERT_FALSE(o) << message;
        EXPECT_NE(o.error().message.find(message), std::string::npos) << o.error().message;
    }
    // A script can be given on the command line but not in the settings file; the error begins
    // with the name passed as the second argument.
    auto bad = WindowOptions::fromSettings(R"({"script": "x.sim"})", "s.json");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "s.json: unknown setting \"script\"");
    // Valid JSON is not enough: the top level must be an object.
    EXPECT_FALSE(WindowOptions::fromSettings("[1, 2]", "s.json"));
}

}  // namespace
}  // namespace lettrail

namespace lettrail {
namespace {

TEST(WindowOptions, ServersFromFileAndCommandLine) {
    // "server" sets every URL; a single one named beside it wins whatever the key order.
    auto file = WindowOptions::fromSettings(
        R"({"server": "https://play.example.org/", "basics-url": "https://time.example.org",
            "report-code": "AB12CD", "config-url": "https://config.example.org/"})",
        "settings.json");
    ASSERT_TRUE(file) << file.error().message;
    const ServerSettings& s = file.value().servers;
    EXPECT_EQ(s.basicsUrl, "https://time.example.org");
    // The slash at the end of the configured URL is dropped.
    EXPECT_EQ(s.levelFileUrl, "https://play.example.org");
    EXPECT_EQ(s.accountUrl, "https://play.example.org");
    EXPECT_EQ(s.configUrl, "https://config.example.org");
    EXPECT_EQ(s.reportCode, "AB12CD");

    // A server on the command line also replaces the basics-url named singly in the file: a single
    // URL wins only within its own layer. Plain http is accepted here because the host is the
    // loopback address.
    auto local = WindowOptions::parse({"--server", "http://127.0.0.1:4100"}, file.value());
    ASSERT_TRUE(local) << local.error().message;
    EXPECT_EQ(local.value().servers.basicsUrl, "http://127.0.0.1:4100");

    // Plain http is refused for other hosts, even one on a private network such as 10.0.0.2. Each
    // row needs two entries, as the failure text reads args[1].
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--server", "http://play.example.org"},
                                               {"--report-url", "http://10.0.0.2/reports"},
                                               {"--config-url", "http://10.0.0.2"},
                                               {"--report-code", "short"}}) {
        auto refused = WindowOptions::parse(args);
        ASSERT_FALSE(refused) << args[1];
        EXPECT_NE(refused.error().message.find("server setting"), std::string::npos);
    }
    // The file's URLs are held to the same https rule as the command line's.
    EXPECT_FALSE(WindowOptions::fromSettings(R"({"account-url": "http://example.org"})", "f"));
}

}  // namespace
}  // namespace lettrail

namespace lettrail {
namespace {

// Played, the window asks for consent as a phone in the EU would; a script run, like the
// simulator, does not unless told, so screenshot scripts meet no consent panel by chance.
TEST(WindowOptions, TheSimulatedAdsAskForConsentWhenPlayedAndNotInAScriptUnlessTold) {
    auto played = WindowOptions::parse({});
    ASSERT_TRUE(played);
    EXPECT_TRUE(played.value().adSettings().gdprApplies);
    // No script is there to end a played ad, so its length must be above zero.
    EXPECT_GT(played.value().adSettings().showSeconds, 0);

    auto script = WindowOptions::parse({"--script", "s.sim"});
    ASSERT_TRUE(script);
    EXPECT_FALSE(script.value().adSettings().gdprApplies);
    EXPECT_EQ(script.value().adSettings().showSeconds, 0) << "ended by the script's ad command";

    auto file = WindowOptions::fromSettings(
        R"({"gdpr": "none", "ad-fill-rate": "0.5", "ad-load-frames": "12"})", "settings.json");
    ASSERT_TRUE(file) << file.error().message;
    // This is a played run, where consent would apply by default, so the false below can only come
    // from the file's "none". The file gives its numbers as strings, which are converted on
    // reading.
    auto told = WindowOptions::parse({"--ad-show-seconds", "3"}, file.value());
    ASSERT_TRUE(told);
    const AdSimSettings ads = told.value().adSettings();
    EXPECT_FALSE(ads.gdprApplies);
    EXPECT_DOUBLE_EQ(ads.fillRate, 0.5);
    EXPECT_EQ(ads.loadDelayFrames, 12);
    EXPECT_DOUBLE_EQ(ads.showSeconds, 3);

    // One value outside its range for each ad option: a fill rate above 1, a load delay of no
    // frames, a negative show time, and an unknown word for gdpr.
    for (const char* bad :
         {"--gdpr=maybe", "--ad-fill-rate=1.5", "--ad-load-frames=0", "--ad-show-seconds=-1"}) {
        EXPECT_FALSE(WindowOptions::parse({bad})) << bad;
    }
}

}  // namespace
}  // namespace lettrail
