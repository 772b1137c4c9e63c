/*
 * Checks what the level queries answer for a chosen position: levels left, word counts within a
 * set of three, the current level and its grid. Each test calls play() first, which brings up the
 * managers and loads a catalog, and then moves the position held in perm(). Two tests also swap in
 * a generated catalog after play(), so that the expected sums can be worked out by hand.
 */
#include "game/LevelBase.h"

#include "support/GameFixture.h"

namespace lettrail {
namespace {

class LevelQueries : public test::GameFixture {
protected:
    void at(int island, int levelNo) {
        perm().currentIslandNo = island;
        perm().currentLevelNo = levelNo;
        perm().currentLevelIndex = levelNo - 1;
    }
    // Island 1: 30 levels with 1, 2, 3, 4, ... words; island 2: 29 levels.
    void useCounting() {
        LevelCatalog c;
        for (int island = 1; island <= 2; ++island) {
            int count = island == 1 ? 30 : 29;
            for (int i = 0; i < count; ++i) {
                // The word count is the index plus one, so a sum shows which levels were added.
                c[island].push_back(LevelData{i, "k", 1, 1, i + 1, "{}", "TR"});
            }
        }
        levels().data = c;
    }
};

TEST_F(LevelQueries, LevelsLeftAndSetsLeft) {
    play();
    useCounting();
    // Sets are three levels long, so level 4 starts one with two to go. Level 29 of the 29-level
    // island is second in its set, hence one left in the set but none in the island.
    struct Case {
        int island, levelNo, levelLeft, setLeft;
    } cases[] = {{1, 1, 29, 2}, {1, 3, 27, 0}, {1, 4, 26, 2}, {1, 30, 0, 0}, {2, 29, 0, 1}};
    for (const Case& c : cases) {
        at(c.island, c.levelNo);
        EXPECT_EQ(levels().getLevelLeft(), c.levelLeft) << c.island << "/" << c.levelNo;
        EXPECT_EQ(levels().getCurrentSetsLevelLeft(), c.setLeft) << c.island << "/" << c.levelNo;
    }
    EXPECT_TRUE(engine->log().contains("islandLevelCount 29 currentLevel 29"));
}

TEST_F(LevelQueries, WordCountsOfTheSet) {
    play();
    useCounting();
    at(1, 5);  // index 4: the set holds indices 3, 4, 5 with 4, 5, 6 words
    EXPECT_EQ(levels().getWordCountOfLevelsOfSet(), 15);
    EXPECT_EQ(levels().getWordCountOfLevelsTillCurrentSet(), 4);
    EXPECT_EQ(levels().getWordCountOfNextLevelsOfSet(5), 6);
    EXPECT_TRUE(engine->log().contains("LAST NODE : 6"));
    at(1, 4);
    EXPECT_EQ(levels().getWordCountOfLevelsTillCurrentSet(), 0) << "first level of a set";

    at(2, 29);  // a short last set: indices 27 and 28 only
    // No level has index 29; the sum covers the two that exist, and the gap is logged.
    EXPECT_EQ(levels().getWordCountOfLevelsOfSet(), 28 + 29);
    EXPECT_TRUE(engine->log().contains("****getCurrentLevelData ERROR"));
}

TEST_F(LevelQueries, CurrentLevelAndGrid) {
    Managers& g = play();
    at(2, 3);
    auto level = levels().getCurrentLevelData();
    ASSERT_TRUE(level);
    // Level 3 is index 2, and ids here are island * 1000 + index.
    EXPECT_EQ(level->id, 2002);
    ASSERT_TRUE(levels().prepareGridData());
    EXPECT_EQ(g.board->currentGrid.size(), 3u);
    EXPECT_EQ(g.board->currentWords.size(), 3u);
    EXPECT_EQ(g.board->currentWords[0].mapList, (std::vector<std::string>{"00", "01", "02"}));
    EXPECT_TRUE(engine->log().contains("ROW SIZE: 3"));
    EXPECT_TRUE(engine->log().contains("COL SIZE: 3"));

    at(4, 1);
    EXPECT_FALSE(levels().getCurrentLevelData());
    EXPECT_EQ(levels().getCurrentIslandsLevelCount(), 0);
    EXPECT_EQ(levels().getIslandCount(99), 3) << "the argument is not used";
}

}  // namespace
}  // namespace lettrail
