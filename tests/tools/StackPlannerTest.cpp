#include "common/StackPlanner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/WordOrders.h"
#include "levels/LevelFileCodec.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

// The plan as a grid whose every box carries a letter of its own, so that a word is traceable
// exactly when its boxes still make its path.
TheGrid gridOf(int rows, int columns, const TrailPlan& plan) {
    TheGrid grid;
    grid.theGrid.assign(static_cast<std::size_t>(rows),
                        std::vector<std::string>(static_cast<std::size_t>(columns)));
    char32_t next = U'\u4E00';
    for (const auto& path : plan.paths) {
        Lettrails word;
        for (const GravityBoard::BoxId id : path) {
            const auto r = static_cast<std::size_t>(id / columns);
            const auto c = static_cast<std::size_t>(id % columns);
            const std::string utf8Letter = utf8::encode(next++);
            grid.theGrid[r][c] = utf8Letter;
            word.word += utf8Letter;
            word.mapList.push_back(LevelFileCodec::boxName(r, c));
        }
        word.realWord = word.word;
        grid.lettrails.push_back(word);
    }
    return grid;
}

TEST(StackPlanner, LaysWordsThatCanBeFoundInEveryOrder) {
    const struct {
        int rows, columns;
        std::vector<int> lengths;
    } cases[] = {
        {3, 3, {3, 3, 3}},
        {4, 3, {3, 4, 5}},
        {4, 4, {4, 4, 4, 4}},
        {5, 5, {5, 5, 4, 4, 4, 3}},
        {6, 5, {6, 6, 6, 4, 4, 4}},
        {8, 8, {8, 8, 8, 8, 7, 7, 6, 6, 6}},
        {7, 8, {8, 8, 8, 7, 7, 6, 6, 6}},
    };
    for (const auto& c : cases) {
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " seed " +
                         std::to_string(seed));
            DeterministicRandom random(seed);
            const auto plan = StackPlanner::plan(c.rows, c.columns, c.lengths, random, 20000);
            ASSERT_TRUE(plan.has_value());
            std::multiset<int> laid, asked(c.lengths.begin(), c.lengths.end());
            std::set<std::size_t> slots;
            for (std::size_t k = 0; k < plan->paths.size(); ++k) {
                laid.insert(static_cast<int>(plan->paths[k].size()));
                EXPECT_EQ(static_cast<int>(plan->paths[k].size()), c.lengths[plan->order[k]]);
                slots.insert(plan->order[k]);
            }
            EXPECT_EQ(laid, asked);
            EXPECT_EQ(slots.size(), c.lengths.size());
            const auto orders = WordOrders::analyse(gridOf(c.rows, c.columns, *plan));
            ASSERT_TRUE(orders.ok()) << orders.error().message;
            // Every set of found words can be reached: whatever was found, each word is a path.
            EXPECT_EQ(orders.value().reachableStates(), std::size_t{1} << c.lengths.size());
            EXPECT_EQ(orders.value().firstDeadEnd(), std::nullopt);
        }
    }
}

TEST(StackPlanner, RefusesWhatCannotBeStacked) {
    DeterministicRandom random(1);
    // Two words filling 3x3: whichever lies first leaves a floor of two heights for the other.
    EXPECT_FALSE(StackPlanner::plan(3, 3, {4, 5}, random, 20000).has_value());
    EXPECT_FALSE(StackPlanner::plan(3, 3, {4, 4}, random, 20000).has_value());
    EXPECT_FALSE(StackPlanner::plan(3, 3, {3, 3, 3}, random, 0).has_value());
}

}  // namespace
}  // namespace lettrail
