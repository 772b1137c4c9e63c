/*
 * Checks the analysis of the orders in which a grid's words can be found, where taking a word away
 * lets the letters above it fall and so joins or parts other words. Small grids with a known
 * outcome are analysed once, and the result is then asked for dead ends, reachable states, single
 * words and complete orders. Words are named by their index in lettrails, and a state is the set
 * of words already found. Grids whose words do not fit their boxes must fail in analyse itself.
 */
#include "common/WordOrders.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>
#include "support/SmallGrids.h"

namespace lettrail {
namespace {

using test::capaGrid;
using test::trapGrid;

// S U N      No dead end, though TOP waits for ARC and SUN must not follow ARC directly.
// A T P
// R C O
TheGrid cleanGrid() {
    // Box names are row, then column. T at 11 and O at 22 touch only at a corner, so TOP cannot be
    // traced at first. Once ARC is gone, T drops to 21, next to O.
    TheGrid grid;
    grid.theGrid = {{"S", "U", "N"}, {"A", "T", "P"}, {"R", "C", "O"}};
    grid.lettrails = {{"SUN", "SUN", {"00", "01", "02"}, ""},
                      {"ARC", "ARC", {"10", "20", "21"}, ""},
                      {"TOP", "TOP", {"11", "22", "12"}, ""}};
    return grid;
}

// Both words lie on diagonals for good.
TheGrid stuckGrid() {
    // AB runs from 00 to 11 and CD from 01 to 10. As neither can be taken, nothing falls and the
    // board stays as it is.
    TheGrid grid;
    grid.theGrid = {{"A", "C"}, {"D", "B"}};
    grid.lettrails = {{"AB", "AB", {"00", "11"}, ""}, {"CD", "CD", {"01", "10"}, ""}};
    return grid;
}

TEST(WordOrders, NamesTheFirstDeadEndWithTheOrderThatLeadsThere) {
    const struct {
        const char* name;
        TheGrid grid;
        // A dead end holds the words found, in order, and then the words left over: {{2}, {0, 1}}
        // means that after word 2 neither 0 nor 1 can be traced.
        std::optional<DeadEnd> deadEnd;
        // Counts sets of found words, the empty and the full one included. cleanGrid has 6 of the
        // 8 possible: {TOP} and {SUN, TOP} cannot be reached, as TOP needs ARC gone first.
        std::size_t reachable;
        std::size_t dead;
    } cases[] = {
        {"a word found early parts two others", trapGrid(), DeadEnd{{2}, {0, 1}}, 8, 2},
        {"the first Turkish level", capaGrid(), DeadEnd{{1}, {0}}, 4, 1},
        {"nothing can be traced at the start", stuckGrid(), DeadEnd{{}, {0, 1}}, 1, 1},
        {"every order the board allows finishes", cleanGrid(), std::nullopt, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<WordOrders> orders = WordOrders::analyse(c.grid);
        ASSERT_TRUE(orders.ok()) << orders.error().message;
        EXPECT_EQ(orders.value().firstDeadEnd(), c.deadEnd);
        EXPECT_EQ(orders.value().reachableStates(), c.reachable);
        EXPECT_EQ(orders.value().deadEndStates(), c.dead);
    }
}

TEST(WordOrders, TracesAnyPathOverTheWordsOwnBoxesThatSpellsIt) {
    // A grid of one row with one word, whose boxes are thus 00, 01, 02 and so on from left to
    // right.
    const auto row = [](std::vector<std::string> letters, Lettrails word) {
        TheGrid grid;
        grid.theGrid = {std::move(letters)};
        grid.lettrails = {std::move(word)};
        return grid;
    };
    const struct {
        const char* name;
        TheGrid grid;
        bool traceable;
    } cases[] = {
        // The repeated B lets the path run 00 01 02 03 though mapList jumps from 00 to 02.
        {"a repeated letter frees the order",
         row({"A", "B", "B", "A"}, {"ABBA", "ABBA", {"00", "02", "01", "03"}, ""}), true},
        // Any direction counts: tracing P O T from the right spells POT.
        {"traced from the other end", row({"T", "O", "P"}, {"POT", "POT", {"02", "01", "00"}, ""}),
         true},
        {"no path spells it", row({"T", "P", "O"}, {"TOP", "TOP", {"00", "02", "01"}, ""}), false},
        {"letters are code points", row({"İ", "Ş", "Ñ"}, {"İŞÑ", "İŞÑ", {"00", "01", "02"}, ""}),
         true},
        {"a box too few", row({"A", "N"}, {"ANA", "AN", {"00", "01"}, ""}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<WordOrders> orders = WordOrders::analyse(c.grid);
        ASSERT_TRUE(orders.ok()) << orders.error().message;
        // Nothing found yet, word 0. A word that cannot be traced is a valid answer and not an
        // error, even for ANA, which has two boxes for three letters.
        EXPECT_EQ(orders.value().traceable({}, 0), c.traceable);
    }
    // After ARC, TOP closes up and SUN is pulled apart.
    const Result<WordOrders> clean = WordOrders::analyse(cleanGrid());
    ASSERT_TRUE(clean.ok());
    // The set holds the words already found, the second argument is the word asked about.
    EXPECT_FALSE(clean.value().traceable({}, 2));
    EXPECT_TRUE(clean.value().traceable({1}, 2));
    // S has fallen to 20 and U to 11 while N is still at 02, so the three touch only at corners.
    EXPECT_FALSE(clean.value().traceable({1}, 0));
    // With TOP gone too, U and N reach the bottom row beside S, and SUN lies straight again.
    EXPECT_TRUE(clean.value().traceable({1, 2}, 0));
}

TEST(WordOrders, DrawsDistinctFinishingOrdersOnly) {
    const Result<WordOrders> clean = WordOrders::analyse(cleanGrid());
    ASSERT_TRUE(clean.ok());
    DeterministicRandom random(1);
    // Ten are asked for but two exist, so the draw has to stop short of the number and not repeat
    // itself.
    const auto orders = clean.value().finishingOrders(10, random);
    // After SUN only ARC can follow, after ARC only TOP: SUN ARC TOP and ARC TOP SUN.
    const std::set<std::vector<std::size_t>> all(orders.begin(), orders.end());
    EXPECT_EQ(all, (std::set<std::vector<std::size_t>>{{0, 1, 2}, {1, 2, 0}}));
    // The set drops duplicates, so equal sizes prove that no order was drawn twice.
    EXPECT_EQ(all.size(), orders.size());

    const Result<WordOrders> trap = WordOrders::analyse(trapGrid());
    ASSERT_TRUE(trap.ok());
    for (const auto& order : trap.value().finishingOrders(10, random)) {
        EXPECT_NE(order.front(), 2u) << "TOP first leads into the dead end";
    }
    const Result<WordOrders> stuck = WordOrders::analyse(stuckGrid());
    ASSERT_TRUE(stuck.ok());
    // With no way to finish, the answer is an empty list.
    EXPECT_TRUE(stuck.value().finishingOrders(3, random).empty());
}

TEST(WordOrders, RefusesGridsItCannotReasonAbout) {
    // Box 12 already belongs to TOP, so it is now claimed by two words while 02 belongs to none.
    TheGrid twice = cleanGrid();
    twice.lettrails[0].mapList[2] = "12";
    TheGrid unknown = cleanGrid();
    // Rows and columns run from 0 to 2, so 33 lies outside the grid.
    unknown.lettrails[1].mapList[0] = "33";
    for (const TheGrid& grid : {twice, unknown, TheGrid{}}) {
        EXPECT_FALSE(WordOrders::analyse(grid).ok());
    }
}

}  // namespace
}  // namespace lettrail
