// What happens when the last word of a level is found: moving on, the step panels, collecting.

#include "progress/DiamondManager.h"
#include "progress/IslandManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

// Checks what follows the last word of a level by setting a saved position, emptying the word list
// and letting game time run while panels, position and balance are read. Most tests go through
// at(), which starts the level, then finishLevel(), then a wait chosen to fall just before or
// after a delay in the game. Levels come in sets of three, so levels 3, 6 and so on up to 30 end a
// step. The position and balance live in perm(), which the fixture shares with the running game,
// so a balance is noted before the reward and compared afterwards.
class EndOfLevel : public test::GameFixture {
protected:
    // The level files have to exist before play() loads a scene, so they are written at
    // construction, one for each language.
    EndOfLevel() {
        for (const char* lang : {"TR", "EN", "ES", "DE"}) {
            assets.write(std::string("data") + lang + ".json",
                         test::levelFile(test::smallCatalog(25, 30, lang)));
        }
    }
    // The position is written after play() and before startGame(), which opens the level found
    // there. The index is zero-based: at(3, 4) stores level number 4 and index 3. The three
    // seconds let the boxes drop.
    GlobalManager& at(int island, int levelNo) {
        GlobalManager& g = play();
        perm().currentIslandNo = island;
        perm().currentLevelNo = levelNo;
        perm().currentLevelIndex = levelNo - 1;
        perm().saveData("TR");
        g.gameButtonManager->startGame();
        seconds(3);
        return g;
    }
    // Takes the place of tracing the remaining words, so the tests need no knowledge of the grid.
    // The list is emptied before the check runs.
    void finishLevel(GlobalManager& g) {
        g.currentWords.clear();
        g.checkNextLevel();
    }
    // A panel under an inactive parent counts as hidden, and so does a path that finds no object.
    bool shown(const std::string& path) {
        GameObject* o = engine->scenes().activeScene()->find(path);
        return o && o->activeInHierarchy();
    }
    std::pair<int, int> where() { return {perm().currentIslandNo, perm().currentLevelNo}; }
};

TEST_F(EndOfLevel, InsideASetThePanelShowsOnEveryIntervalthLevelAndTheGameMovesOn) {
    GlobalManager& g = at(3, 4);  // 2 levels left in the set; 4 is a multiple of 2
    finishLevel(g);
    EXPECT_FALSE(g.actionAllowed);
    seconds(1);
    EXPECT_TRUE(shown("Canvas/panels/endLevelPanel"));
    EXPECT_EQ(text("Canvas/panels/endLevelPanel/val"), "2");
    EXPECT_EQ(text("Canvas/panels/endLevelPanel/subject"), "Yeni basamağa");
    EXPECT_EQ(text("Canvas/panels/endLevelPanel/kaldi"), "bölüm kaldı");
    // The heading may be any one of the congratulation phrases, so membership is tested instead of
    // a fixed text.
    const auto& phrases = g.endLevelCongs;
    EXPECT_NE(std::find(phrases.begin(), phrases.end(), text("Canvas/panels/endLevelPanel/head")),
              phrases.end());
    // 1 + 2.9 = 3.9 s since the level ended, just short of the 4 s at which the game moves on; the
    // next 0.2 s crosses it.
    seconds(2.9);
    EXPECT_EQ(where(), std::make_pair(3, 4));
    seconds(0.2);
    EXPECT_EQ(where(), std::make_pair(3, 5)) << "after 1 s + 3 s";
    EXPECT_FALSE(shown("Canvas/panels/endLevelPanel"));

    seconds(3);
    finishLevel(g);  // level 5: no panel
    seconds(1.1);
    EXPECT_EQ(where(), std::make_pair(3, 5));
    seconds(0.15);
    EXPECT_EQ(where(), std::make_pair(3, 6)) << "after 1 s + 0.2 s";
}

TEST_F(EndOfLevel, ANormalStepPaysOnceThroughTheCollectButton) {
    // Level 3 closes the first set of island 1; an empty kind stands for a normal step, neither
    // chest nor island.
    GlobalManager& g = at(1, 3);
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
    EXPECT_TRUE(g.diamondManager->alreadyToplandi("1", "3"));

    // Back to the same step: it pays nothing the second time.
    g.prevLevel();
    seconds(3);
    finishLevel(g);
    seconds(1.1);
    g.gameButtonManager->topla();
    seconds(4);
    // Compared with the balance from before the first collection, so a second payment would show
    // as before + 60.
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_EQ(where(), std::make_pair(1, 4));
}

TEST_F(EndOfLevel, AChestIsOpenedOnlyByAVideoAndCanBeDeclined) {
    int chestLevel = 0;
    // Searches for the chest instead of fixing its level here. Each pass starts a game at the end
    // of a set, and the loop stops at the first chest; 0 means none was found.
    for (int level = 3; level <= 30 && !chestLevel; level += 3) {
        GlobalManager& g = at(1, level);
        if (g.nextStepKind() == "chest") chestLevel = level;
    }
    ASSERT_NE(chestLevel, 0) << "island 1 has a chest step";
    GlobalManager& g = at(1, chestLevel);
    const int before = perm().diamonds;
    finishLevel(g);
    seconds(1.1);
    ASSERT_TRUE(shown("Canvas/panels/chestArea"));
    EXPECT_EQ(text("Canvas/panels/chestArea/normal/diamondText1"), "100");
    g.gameButtonManager->istemiyorum();
    seconds(0.1);
    EXPECT_FALSE(shown("Canvas/panels/chestArea"));
    EXPECT_EQ(perm().diamonds, before);
    // Level + 1 stays on the same island, because level 30 is an island step and so is never the
    // chest found above.
    EXPECT_EQ(where(), std::make_pair(1, chestLevel + 1));
}

TEST_F(EndOfLevel, AnIslandStepShowsTheNextIslandAndPays) {
    GlobalManager& g = at(24, 30);
    ASSERT_EQ(g.nextStepKind(), "island");
    finishLevel(g);
    seconds(1.1);
    ASSERT_TRUE(shown("Canvas/panels/islandArea"));
    // The list of islands is zero-based: index 24 is island 25, the one that follows island 24.
    EXPECT_EQ(engine->scenes().activeScene()->find("Canvas/panels/islandArea/Image")->image()->picture,
              g.islandManager->islands[24].image);
    const int before = perm().diamonds;
    g.gameButtonManager->toplaIsland();
    seconds(4);
    EXPECT_EQ(perm().diamonds, before + 50);
    EXPECT_EQ(where(), std::make_pair(25, 1));
}

TEST_F(EndOfLevel, TheLastIslandHasNoPanelsAndItsLastLevelFinishesTheGame) {
    GlobalManager& g = at(25, 3);
    // Level 3 would end a set on an earlier island; on island 25 it passes like an ordinary level,
    // after 1 s + 0.2 s.
    finishLevel(g);
    seconds(1.25);
    EXPECT_EQ(where(), std::make_pair(25, 4)) << "1.2 s, no panel";
    EXPECT_FALSE(shown("Canvas/panels/endSetPanel"));

    GlobalManager& last = at(25, 30);
    finishLevel(last);
    seconds(1.1);
    // The end of the game is recorded both in the live state and in the stored preferences, under
    // a key that carries the language. The position stays at 25/30, as no level follows.
    EXPECT_EQ(perm().gamefinished, 1);
    EXPECT_EQ(engine->prefs().getInt("gamefinishedTR"), 1);
    EXPECT_TRUE(shown("Canvas/panels/endGameArea"));
    EXPECT_EQ(where(), std::make_pair(25, 30));
}

TEST_F(EndOfLevel, ThePanelRuleOfTheInterval) {
    GlobalManager& g = play();
    // The sign of the interval does not matter and 0 shows nothing: -2 with level 6 shows since 6
    // is a multiple of 2, while 3 with level 4 leaves a remainder of 1 and does not.
    struct Case {
        int interval, levelNo;
        bool shows;
    } cases[] = {{0, 4, false}, {1, 4, true}, {1, 5, true}, {-1, 5, true},
                 {2, 4, true},  {2, 5, false}, {-2, 6, true}, {3, 4, false}};
    for (const Case& c : cases) {
        g.levelEndAnimationInterval = c.interval;
        perm().currentLevelNo = c.levelNo;
        EXPECT_EQ(g.showsEndLevelPanel(), c.shows) << c.interval << " " << c.levelNo;
    }
}

TEST_F(EndOfLevel, EverySetOfIslandsOneTo24ReadsItsKind) {
    GlobalManager& g = play();
    int chests = 0;
    for (int island = 1; island <= 24; ++island) {
        for (int level = 3; level <= 30; level += 3) {
            perm().currentIslandNo = island;
            perm().currentLevelNo = level;
            perm().currentLevelIndex = level - 1;
            // The pin is updated after the position is set and before the kind is read, so that
            // the kind belongs to this level. No level is started for the 240 sets.
            g.islandManager->updatePin();
            const std::string kind = g.nextStepKind();
            SCOPED_TRACE(std::to_string(island) + "/" + std::to_string(level));
            EXPECT_NE(kind, "final");
            if (level == 30) {
                EXPECT_EQ(kind, "island") << "every island's last set";
            } else {
                EXPECT_NE(kind, "island");
            }
            // The comparison adds 1 for a chest and 0 otherwise.
            chests += kind == "chest";
        }
    }
    EXPECT_EQ(chests, 24) << "a chest on every island";
}

TEST_F(EndOfLevel, LeavingTheBoardDuringTheEndOfALevelMovesOnButStartsNothing) {
    GlobalManager& g = at(1, 4);
    finishLevel(g);
    // Half a second is still inside the first 1 s wait, before a panel appears, so leaving has to
    // do the move itself.
    seconds(0.5);
    g.gameButtonManager->backFromGameArea();
    EXPECT_EQ(where(), std::make_pair(1, 5)) << "the finished level still counts";
    // Longer than the full 4 s of a level end with a panel; a wait left running would have moved
    // the game to level 6 by now.
    seconds(5);
    EXPECT_EQ(where(), std::make_pair(1, 5)) << "the pending wait moves nothing";
    EXPECT_TRUE(shown("Canvas/mainMenu"));
    EXPECT_FALSE(shown("Canvas/gameArea"));
    EXPECT_EQ(GlobalManager::instance()->spawnArea->childCount(), 0u) << "no level behind the menu";
    g.gameButtonManager->startGame();
    seconds(3);
    EXPECT_EQ(where(), std::make_pair(1, 5));
    EXPECT_GT(GlobalManager::instance()->spawnArea->childCount(), 0u);
}

TEST_F(EndOfLevel, LeavingDuringARewardFlightKeepsThePaymentAndMovesOnOnce) {
    GlobalManager& g = at(1, 3);
    finishLevel(g);
    seconds(1.1);
    const int before = perm().diamonds;
    g.gameButtonManager->topla();
    // The diamonds are still flying here, so the flight and the leave could each move the game on;
    // level 5 at the end would mean both did.
    seconds(0.3);
    g.gameButtonManager->backFromGameArea();
    seconds(3);
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_EQ(where(), std::make_pair(1, 4)) << "moved on once, by the leave";
    // Leaving must also release the lock that ignores repeated presses, or the next step could not
    // be collected.
    EXPECT_TRUE(g.gameButtonManager->toplaActionAllowed);
}

TEST_F(EndOfLevel, AGameStoppedDuringARewardFlightHasBothTheStepAndThePayment) {
    GlobalManager& g = at(1, 3);
    finishLevel(g);
    seconds(1.1);
    const int before = perm().diamonds;
    g.gameButtonManager->topla();
    seconds(0.3);  // diamonds in the air
    boot();        // the process ends here; every write was committed when it was made
    play();
    // After the boot the balance comes from storage, so the payment must have been saved when the
    // button was pressed and not when the flight ended. The manager is fetched anew below because
    // g belongs to the earlier run.
    EXPECT_EQ(perm().diamonds, before + 30);
    EXPECT_TRUE(GlobalManager::instance()->diamondManager->alreadyToplandi("1", "3"));
}

}  // namespace
}  // namespace lettrail
