// Every packaged level, played in the game itself: the boxes drop into their grid, every word
// traced along its mapList in list order is accepted, and the level ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/LevelReplay.h"

namespace lettrail {
namespace {

// Plays the catalog of one language from start to end through a single LevelReplay; each test
// below hands in its language code. A level passes when its replay finishes and reports no grid
// fault. The running totals and the worst position errors are gathered across all levels and
// printed at the end, for a reader to judge, since no limit is checked on them here.
void playEveryLevel(const std::string& language) {
    LevelReplay replay(ReplayOptions{.language = language});
    const LevelCatalog catalog = replay.catalog();
    ASSERT_FALSE(catalog.empty()) << "no packaged levels for " << language;
    int played = 0;
    double gameSeconds = 0;
    float worstDrop = 0, worstCell = 0, worstDrift = 0;
    for (const auto& [island, levels] : catalog) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // play() counts levels from 1 while the catalog vector counts from 0, so i = 0 is
            // level 1.
            const ReplayOutcome out = replay.play(island, static_cast<int>(i) + 1);
            const std::string where = language + " island " + std::to_string(island) + " level " +
                                      std::to_string(i + 1) + " (id " +
                                      std::to_string(levels[i].id) + ")";
            // EXPECT rather than ASSERT: a failing level is reported with its place and the loop
            // goes on to the next.
            EXPECT_TRUE(out.finished) << where << ": " << out.failure;
            EXPECT_EQ(out.gridFault, "") << where;
            gameSeconds += out.seconds;
            worstDrop = std::max(worstDrop, out.maxDropError);
            worstCell = std::max(worstCell, out.maxCellError);
            worstDrift = std::max(worstDrift, out.maxColumnDrift);
            ++played;
        }
    }
    std::printf(
        "%s: %d levels played, %.0f s of game time; at rest boxes stood at most %.2f "
        "units from their cell after the drop and %.2f after a fall, in flight %.2f from "
        "their column\n",
        language.c_str(), played, gameSeconds, worstDrop, worstCell, worstDrift);
}

TEST(Playthrough, Turkish) {
    playEveryLevel("TR");
}
TEST(Playthrough, English) {
    playEveryLevel("EN");
}
TEST(Playthrough, Spanish) {
    playEveryLevel("ES");
}
TEST(Playthrough, German) {
    playEveryLevel("DE");
}

}  // namespace
}  // namespace lettrail
