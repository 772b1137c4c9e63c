// What happens when the last word of a level is found: moving on, the step panels, collecting.

#include <filesystem>

#include "game/GlobalManager.h"
#include "platform/GameObject.h"
#include "platform/Panels.h"
#include "platform/SceneManager.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"
#include "progress/DiamondManager.h"
#include "progress/IslandManager.h"
#include "progress/ThemeManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

// Ends levels in a running game and checks what follows: the position, the diamonds, the stored
// prefs and the panels on screen. Most tests place the player with at(island, level), empty the
// word list through finishLevel and then let game time run to just before or just after an
// expected wait, so the durations are part of what is tested. where() reads the position in memory
// and stored() the one in the prefs, which tells a move from a saved move. boot() stands for a
// restart, after which the tests take the manager afresh from the new scene.
class EndOfLevel : public test::GameFixture {
protected:
    // Runs before a test's first play, so the level files are in place by then. Tests rely on the
    // size, 25 islands of 30 levels: island 25 is the last one and level 30 ends an island.
    EndOfLevel() {
        for (const char* lang : {"TR", "EN", "ES", "DE"}) {
            assets.write(std::string("data") + lang + ".json",
                         test::levelFile(test::smallCatalog(25, 30, lang)));
        }
    }
    // Stands in for finding the last word: with the list empty, checkNextLevel takes the level as
    // done. No letters are traced, so nothing else that a found word sets off takes place.
    void finishLevel(GlobalManager& g) {
        g.board->currentWords.clear();
        g.checkNextLevel();
    }
    std::pair<int, int> where() { return {perm().currentIslandNo, perm().currentLevelNo}; }
    // Reads the Turkish keys, so it fits games played in the default scene and not those in
    // another language.
    std::pair<int, int> stored() {
        return {engine->prefs().getInt("currentIslandNoTR"),
                engine->prefs().getInt("currentLevelNoTR")};
    }
    // Asks for the current instance each time, so it still counts the right board after a restart.
    // Zero means that no level is laid out.
    std::size_t boxes() { return GlobalManager::instance()->board->spawnArea->childCount(); }
    /// The level of island 1 whose set ends on a chest.
    int chestLevel() {
        // Starts a scene of its own and leaves the position changed, so callers go through at()
        // afterwards to get a known start.
        GlobalManager& g = *play().globalManager;
        // Sets are three levels long, so 3, 6 and so on up to 30 are the levels that end one.
        for (int level = 3; level <= 30; level += 3) {
            perm().currentIslandNo = 1;
            perm().currentLevelNo = level;
            // The index counts from 0 and the level from 1, so both are set together. updatePin
            // comes next, before nextStepKind is asked about the new position.
            perm().currentLevelIndex = level - 1;
            g.islandManager->updatePin();
            if (g.nextStepKind() == "chest") return level;
        }
        // No chest found; callers assert that the result is not 0.
        return 0;
    }
};

TEST_F(EndOfLevel, InsideASetThePanelShowsOnEveryIntervalthLevelAndTheGameMovesOn) {
    GlobalManager& g = *at(3, 4).globalManager;  // 2 levels left in the set; 4 is a multiple of 2
    finishLevel(g);
    EXPECT_FALSE(g.board->actionAllowed);
    // The panel opens after 1 s and stays for 3 s, so the move is due at 4 s. The checks below
    // bracket it at 3.9 s and 4.1 s.
    seconds(1);
    EXPECT_TRUE(shown("Canvas/panels/endLevelPanel"));
    EXPECT_EQ(text("Canvas/panels/endLevelPanel/val"), "2");
    EXPECT_EQ(text("Canvas/panels/endLevelPanel/subject"), "Yeni basamağa");
    EXPECT_EQ(text("Canvas/panels/endLevelPanel/kaldi"), "bölüm kaldı");
    // The heading may be any one of the phrases, so the test looks for it in the list instead of
    // expecting a fixed text.
    const auto& phrases = g.endLevelCongs;
    EXPECT_NE(std::find(phrases.begin(), phrases.end(), text("Canvas/panels/endLevelPanel/head")),
              phrases.end());
    seconds(2.9);
    EXPECT_EQ(where(), std::make_pair(3, 4));
    seconds(0.2);
    EXPECT_EQ(where(), std::make_pair(3, 5)) << "after 1 s + 3 s";
    EXPECT_FALSE(shown("Canvas/panels/endLevelPanel"));

    seconds(3);
    finishLevel(g);  // level 5: no panel
    // Without a panel the move is due 1.2 s after the last word; the checks fall at 1.1 s and 1.25
    // s.
    seconds(1.1);
    EXPECT_EQ(where(), std::make_pair(3, 5));
    seconds(0.15);
    EXPECT_EQ(where(), std::make_pair(3, 6)) << "after 1 s + 0.2 s";
}

TEST_F(EndOfLevel, ANormalStepPaysOnceThroughTheCollectButton) {
    GlobalManager& g = *at(1, 3).globalManager;
    ASSERT_EQ(g.nextStepKind(), "");
    finishLevel(g);
    seconds(1.1);
    ASSERT_TRUE(shown("Canvas/panels/endSetPanel"));
    EXPECT_EQ(text("Canvas/panels/endSetPanel/normal/diamondText1"), "30");
    EXPECT_EQ(text("Canvas/panels/endSetPanel/ads/diamondText2"), "60");
    const int before = perm().diamonds;
    g.gameButtonManager->topla();
    g.gameButtonManager->topla();  // a second press during the flight does nothing
    seconds(4);
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_EQ(where(), std::make_pair(1, 4));
    // The step is recorded under the island and level that were finished, not under the level the
    // player has moved on to.
    EXPECT_TRUE(g.diamondManager->alreadyToplandi("1", "3"));

    // Back to the same step: it pays nothing the second time.
    g.prevLevel();
    seconds(3);
    finishLevel(g);
    seconds(1.1);
    // The panel can be collected again, but the record of step 1/3 is already there: the total
    // stays at 30 more than before, while the position still goes from 3 to 4.
    g.gameButtonManager->topla();
    seconds(4);
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_EQ(where(), std::make_pair(1, 4));
}

TEST_F(EndOfLevel, WithoutTheFlightAStepPaysOnceWithItsMoveInOneWrite) {
    GlobalManager& g = *at(1, 3).globalManager;
    // With no animation manager the collect cannot wait for diamonds to land. The checks after the
    // press therefore run without letting any time pass.
    g.animationManager = nullptr;  // a scene whose collect has no flight
    finishLevel(g);
    seconds(1.1);
    ASSERT_TRUE(shown("Canvas/panels/endSetPanel"));
    const int before = perm().diamonds;
    g.gameButtonManager->topla();
    // Proves that the branch without a flight was taken; otherwise the checks below could pass or
    // fail for another reason.
    ASSERT_TRUE(engine->log().contains("toplaAction: no collect animation; paying at once"));
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_EQ(where(), std::make_pair(1, 4)) << "the stored level starts, once";
    // Memory and prefs must agree at the same instant: a payment stored without its move would
    // leave the player on a step that is already paid.
    EXPECT_EQ(stored(), std::make_pair(1, 4));
    EXPECT_EQ(engine->prefs().getInt("diamonds"), before + 30);
    EXPECT_EQ(text("Canvas/gameArea/topBar/diamondBar/diamondBarText"),
              std::to_string(before + 30));

    // Back to the same step: it pays nothing the second time and still moves on.
    g.prevLevel();
    seconds(3);
    finishLevel(g);
    seconds(1.1);
    g.gameButtonManager->topla();
    seconds(3);
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_EQ(where(), std::make_pair(1, 4));

    // The restart drops what was held in memory, so the total, the paid record and the position
    // below come from the prefs.
    boot();
    play();
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_TRUE(GlobalManager::instance()->diamondManager->alreadyToplandi("1", "3"));
    EXPECT_EQ(where(), std::make_pair(1, 4));
}

TEST_F(EndOfLevel, AChestIsOpenedOnlyByAVideoAndCanBeDeclined) {
    // This local hides the fixture's method of the same name. The loop starts a scene for each
    // candidate and stops at the first chest.
    int chestLevel = 0;
    for (int level = 3; level <= 30 && !chestLevel; level += 3) {
        GlobalManager& g = *at(1, level).globalManager;
        if (g.nextStepKind() == "chest") chestLevel = level;
    }
    ASSERT_NE(chestLevel, 0) << "island 1 has a chest step";
    GlobalManager& g = *at(1, chestLevel).globalManager;
    const int before = perm().diamonds;
    finishLevel(g);
    seconds(1.1);
    ASSERT_TRUE(shown("Canvas/panels/chestArea"));
    EXPECT_EQ(text("Canvas/panels/chestArea/normal/diamondText1"), "100");
    // Declining has no flight to wait for, so a tenth of a second is enough for the panel to go
    // and the level to move on, with the diamonds unchanged.
    g.gameButtonManager->istemiyorum();
    seconds(0.1);
    EXPECT_FALSE(shown("Canvas/panels/chestArea"));
    EXPECT_EQ(perm().diamonds, before);
    EXPECT_EQ(where(), std::make_pair(1, chestLevel + 1));
}

TEST_F(EndOfLevel, AnIslandStepShowsTheNextIslandAndPays) {
    GlobalManager& g = *at(24, 30).globalManager;
    ASSERT_EQ(g.nextStepKind(), "island");
    finishLevel(g);
    seconds(1.1);
    ASSERT_TRUE(shown("Canvas/panels/islandArea"));
    // The list counts from 0: islands[24] is island 25, the one after the island just finished.
    EXPECT_EQ(
        engine->scenes().activeScene()->find("Canvas/panels/islandArea/Image")->image()->picture,
        g.islandManager->islands[24].image);
    const int before = perm().diamonds;
    g.gameButtonManager->toplaIsland();
    seconds(4);
    EXPECT_EQ(perm().diamonds, before + 50);
    EXPECT_EQ(where(), std::make_pair(25, 1));
}

TEST_F(EndOfLevel, AnIslandReachedThroughItsRewardFreesItsThemeWithTheAlert) {
    GlobalManager& g = *at(1, 30).globalManager;
    // Only theme 3, whose checkpoint is island 2, can be freed.
    for (ThemeModel& t : g.themeManager->themes) {
        if (t.id != 3 && t.id != 1) t.checkpointIsland = 99;
    }
    ASSERT_EQ(g.nextStepKind(), "island");
    finishLevel(g);
    seconds(1.1);
    g.gameButtonManager->toplaIsland();
    seconds(4);
    ASSERT_EQ(where(), std::make_pair(2, 1));
    ASSERT_NE(g.gameAlertPanel.get(), nullptr);
    EXPECT_TRUE(g.gameAlertPanel.get()->activeSelf()) << "the new-theme alert of island 2";
}

TEST_F(EndOfLevel, TheLastIslandHasNoPanelsAndItsLastLevelFinishesTheGame) {
    GlobalManager& g = *at(25, 3).globalManager;
    finishLevel(g);
    // Level 3 ends a set, yet on the last island it moves on after the plain 1.2 s, as a level
    // inside a set does.
    seconds(1.25);
    EXPECT_EQ(where(), std::make_pair(25, 4)) << "1.2 s, no panel";
    EXPECT_FALSE(shown("Canvas/panels/endSetPanel"));

    // at() sets up the game again, so the manager is taken anew under another name.
    GlobalManager& last = *at(25, 30).globalManager;
    finishLevel(last);
    seconds(1.1);
    EXPECT_EQ(perm().gamefinished, 1);
    EXPECT_EQ(engine->prefs().getInt("gamefinishedTR"), 1);
    EXPECT_TRUE(shown("Canvas/panels/endGameArea"));
    // There is no island 26 to move to, so the position stays on the last level and the finished
    // flag records the end.
    EXPECT_EQ(where(), std::make_pair(25, 30));
}

// The cases agree with one rule: an interval of 0 never shows the panel, and any other shows it
// when the level number divides by it, whatever its sign. So 6 with -2 shows it, while 4 with 3
// leaves 1 and does not.
TEST_F(EndOfLevel, ThePanelRuleOfTheInterval) {
    GlobalManager& g = *play().globalManager;
    struct Case {
        int interval, levelNo;
        bool shows;
    } cases[] = {{0, 4, false}, {1, 4, true},  {1, 5, true},  {-1, 5, true},
                 {2, 4, true},  {2, 5, false}, {-2, 6, true}, {3, 4, false}};
    for (const Case& c : cases) {
        g.levelEndAnimationInterval = c.interval;
        perm().currentLevelNo = c.levelNo;
        EXPECT_EQ(g.showsEndLevelPanel(), c.shows) << c.interval << " " << c.levelNo;
    }
}

TEST_F(EndOfLevel, EverySetOfIslandsOneTo24ReadsItsKind) {
    GlobalManager& g = *play().globalManager;
    int chests = 0;
    for (int island = 1; island <= 24; ++island) {
        for (int level = 3; level <= 30; level += 3) {
            perm().currentIslandNo = island;
            perm().currentLevelNo = level;
            perm().currentLevelIndex = level - 1;
            // The position is written straight into the player's data, so the pin has to be
            // brought up to date before the kind is read.
            g.islandManager->updatePin();
            const std::string kind = g.nextStepKind();
            SCOPED_TRACE(std::to_string(island) + "/" + std::to_string(level));
            EXPECT_NE(kind, "final");
            if (level == 30) {
                EXPECT_EQ(kind, "island") << "every island's last set";
            } else {
                EXPECT_NE(kind, "island");
            }
            // The comparison adds 1 for a chest and 0 otherwise, over 24 islands of ten sets, 240
            // in all.
            chests += kind == "chest";
        }
    }
    EXPECT_EQ(chests, 24) << "a chest on every island";
}

TEST_F(EndOfLevel, LeavingTheBoardDuringTheEndOfALevelMovesOnButStartsNothing) {
    GlobalManager& g = *at(1, 4).globalManager;
    finishLevel(g);
    // Half a second is inside the 1 s wait, so the move to level 5 has not happened yet when the
    // player leaves.
    seconds(0.5);
    g.gameButtonManager->backFromGameArea();
    // Checked before any time passes: leaving makes the move itself. The 5 s that follow let the
    // old wait run out, and a second move would show as level 6.
    EXPECT_EQ(where(), std::make_pair(1, 5)) << "the finished level still counts";
    seconds(5);
    EXPECT_EQ(where(), std::make_pair(1, 5)) << "the pending wait moves nothing";
    EXPECT_TRUE(shown("Canvas/mainMenu"));
    EXPECT_FALSE(shown("Canvas/gameArea"));
    EXPECT_EQ(GlobalManager::instance()->board->spawnArea->childCount(), 0u)
        << "no level behind the menu";
    // Playing again must start level 5, the level that was reached on leaving.
    g.gameButtonManager->startGame();
    seconds(3);
    EXPECT_EQ(where(), std::make_pair(1, 5));
    EXPECT_GT(GlobalManager::instance()->board->spawnArea->childCount(), 0u);
}

TEST_F(EndOfLevel, LeavingDuringARewardFlightKeepsThePaymentAndMovesOnOnce) {
    GlobalManager& g = *at(1, 3).globalManager;
    finishLevel(g);
    seconds(1.1);
    const int before = perm().diamonds;
    g.gameButtonManager->topla();
    // Long enough for the flight to have begun and too short for it to land.
    seconds(0.3);
    g.gameButtonManager->backFromGameArea();
    seconds(3);
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_EQ(where(), std::make_pair(1, 4)) << "moved on once, with the payment";
    // Leaving in mid-flight must not leave this flag false, or later presses of the collect button
    // would be ignored.
    EXPECT_TRUE(g.gameButtonManager->toplaActionAllowed);
}

TEST_F(EndOfLevel, AFlightOfALeftLevelNeverMovesTheLevelPlayedAfterIt) {
    struct Case {
        const char* what;
        int level;         // of island 1, the last of a set
        double playAfter;  // seconds between leaving and pressing play
    };
    // Each case has a level of its own, because a step that has been paid once would not add the
    // expected 30 again.
    for (const Case& c : {Case{"play at once", 3, 0}, Case{"play within the flight", 6, 0.5}}) {
        SCOPED_TRACE(c.what);
        GlobalManager& g = *at(1, c.level).globalManager;
        finishLevel(g);
        seconds(1.1);
        const int before = perm().diamonds;
        g.gameButtonManager->topla();
        seconds(0.3);  // diamonds in the air
        g.gameButtonManager->backFromGameArea();
        seconds(c.playAfter);
        g.gameButtonManager->startGame();
        seconds(4);  // the old flight would have landed and moved on by now
        // A late landing of the old flight would move the new game on as well, from level 4 to 5
        // in the first case.
        EXPECT_EQ(where(), std::make_pair(1, c.level + 1));
        EXPECT_EQ(stored(), std::make_pair(1, c.level + 1)) << "the stored position moved once";
        EXPECT_EQ(perm().diamonds, before + 30);
        // The bar may have been counting up when the player left, so its text is compared with the
        // real total.
        EXPECT_EQ(text("Canvas/gameArea/topBar/diamondBar/diamondBarText"),
                  std::to_string(perm().diamonds));
        EXPECT_GT(boxes(), 0u) << "the next level is being played";
        EXPECT_FALSE(g.board->currentWords.empty());
    }
}

TEST_F(EndOfLevel, ARewardLeftOpenReopensOnTheNextPlayAndPaysOnce) {
    // Worked out before the table, since the search starts a scene and changes the position.
    const int chest = chestLevel();
    ASSERT_NE(chest, 0);
    struct Case {
        const char* what;
        int island, level;
        double leaveAfter;  // seconds after the last word
        const char* panel;
        const char* button;  // under the panel
        int pays;
    };
    // The step panel is due 1 s after the last word, so 1.1 leaves with it open and 0.5 or 0.2
    // leaves while it is still to come. Both must end the same way.
    const Case cases[] = {
        {"step panel open", 1, 3, 1.1, "endSetPanel", "normal", 30},
        {"wait before the step panel", 1, 6, 0.5, "endSetPanel", "normal", 30},
        {"chest panel open, declined", 1, chest, 1.1, "chestArea", "istemiyorumButton", 0},
        {"island panel open", 1, 30, 1.1, "islandArea", "normal", 50},
        {"wait before the island panel", 2, 30, 0.2, "islandArea", "normal", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalManager& g = *at(c.island, c.level).globalManager;
        const int before = perm().diamonds;
        finishLevel(g);
        seconds(c.leaveAfter);
        g.gameButtonManager->backFromGameArea();
        seconds(5);
        const std::pair<int, int> here{c.island, c.level};
        // Unlike a level inside a set, a step with a reward holds the player: leaving does not
        // move the position, and the pendingStepTR key remembers what is still to be collected.
        EXPECT_EQ(where(), here) << "the step is not passed by";
        EXPECT_EQ(stored(), here);
        EXPECT_EQ(perm().diamonds, before);
        EXPECT_TRUE(engine->prefs().hasKey("pendingStepTR"));

        boot();  // a restart keeps it
        play();
        // The scene that g belonged to ended with the restart, so from here on the new manager is
        // used.
        GlobalManager& again = *GlobalManager::instance();
        again.gameButtonManager->startGame();
        seconds(3);
        const std::string panel = std::string("Canvas/panels/") + c.panel;
        EXPECT_TRUE(shown(panel)) << "the same panel, on the board";
        EXPECT_TRUE(shown("Canvas/gameArea"));
        // The board is shown but stays empty and closed to play until the reward is settled.
        EXPECT_EQ(boxes(), 0u) << "no level starts before the reward";
        EXPECT_FALSE(again.board->actionAllowed);
        EXPECT_EQ(where(), here);

        GameObject* button = engine->scenes().activeScene()->find(panel + "/" + c.button);
        ASSERT_NE(button, nullptr);
        // The first click has to reach the button. The result of the second is left open, as it
        // may find the button already gone; only the total below matters.
        EXPECT_TRUE(engine->click(*button));
        engine->click(*button);  // a second press pays nothing more
        seconds(4);
        // Level 30 leads to the next island, so 2/30 gives 3/1, while 1/6 gives 1/7.
        const std::pair<int, int> next =
            c.level == 30 ? std::make_pair(c.island + 1, 1) : std::make_pair(c.island, c.level + 1);
        EXPECT_EQ(perm().diamonds, before + c.pays);
        EXPECT_EQ(where(), next);
        EXPECT_EQ(stored(), next);
        // With the reward settled the key must be gone, or the next play would open the panel
        // again.
        EXPECT_FALSE(engine->prefs().hasKey("pendingStepTR"));
        EXPECT_GT(boxes(), 0u) << "then the next level";

        // Nothing is left to pay: the next play starts the level.
        again.gameButtonManager->backFromGameArea();
        again.gameButtonManager->startGame();
        seconds(3);
        EXPECT_FALSE(shown(panel));
        EXPECT_EQ(perm().diamonds, before + c.pays);
        EXPECT_EQ(where(), next);
    }
}

TEST_F(EndOfLevel, LeavingWithinTheWaitAfterTheLastLevelStillFinishesTheGame) {
    GlobalManager& g = *at(25, 30).globalManager;
    finishLevel(g);
    // Leaves inside the 1 s wait, before the end of the game has been handled. Leaving has to do
    // that itself, hence the checks with no time in between.
    seconds(0.5);
    g.gameButtonManager->backFromGameArea();
    EXPECT_EQ(perm().gamefinished, 1);
    EXPECT_EQ(engine->prefs().getInt("gamefinishedTR"), 1);
    EXPECT_EQ(where(), std::make_pair(25, 30));
    // The last island has no reward panels, so there is no step to keep for later.
    EXPECT_FALSE(engine->prefs().hasKey("pendingStepTR"));
}

TEST_F(EndOfLevel, AGameStoppedDuringARewardFlightHasBothTheStepAndThePayment) {
    GlobalManager& g = *at(1, 3).globalManager;
    finishLevel(g);
    seconds(1.1);
    const int before = perm().diamonds;
    g.gameButtonManager->topla();
    seconds(0.3);  // diamonds in the air
    boot();        // the process ends here; every write was committed when it was made
    play();
    // The flight never landed, so the 30 must have been stored when the button was pressed and not
    // on landing.
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_TRUE(GlobalManager::instance()->diamondManager->alreadyToplandi("1", "3"));
    EXPECT_EQ(where(), std::make_pair(1, 4)) << "moved on in the same write";
}

TEST_F(EndOfLevel, AGameStoppedDuringAnIslandRewardFlightIsOnTheNextIsland) {
    GlobalManager& g = *at(24, 30).globalManager;
    finishLevel(g);
    seconds(1.1);
    const int before = perm().diamonds;
    g.gameButtonManager->toplaIsland();
    seconds(0.3);
    boot();
    play();
    EXPECT_EQ(perm().diamonds, before + 50);
    // The payment is recorded under the finished level 24/30, although the stored position is
    // already 25/1.
    EXPECT_TRUE(GlobalManager::instance()->diamondManager->alreadyToplandi("24", "30"));
    EXPECT_EQ(where(), std::make_pair(25, 1));
    GlobalManager::instance()->gameButtonManager->startGame();
    seconds(3);
    EXPECT_EQ(where(), std::make_pair(25, 1)) << "the stored level starts, once";
    EXPECT_GT(boxes(), 0u);
    // The island's reward was collected before the restart, so playing must not offer it again.
    EXPECT_FALSE(shown("Canvas/panels/islandArea"));
}

TEST_F(EndOfLevel, ABrieflyShorterCatalogKeepsTheStoredPositionUntilALevelIsFinished) {
    // Three islands of six levels: the stored 9/4 does not exist in this catalog, and the nearest
    // level is its last, 3/6.
    assets.write("dataTR.json", test::levelFile(test::smallCatalog(3, 6)));
    boot();
    engine->prefs().setInt("currentIslandNoTR", 9);
    engine->prefs().setInt("currentLevelNoTR", 4);
    // The stored index counts from 0, so level 4 has index 3.
    engine->prefs().setInt("currentLevelIndexTR", 3);
    GlobalManager& g = *play().globalManager;
    g.gameButtonManager->startGame();
    seconds(3);
    EXPECT_EQ(where(), std::make_pair(3, 6)) << "the nearest level is played";
    EXPECT_EQ(stored(), std::make_pair(9, 4)) << "the real progress stays stored";
    // Leaves without finishing a level, so nothing may overwrite the stored 9/4.
    g.gameButtonManager->backFromGameArea();

    // The full catalog is back: the stored progress is where the player is.
    assets.write("dataTR.json", test::levelFile(test::smallCatalog(25, 30)));
    boot();
    play();
    EXPECT_EQ(where(), std::make_pair(9, 4));

    // A level finished there is progress made there: from then on it is stored.
    assets.write("dataTR.json", test::levelFile(test::smallCatalog(3, 5)));
    // This time the island exists but the level does not: 2/9 falls back to 2/5, the last level of
    // island 2 in this catalog.
    engine->prefs().setInt("currentIslandNoTR", 2);
    engine->prefs().setInt("currentLevelNoTR", 9);
    engine->prefs().setInt("currentLevelIndexTR", 8);
    boot();
    GlobalManager& shorter = *play().globalManager;
    shorter.gameButtonManager->startGame();
    seconds(3);
    ASSERT_EQ(where(), std::make_pair(2, 5));
    EXPECT_EQ(stored(), std::make_pair(2, 9));
    finishLevel(shorter);  // inside a set, the island's last level: on to island 3
    // Level 5 ends no set and is odd, so with an interval of 2 neither panel comes up and the move
    // takes the plain 1.2 s.
    seconds(1.3);
    EXPECT_EQ(where(), std::make_pair(3, 1));
    // The old 2/9 is replaced now, because finishing a level made real progress from the position
    // played.
    EXPECT_EQ(stored(), std::make_pair(3, 1));
}

// A collect panel shrinks away with its flight and must go with it: the chest's and the
// island's, left on unseen, shaded the next level and took every touch meant for it. Played on
// the packaged level files: on the small test catalog the next level's letters send the player
// back to the menu, which hid the panel and the fault.
TEST_F(EndOfLevel, ACollectedRewardLeavesNothingOverTheNextLevel) {
    // Takes away the files the constructor wrote, so the small catalog is not used here.
    for (const char* lang : {"TR", "EN", "ES", "DE"})
        std::filesystem::remove(std::filesystem::path(assets.path()) /
                                ("data" + std::string(lang) + ".json"));
    struct Case {
        const char* what;
        int level;  // of island 1; 0: its chest step
        const char* button;
        bool video;
    };
    const Case cases[] = {
        {"step, collected", 3, "Canvas/panels/endSetPanel/normal", false},
        {"step, by video", 3, "Canvas/panels/endSetPanel/ads", true},
        {"chest, by video", 0, "Canvas/panels/chestArea/normal", true},
        {"island, collected", 30, "Canvas/panels/islandArea/normal", false},
        {"island, by video", 30, "Canvas/panels/islandArea/ads", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share levels 3 and 30, so the record of paid steps is cleared before each one; a
        // step marked as paid would give a later case nothing to collect.
        boot().prefs().deleteKey(DiamondManager::recordKey("TR"));  // each step unpaid
        engine->prefs().setInt("rateus", 1);  // no rating question at the scene's start
        // chestLevel() plays a scene while it searches, so it runs before at() sets up the game
        // that is tested.
        const int level = c.level ? c.level : chestLevel();
        ASSERT_NE(level, 0);
        GlobalManager& g = *at(1, level).globalManager;
        finishLevel(g);
        seconds(1.1);
        click(c.button);
        if (c.video) {
            // The cast to a reference throws if the game runs with another ad service, so the case
            // cannot go on without the simulated video.
            auto& ads = dynamic_cast<SimulatedAdMediationSdk&>(engine->adMediation());
            ASSERT_EQ(ads.fullScreen(), AdFormat::Rewarded);
            // A watched video first completes, which earns the reward, and then closes.
            ads.complete(AdFormat::Rewarded);
            ads.close(AdFormat::Rewarded);
        }
        // Leaves time for the flight to end and for the next level to start before the screen is
        // searched for a panel.
        seconds(6);
        EXPECT_EQ(panels::topmostModal(engine->scenes().activeScene()->root()), nullptr);
        // Read after the reward has been paid, so the difference below is the price of the hint
        // alone. A panel left on top would take the click and the total would not change.
        const int before = perm().diamonds;
        click("Canvas/gameArea/ipucuButton");
        EXPECT_EQ(perm().diamonds, before - 50) << "the hint button answers";
    }
}

}  // namespace
}  // namespace lettrail
