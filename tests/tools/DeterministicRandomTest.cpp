/*
 * Pins the random source behind the level files: a seed and an optional text label decide the
 * whole sequence, and each number stays below the bound asked for. The sequence tests compare runs
 * drawn from freshly built generators.
 */
#include "common/DeterministicRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lettrail {
namespace {

// Takes the generator by value, so the draws advance a copy.
std::vector<std::size_t> draws(DeterministicRandom random, std::size_t bound, int count) {
    std::vector<std::size_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.below(bound));
    return out;
}

TEST(DeterministicRandom, GivesTheSameNumbersEverywhere) {
    // Pinned values: a standard library's own distribution sneaking in would change them, and
    // with them every packaged level file.
    EXPECT_EQ(draws(DeterministicRandom(1, "TR"), 1000, 5),
              (std::vector<std::size_t>{193, 211, 263, 413, 56}));
    EXPECT_EQ(draws(DeterministicRandom(1, "TR"), 7, 20),
              draws(DeterministicRandom(1, "TR"), 7, 20));
    // Eight draws below 1000 match by chance about once in 10^24, so equality means the label was
    // ignored.
    EXPECT_NE(draws(DeterministicRandom(1, "TR"), 1000, 8),
              draws(DeterministicRandom(1, "EN"), 1000, 8));
    EXPECT_NE(draws(DeterministicRandom(1, "TR"), 1000, 8),
              draws(DeterministicRandom(2, "TR"), 1000, 8));
}

TEST(DeterministicRandom, StaysBelowTheBoundAndReachesEveryValue) {
    DeterministicRandom random(3);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 600; ++i) {
        const std::size_t value = random.below(6);
        // Must stop the test on failure, because the value indexes seen on the next line.
        ASSERT_LT(value, 6u);
        ++seen[value];
    }
    for (const int count : seen)
        EXPECT_GT(count, 0);
    // No number lies below 0, yet the answer is 0, so a caller has to rule out an empty list
    // before using it as an index.
    EXPECT_EQ(random.below(0), 0u);
    EXPECT_EQ(random.below(1), 0u);

    std::vector<int> items = {1, 2, 3, 4, 5, 6, 7, 8};
    random.shuffle(items);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace lettrail
