// The boxes of every grid size the content uses land in their grid cells and fall straight down
// their columns after each word, in any order and at any frame rate: played in the game itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/LevelReplay.h"
#include "levels/LevelFileCodec.h"

namespace lettrail {
namespace {

/// One level of `rows` x `cols` whose words are the grid's rows, bottom row first.
LevelCatalog rowsLevel(int rows, int cols) {
    TheGrid grid;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        Lettrails w;
        for (int c = 0; c < cols; ++c) {
            // Letters count through the grid and wrap after Z: with 8 columns, row 3, column 2
            // gives 26 % 26 = 0, an A again.
            std::string letter(1, static_cast<char>('A' + (r * cols + c) % 26));
            row.push_back(letter);
            w.realWord += letter;
            // A box is named by its row digit, then its column digit, so "42" is row 4, column 2;
            // this is unambiguous only while both stay below 10.
            w.mapList.push_back(std::to_string(r) + std::to_string(c));
        }
        w.word = w.realWord;
        grid.theGrid.push_back(row);
        // Row 0 is the top of the grid. Inserting at the front makes the bottom row word 0 and row
        // r word rows - 1 - r, which is how the play orders below must be read.
        grid.lettrails.insert(grid.lettrails.begin(), w);
    }
    LevelCatalog catalog;
    catalog[1].push_back(
        LevelData{1001, "Harfler", rows, cols, rows, LevelFileCodec::gridJson(grid), "TR"});
    return catalog;
}

void expectPlayedInGrid(const ReplayOutcome& out, const std::string& what) {
    EXPECT_EQ(out.failure, "") << what;
    EXPECT_EQ(out.gridFault, "") << what;
    EXPECT_LE(out.maxColumnDrift, LevelReplay::kDropTolerance) << what;
}

TEST(BoardGrid, EveryGridSizeDropsIntoItsCellsAndFallsStraightInAnyOrder) {
    // One generator with a fixed seed serves all 36 sizes: a rerun repeats the same orders, while
    // each size continues the sequence with its own shuffle.
    std::mt19937 random(7);
    for (int rows = 3; rows <= 8; ++rows) {
        for (int cols = 3; cols <= 8; ++cols) {
            const std::string what = std::to_string(rows) + "x" + std::to_string(cols);
            LevelReplay replay(ReplayOptions{.catalog = rowsLevel(rows, cols)});
            // Rows found from the top down make every box above a gap fall, row after row.
            std::vector<int> order(static_cast<std::size_t>(rows));
            for (int i = 0; i < rows; ++i)
                order[static_cast<std::size_t>(i)] = i;
            std::shuffle(order.begin(), order.end(), random);
            const ReplayOutcome out = replay.play(1, 1, order);
            expectPlayedInGrid(out, what);
            EXPECT_TRUE(out.finished) << what;
            ASSERT_EQ(out.dropped.size(), static_cast<std::size_t>(rows * cols)) << what;
            EXPECT_LE(out.maxDropError, LevelReplay::kDropTolerance) << what;
        }
    }
}

TEST(BoardGrid, SlowAndUnevenFramesEndOnTheSameBoard) {
    const std::vector<std::vector<double>> clocks = {
        {1.0 / 60}, {1.0 / 30}, {0.1}, {0.016, 0.1, 0.033, 0.05, 0.021, 0.09, 0.07}};
    for (auto [rows, cols] : {std::pair{5, 5}, std::pair{8, 8}, std::pair{4, 3}}) {
        std::vector<ReplayBox> reference;
        for (const auto& lengths : clocks) {
            const std::string what = std::to_string(rows) + "x" + std::to_string(cols) +
                                     " with frames of " + std::to_string(lengths.front()) + " s";
            LevelReplay replay(
                ReplayOptions{.catalog = rowsLevel(rows, cols), .frameLengths = lengths});
            // Word rows - 1 is the top row, with nothing above it to fall; word 0 is the bottom
            // row, whose gap brings down the rows still left. In 5x5 that is row 0, then row 4,
            // with rows 1 to 3 falling.
            const ReplayOutcome out = replay.play(1, 1, {rows - 1, 0});
            expectPlayedInGrid(out, what);
            ASSERT_FALSE(out.dropped.empty()) << what;
            // The first clock, 1/60 s, sets the reference and then matches itself; the other three
            // are the real comparison. The assertion above keeps an empty board from handing that
            // role to the next clock.
            if (reference.empty()) reference = out.dropped;
            ASSERT_EQ(out.dropped.size(), reference.size()) << what;
            for (std::size_t i = 0; i < reference.size(); ++i) {
                EXPECT_EQ(out.dropped[i].name, reference[i].name) << what;
                EXPECT_NEAR(out.dropped[i].position.x, reference[i].position.x, 0.01) << what;
                EXPECT_NEAR(out.dropped[i].position.y, reference[i].position.y,
                            LevelReplay::kDropTolerance)
                    << what << " box " << reference[i].name;
            }
        }
    }
}

TEST(BoardGrid, AReplayIsTheSameForTheSameSeed) {
    // Each run builds its own LevelReplay, so the second cannot inherit state from the first
    // through that object.
    auto run = [] {
        LevelReplay replay(ReplayOptions{.catalog = rowsLevel(6, 5), .seed = 3});
        return replay.play(1, 1, {2, 0, 4, 1, 3, 5});
    };
    const ReplayOutcome a = run(), b = run();
    // Sizes are asserted before b is indexed with a's counts. Positions and seconds are then
    // compared exactly: the same seed has to repeat the run, not come close to it.
    ASSERT_EQ(a.afterWord.size(), b.afterWord.size());
    for (std::size_t w = 0; w < a.afterWord.size(); ++w) {
        ASSERT_EQ(a.afterWord[w].size(), b.afterWord[w].size());
        for (std::size_t i = 0; i < a.afterWord[w].size(); ++i) {
            EXPECT_EQ(a.afterWord[w][i].position, b.afterWord[w][i].position);
        }
    }
    EXPECT_EQ(a.seconds, b.seconds);
}

}  // namespace
}  // namespace lettrail
