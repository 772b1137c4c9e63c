// The daily gift against a real lettrail-server whose clock the test moves by rewriting its
// config: the offer, the claim and its records, the streak across days with the 06:00 edges, a
// day past the list, and claims that must pay once.

#include "progress/GiftManager.h"

#include <nlohmann/json.hpp>

#include "net/NetworkManager.h"
#include "platform/PreferencesStore.h"
#include "support/NetFixture.h"
#include "support/ServerProcess.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::ServerProcess;

class GiftTest : public test::NetFixture {
protected:
    GiftTest() : server(clockAt("05.03.2021 23:00")) {
        // A basics answer counts only with a Turkish version: the server needs its file.
        server.publish("dataTRNEW.json", test::levelFile(test::smallCatalog(3, 6)));
    }

    static json clockAt(const std::string& time) { return json{{"clock", {{"fixed", time}}}}; }
    GiftManager& gift() { return *GlobalManager::instance()->giftManager; }
    std::string panel() { return engine->state()["giftPanel"].get<std::string>(); }
    /// A game start at server time `time`, with the answer handled.
    void startAt(const std::string& time) {
        server.setConfig(clockAt(time));
        bootAt(server.url());
        play("Main");
        frames(3);
    }
    void claim() {
        ASSERT_TRUE(engine->invokeOperation("GiftManager.applyMainDailyGift"));
        frames(3);
    }

    ServerProcess server;
};

TEST_F(GiftTest, FirstClaimPaysDayOneAndRecordsTheDayTheWindowAndTheStreak) {
    ASSERT_GT(server.port(), 0) << server.log();
    startAt("05.03.2021 23:00");
    EXPECT_TRUE(engine->log().contains("First Time"));
    EXPECT_EQ(panel(), "offer");
    EXPECT_EQ(text("Canvas/panels/mainGiftArea/mainGiftDayText"), "1. Gün");
    const int before = perm().diamonds;

    // The save-gift-time answer that follows the claim comes from a later day: it moves nothing.
    server.setConfig(clockAt("09.03.2021 10:00"));
    claim();
    EXPECT_EQ(perm().diamonds, before + 20);
    EXPECT_EQ(panel(), "claimed");
    EXPECT_EQ(text("Canvas/panels/diamondArea/diamondval"), "20");
    EXPECT_EQ(text("Canvas/panels/diamondArea/title"), "1. GÜN HEDİYEN");
    EXPECT_EQ(text("Canvas/panels/diamondArea/subtitle"), "2. gün hediyen yarın burada olacak");
    PreferencesStore& prefs = engine->prefs();
    EXPECT_EQ(prefs.getString("claimedGiftKey"), "5-3-2021");
    EXPECT_EQ(prefs.getString("nextMainGiftTime"), "06.03.2021 06:00");
    EXPECT_EQ(prefs.getInt("mainGiftDay"), 2);
    EXPECT_EQ(prefs.getInt("diamonds"), before + 20);
    const json state = engine->state();
    EXPECT_EQ(state["mainGiftDay"], 2);
    EXPECT_EQ(state["nextMainGiftTime"], "06.03.2021 06:00");
    EXPECT_EQ(state["claimedGiftKey"], "5-3-2021");
    EXPECT_EQ(state["dateOk"], true);

    // Pressed again: pays nothing more.
    ASSERT_TRUE(engine->invokeOperation("GiftManager.applyMainDailyGift"));
    EXPECT_EQ(perm().diamonds, before + 20);
}

TEST_F(GiftTest, TheStreakGoesOnOnlyStrictlyInsideTheNextDaysWindow) {
    ASSERT_GT(server.port(), 0) << server.log();
    struct Case {
        const char* check;
        const char* panel;
        int dayOffered;
    };
    const Case cases[] = {
        {"05.03.2021 23:59", "none", 2},   // the same server day: no offer
        {"06.03.2021 05:59", "offer", 1},  // too early: missed, starts again
        {"06.03.2021 06:00", "offer", 1},  // exactly the window's start still resets
        {"06.03.2021 06:01", "offer", 2}, {"07.03.2021 05:59", "offer", 2},
        {"07.03.2021 06:00", "offer", 1},  // the window is over
        {"20.04.2021 12:00", "offer", 1},
    };
    for (const Case& c : cases) {
        bootAt(server.url());
        engine->prefs().deleteAll();
        startAt("05.03.2021 23:00");
        claim();
        startAt(c.check);
        EXPECT_EQ(panel(), c.panel) << c.check;
        EXPECT_EQ(perm().mainGiftDay, c.dayOffered) << c.check;
        if (std::string(c.panel) == "offer") {
            EXPECT_EQ(text("Canvas/panels/mainGiftArea/mainGiftDayText"),
                      std::to_string(c.dayOffered) + ". Gün")
                << c.check;
        }
    }
}

TEST_F(GiftTest, AStreakPastTheListPaysItsLastValueAndADayBelowOneIsDayOne) {
    ASSERT_GT(server.port(), 0) << server.log();
    for (const auto& [stored, pays] : {std::pair{12, 100}, std::pair{7, 100}, std::pair{6, 80},
                                       std::pair{0, 20}, std::pair{-3, 20}}) {
        bootAt(server.url());
        engine->prefs().deleteAll();
        engine->prefs().setInt("mainGiftDay", stored);
        engine->prefs().setString("nextMainGiftTime", "05.03.2021 06:00");
        startAt("05.03.2021 10:00");
        ASSERT_EQ(panel(), "offer") << stored;
        const int before = perm().diamonds;
        claim();
        EXPECT_EQ(perm().diamonds, before + pays) << stored;
    }
}

TEST_F(GiftTest, AClaimRacingAFailingBasicsAnswerPaysOnceAndRecordsOnce) {
    ASSERT_GT(server.port(), 0) << server.log();
    startAt("05.03.2021 23:00");
    ASSERT_EQ(panel(), "offer");
    // The next basics answer fails (a misconfigured server answers 500) before the claim.
    server.setConfig(clockAt("not a time"));
    GlobalManager::instance()->networkManager->startProcess(
        NetworkManager::ACTION_CHECK_MAIN_GIFT_AND_SHOW);
    frames(2);
    ASSERT_FALSE(GlobalManager::instance()->networkManager->dateOk);
    const int before = perm().diamonds;
    claim();
    claim();
    EXPECT_EQ(perm().diamonds, before + 20);
    EXPECT_EQ(engine->prefs().getString("claimedGiftKey"), "5-3-2021");
    EXPECT_EQ(engine->prefs().getString("nextMainGiftTime"), "06.03.2021 06:00");
    EXPECT_EQ(perm().mainGiftDay, 2);

    // A start on the same day afterwards offers nothing: the claim was recorded.
    startAt("05.03.2021 23:30");
    EXPECT_EQ(panel(), "none");
    EXPECT_TRUE(engine->log().contains("Alreadytaken :True"));
}

TEST_F(GiftTest, TwoOffersOfOneDayPayOnce) {
    ASSERT_GT(server.port(), 0) << server.log();
    startAt("05.03.2021 12:00");
    // Back to the menu before claiming: a second offer of the same day.
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.mainMenu"));
    frames(3);
    const int before = perm().diamonds;
    claim();
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.mainMenu"));
    frames(3);
    EXPECT_EQ(panel(), "claimed") << "no new offer after the claim";
    claim();
    EXPECT_EQ(perm().diamonds, before + 20);
}

TEST_F(GiftTest, WithoutAServerNothingIsOffered) {
    bootAt("");
    play("Main");
    frames(3);
    EXPECT_EQ(panel(), "none");
    ASSERT_TRUE(engine->invokeOperation("GiftManager.applyMainDailyGift"));
    EXPECT_FALSE(engine->prefs().hasKey("claimedGiftKey"));
}

}  // namespace
}  // namespace lettrail
