/*
 * Checks that the seeded generator repeats its sequence, stays within its bounds and treats empty
 * ranges as a case of their own. Integers and doubles come from one engine, so the number of draws
 * each call makes is part of the behaviour: one extra draw shifts everything after it.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace lettrail {
namespace {

// Alternates both kinds of draw, so a difference in either one shows. Integers this small are
// exact as doubles, which allows comparing with ==.
std::vector<double> drawMixed(Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(random.range(-1000, 1000));
        out.push_back(random.unit());
    }
    return out;
}

TEST(Random, SameSeedReplaysTheSameSequence) {
    Random first(12345);
    Random second(12345);
    Random other(12346);
    const std::vector<double> sequence = drawMixed(first);
    EXPECT_EQ(drawMixed(second), sequence);
    EXPECT_NE(drawMixed(other), sequence);
}

// A change here means a seed no longer replays the same board, as would happen if the draws went
// through a standard-library distribution. The integers are the engine's first outputs modulo
// 100; the double is the fifth one NumPy's RandomState(42) gives, which uses the same method.
TEST(Random, SequenceIsPinnedAcrossBuilds) {
    Random random(42);
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) {
        values.push_back(random.range(0, 100));
    }
    EXPECT_EQ(values, (std::vector<int>{42, 67, 76, 14, 26, 35, 20, 24}));
    // The eight integers used eight engine outputs and each double takes two, so four doubles'
    // worth is gone and this is the fifth.
    EXPECT_EQ(random.unit(), 0.15601864044243652);
}

TEST(Random, RangeStaysInsideItsBoundsAndReachesBothEnds) {
    const struct {
        int min;
        int max;
    } cases[] = {{0, 4}, {-3, 3}, {7, 8}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // One slot per possible value: {-3, 3} gives six, with -3 in slot 0 and 2 in slot 5.
        std::vector<bool> seen(static_cast<std::size_t>(static_cast<long long>(c.max) - c.min));
        for (int i = 0; i < 400; ++i) {
            const int value = random.range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen[static_cast<std::size_t>(static_cast<long long>(value) - c.min)] = true;
        }
        for (bool hit : seen) {
            EXPECT_TRUE(hit);
        }
    }
}

TEST(Random, WholeIntRangeAndEmptyRanges) {
    Random random(1);
    for (int i = 0; i < 100; ++i) {
        const int value = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
    }
    EXPECT_EQ(random.range(5, 5), 5);
    // A range with its bounds reversed counts as empty and gives its first argument.
    EXPECT_EQ(random.range(5, 3), 5);
    EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, EmptyRangeDrawsNothing) {
    Random drawn(99);
    Random skipped(99);
    skipped.range(3, 3);
    // Had the empty range used a draw, `skipped` would be one number ahead here.
    EXPECT_EQ(skipped.range(0, 1000), drawn.range(0, 1000));
}

TEST(Random, UnitStaysInsideZeroToOne) {
    Random random(3);
    double low = 1.0;
    double high = 0.0;
    for (int i = 0; i < 1000; ++i) {
        const double value = random.unit();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // The seed is fixed, so this outcome does not vary between runs.
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);
}

}  // namespace
}  // namespace lettrail
