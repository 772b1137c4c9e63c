/*
 * Drives a diamond balance and the record of steps that have already paid, on the DiamondManager
 * of a running scene. The balance tests change the amount and then compare perm(), the stored
 * preference and the three labels, which have to agree. The record tests pay a step through the
 * fixture's collect, which asks the record first, and then read the string kept for the scene's
 * language, where a step stands as a keyword such as @1-3@. A test gets its manager before it
 * touches perm() or the preferences, because that call is what puts the wanted scene on.
 */
#include "progress/DiamondManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/GlobalManager.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

class Diamonds : public test::GameFixture {
protected:
    /// The scene's DiamondManager; attached, created and started here when the scene has none.
    DiamondManager& manager(const std::string& scene = "Main") {
        // A scene that is already active is kept, so repeated calls for one scene work on the same
        // run; another name changes the scene and with it the record in use.
        if (!engine || engine->scenes().activeSceneName() != scene) play(scene);
        GlobalManager& g = *GlobalManager::instance();
        DiamondManager* dm = g.object().behaviour<DiamondManager>();
        if (!dm) {
            dm = &g.object().addBehaviour<DiamondManager>(*engine);
            dm->awake();
            dm->start();
        }
        // Set in both cases, so code that goes through the global manager reaches the same object
        // the test holds.
        g.diamondManager = dm;
        return *dm;
    }
    /// Pays `val` unless the current step has paid already — the rule every collect follows.
    void collect(DiamondManager& dm, int val) {
        // The check has to come before the record is written: the other way round the step would
        // find its own keyword and pay nothing.
        if (dm.checkCurrentAlreadyToplandi()) return;
        dm.addCurrentToToplanan();
        dm.increaseDiamond(val);
    }
    std::vector<std::string> labels() {
        return {text("Canvas/gameArea/topBar/diamondBar/diamondBarText"),
                text("Canvas/mainMenu/mainDiamondBar/diamondText"),
                text("Canvas/panels/themesPanel/themeDiamondBar/diamondText")};
    }
    // The fallback equals no expected record, so a key that was not written fails the comparison.
    std::string stored(const std::string& key) { return engine->prefs().getString(key, "<none>"); }
};

TEST_F(Diamonds, BalanceChangesAreStoredAndShownOnAllThreeLabels) {
    DiamondManager& dm = manager();
    perm().diamonds = 30;
    dm.initDiamonds();
    EXPECT_EQ(labels(), std::vector<std::string>(3, "30"));

    // The steps run on from each other: 30 - 50 = -20, then -20 + 0, then -20 + 125 = 105, then
    // 105 - 5 = 100.
    struct Step {
        bool increase;
        int val;
        int expected;
    };
    // No lower bound: the callers check before they spend.
    for (const Step& s :
         {Step{false, 50, -20}, Step{true, 0, -20}, Step{true, 125, 105}, Step{false, 5, 100}}) {
        SCOPED_TRACE(std::to_string(s.val));
        s.increase ? dm.increaseDiamond(s.val) : dm.decreaseDiamond(s.val);
        EXPECT_EQ(perm().diamonds, s.expected);
        EXPECT_EQ(engine->prefs().getInt("diamonds", 0), s.expected);
        EXPECT_EQ(labels(), std::vector<std::string>(3, std::to_string(s.expected)));
    }
}

TEST_F(Diamonds, TheBalanceStopsAtTheInt32LimitsInsteadOfWrapping) {
    DiamondManager& dm = manager();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Both directions and both signs of val can leave the range: 2147483640 + 30 is 23 past the
    // maximum, and 0 - kMin is 2147483648, one past it. 2147483640 + 7 lands exactly on the
    // maximum, and kMax - 1 shows that a saturated balance can still be spent.
    struct Step {
        int from;
        bool increase;
        int val;
        int expected;
    } steps[] = {
        {2147483640, true, 30, kMax}, {kMax, true, kMax, kMax},   {-2147483640, false, 30, kMin},
        {kMin, true, -1, kMin},       {0, false, kMin, kMax},     {-5, false, kMax, kMin},
        {2147483640, true, 7, kMax},  {kMax, false, 1, kMax - 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.from) + (s.increase ? " + " : " - ") + std::to_string(s.val));
        // Unlike the test above, each case sets its own start, so the order of the rows does not
        // matter.
        perm().diamonds = s.from;
        s.increase ? dm.increaseDiamond(s.val) : dm.decreaseDiamond(s.val);
        EXPECT_EQ(perm().diamonds, s.expected);
        EXPECT_EQ(engine->prefs().getInt("diamonds", 0), s.expected);
        EXPECT_EQ(labels(), std::vector<std::string>(3, std::to_string(s.expected)));
    }

    perm().diamonds = 2147483640;
    // No step has been recorded in this test so far, as the calls above change only the balance;
    // the current step is therefore still free to pay.
    ASSERT_TRUE(dm.collectCurrentStep(30));
    EXPECT_EQ(perm().diamonds, kMax) << "a collected step saturates as well";
    EXPECT_EQ(engine->prefs().getInt("diamonds", 0), kMax);
}

TEST_F(Diamonds, KeywordMatchesOnlyTheWholeStep) {
    DiamondManager& dm = manager();
    EXPECT_EQ(DiamondManager::getKeyword("1", "3"), "@1-3@");
    // Each entry is a near miss for @1-3@: @11-3@ and @21-3@ have another digit before the 1, and
    // @1-31@ has one after the 3. The @ signs at both ends of the keyword are what keep them
    // apart.
    dm.toplananIsland = "@11-3@@1-31@@21-3@";
    EXPECT_FALSE(dm.alreadyToplandi("1", "3"));
    EXPECT_TRUE(dm.alreadyToplandi("11", "3"));
    EXPECT_TRUE(dm.alreadyToplandi("1", "31"));
}

TEST_F(Diamonds, AStepPaysOnceAndEachLanguageHasItsOwnRecord) {
    struct Lang {
        const char* scene;
        const char* key;
    };
    const std::vector<Lang> langs = {{"Main", "toplananIsland"},
                                     {"MainEN", "toplananIslandEN"},
                                     {"MainES", "toplananIslandES"},
                                     {"MainDE", "toplananIslandDE"}};
    for (const Lang& l : langs) {
        SCOPED_TRACE(l.scene);
        DiamondManager& dm = manager(l.scene);
        perm().currentIslandNo = 1;
        perm().currentLevelNo = 3;
        // Another language's payment of the same step does not count here.
        EXPECT_FALSE(dm.checkCurrentAlreadyToplandi());
        // Read again in each round, since the balance may carry over from the language before. Two
        // collects of one step must add 30 in all, not 60.
        const int before = perm().diamonds;
        collect(dm, 30);
        collect(dm, 30);
        EXPECT_EQ(perm().diamonds, before + 30);
        EXPECT_EQ(stored(l.key), "@1-3@");
        EXPECT_TRUE(dm.alreadyToplandi("1", "3"));
        EXPECT_FALSE(dm.alreadyToplandi("1", "4"));
    }
}

TEST_F(Diamonds, ResetFreesTurkishAndEnglishOnly) {
    for (const char* scene : {"Main", "MainEN", "MainES", "MainDE"}) {
        manager(scene).addToplananIsland("2", "5");
    }
    // Called in the German scene on purpose: the German record stays while the Turkish and English
    // ones go, so the reset does not follow the active language.
    manager("MainDE").resetToplananIslands();
    EXPECT_EQ(stored("toplananIsland"), "");
    EXPECT_EQ(stored("toplananIslandEN"), "");
    EXPECT_EQ(stored("toplananIslandES"), "@2-5@");
    EXPECT_EQ(stored("toplananIslandDE"), "@2-5@");

    struct Replay {
        const char* scene;
        bool paysAgain;
    };
    // The same step 2-5 is played again in each language; a record that was kept shows as a
    // payment of 0 instead of 40.
    for (const Replay& r : {Replay{"Main", true}, Replay{"MainEN", true}, Replay{"MainES", false},
                            Replay{"MainDE", false}}) {
        SCOPED_TRACE(r.scene);
        DiamondManager& dm = manager(r.scene);
        perm().currentIslandNo = 2;
        perm().currentLevelNo = 5;
        const int before = perm().diamonds;
        collect(dm, 40);
        EXPECT_EQ(perm().diamonds, before + (r.paysAgain ? 40 : 0));
    }
}

TEST_F(Diamonds, RecordsSurviveARestart) {
    manager("Main").addToplananIsland("1", "3");
    manager("MainEN").addToplananIsland("4", "2");
    manager("MainEN").addToplananIsland("4", "3");
    // The new start means the strings below can only come from what was stored, not from a manager
    // still in memory.
    boot();
    DiamondManager& dm = manager("Main");
    EXPECT_EQ(dm.toplananIsland, "@1-3@");
    EXPECT_EQ(dm.toplananIslandEN, "@4-2@@4-3@");
    EXPECT_EQ(dm.toplananIslandES, "");
    EXPECT_TRUE(dm.alreadyToplandi("1", "3"));
    // 4-2 is in the English record only, and in the scene Main the question goes to the Turkish
    // one.
    EXPECT_FALSE(dm.alreadyToplandi("4", "2"));
}

}  // namespace
}  // namespace lettrail
