// The daily gift against a real lettrail-server whose clock the test moves by rewriting its
// config: the offer, the claim and its records, the streak across days with the 06:00 edges, a
// day past the list, and claims that must pay once.

#include "progress/GiftManager.h"

#include <vector>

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
    GiftManager& gift() { return *managers()->giftManager; }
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

// The offer shows the day the claim pays, and the stored day never wraps past the largest int.
TEST_F(GiftTest, AStreakPastTheListPaysItsLastValueAndADayBelowOneIsDayOne) {
    ASSERT_GT(server.port(), 0) << server.log();
    constexpr int kMax = 2147483647;
    struct Case {
        int stored;
        int shownDay;
        int pays;
        int next;
    };
    const Case cases[] = {
        {12, 12, 100, 13},
        {7, 7, 100, 8},
        {6, 6, 80, 7},
        {0, 1, 20, 2},
        {-3, 1, 20, 2},
        {-4, 1, 20, 2},
        {-2147483647 - 1, 1, 20, 2},
        {kMax, kMax, 100, kMax},
        {kMax - 1, kMax - 1, 100, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        bootAt(server.url());
        engine->prefs().deleteAll();
        engine->prefs().setInt("mainGiftDay", c.stored);
        engine->prefs().setString("nextMainGiftTime", "05.03.2021 06:00");
        startAt("05.03.2021 10:00");
        ASSERT_EQ(panel(), "offer");
        EXPECT_EQ(text("Canvas/panels/mainGiftArea/mainGiftDayText"),
                  std::to_string(c.shownDay) + ". Gün");
        EXPECT_EQ(text("Canvas/panels/mainGiftArea/titleOfGiftNoAd"),
                  std::to_string(c.pays) + " ELMAS");
        const int before = perm().diamonds;
        claim();
        EXPECT_EQ(perm().diamonds, before + c.pays);
        EXPECT_EQ(text("Canvas/panels/diamondArea/title"),
                  std::to_string(c.shownDay) + ". GÜN HEDİYEN");
        EXPECT_EQ(text("Canvas/panels/diamondArea/subtitle"),
                  std::to_string(c.next) + ". gün hediyen yarın burada olacak");
        EXPECT_EQ(engine->prefs().getInt("mainGiftDay"), c.next);
    }
}

// A server clock that goes back (servers behind a balancer, a zone change) pays one date once;
// a claimed date far ahead of every server is a misset clock's and is forgotten.
TEST_F(GiftTest, AServerClockGoingBackOffersNoDateTwiceAndAFarFutureClaimIsForgotten) {
    ASSERT_GT(server.port(), 0) << server.log();
    struct Check {
        const char* at;
        const char* panel;
        int day;  // the day offered (claimed at once), or the stored day when none
    };
    struct Case {
        const char* what;
        const char* claimedKey;  // stored before the first check, or nullptr
        const char* nextTime;
        int storedDay;
        std::vector<Check> checks;
        const char* keyAfter;  // the claimed key after the last check, or nullptr: none
    };
    const Case cases[] = {
        {"claimed, then the server date before the claim, the same date, the next day",
         nullptr,
         nullptr,
         1,
         {{"05.03.2021 23:00", "offer", 1},
          {"04.03.2021 12:00", "none", 2},
          {"05.03.2021 23:10", "none", 2},
          {"06.03.2021 06:01", "offer", 2}},
         "6-3-2021"},
        {"claimed one day ahead: nothing until that day has passed",
         "6-3-2021",
         "07.03.2021 06:00",
         3,
         {{"05.03.2021 10:00", "none", 3},
          {"06.03.2021 10:00", "none", 3},
          {"07.03.2021 06:30", "offer", 3}},
         "7-3-2021"},
        {"claimed two days ahead (across a year end): a misset clock, forgotten",
         "1-1-2022",
         "02.01.2022 06:00",
         3,
         {{"30.12.2021 10:00", "offer", 1}},
         "30-12-2021"},
        {"claimed far in the future, then back to today",
         "1-1-2099",
         "02.01.2099 06:00",
         5,
         {{"05.03.2021 10:00", "offer", 1},
          {"05.03.2021 11:00", "none", 2},
          {"06.03.2021 07:00", "offer", 2}},
         "6-3-2021"},
        {"far future, forgotten, not claimed",
         "1-1-2099",
         "02.01.2099 06:00",
         5,
         {{"05.03.2021 10:00", "offer", -1}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bootAt(server.url());
        engine->prefs().deleteAll();
        if (c.claimedKey) engine->prefs().setString("claimedGiftKey", c.claimedKey);
        if (c.nextTime) engine->prefs().setString("nextMainGiftTime", c.nextTime);
        engine->prefs().setInt("mainGiftDay", c.storedDay);
        for (const Check& check : c.checks) {
            SCOPED_TRACE(check.at);
            startAt(check.at);
            EXPECT_EQ(panel(), check.panel);
            if (check.day < 0) continue;  // offered and left unclaimed
            EXPECT_EQ(perm().mainGiftDay, check.day);
            if (std::string(check.panel) == "offer") claim();
        }
        if (c.keyAfter) {
            EXPECT_EQ(engine->prefs().getString("claimedGiftKey"), c.keyAfter);
        } else {
            EXPECT_FALSE(engine->prefs().hasKey("claimedGiftKey"));
        }
    }
}

TEST_F(GiftTest, AClaimRacingAFailingBasicsAnswerPaysOnceAndRecordsOnce) {
    ASSERT_GT(server.port(), 0) << server.log();
    startAt("05.03.2021 23:00");
    ASSERT_EQ(panel(), "offer");
    // The next basics answer fails (without the Turkish file it carries no version) before the
    // claim.
    server.unpublish("dataTRNEW.json");
    managers()->networkManager->startProcess(NetworkManager::ACTION_CHECK_MAIN_GIFT_AND_SHOW);
    frames(2);
    ASSERT_FALSE(managers()->networkManager->dateOk);
    const int before = perm().diamonds;
    claim();
    claim();
    EXPECT_EQ(perm().diamonds, before + 20);
    EXPECT_EQ(engine->prefs().getString("claimedGiftKey"), "5-3-2021");
    EXPECT_EQ(engine->prefs().getString("nextMainGiftTime"), "06.03.2021 06:00");
    EXPECT_EQ(perm().mainGiftDay, 2);

    // A start on the same day afterwards offers nothing: the claim was recorded.
    server.publish("dataTRNEW.json", test::levelFile(test::smallCatalog(3, 6)));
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
