/*
 * Plays word orders through the game engine and compares the outcome with the rule model in
 * LevelChecker. A replay can be used directly, with a reason handed back on refusal, or passed to
 * the checker as its engine check.
 */
#include "common/EngineReplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LevelChecker.h"
#include "levels/LevelFileCodec.h"
#include "support/SmallGrids.h"

namespace lettrail {
namespace {

using test::levelOf;
using test::sunGrid;

// The game itself plays the orders the model finishes; played alone and from a catalog alike.
TEST(EngineReplay, PlaysWhatTheModelFinishes) {
    const LevelData level = levelOf(sunGrid(), 1002);
    EngineReplay alone;
    std::string why;
    EXPECT_TRUE(alone.play(level, {0, 1, 2}, why)) << why;
    // ARC first pulls S, U and N out of line, but once TOP has burst too they are the only boxes
    // left, one per column, and lie side by side on the bottom row.
    EXPECT_TRUE(alone.play(level, {1, 2, 0}, why)) << why;
    EXPECT_EQ(LevelChecker::checkLevel(level, {}, alone.check(3, 1)), std::vector<std::string>{});

    EngineReplay fromFile(LevelCatalog{{1, {levelOf(sunGrid(), 1001), level}}});
    EXPECT_TRUE(fromFile.play(level, {1, 2, 0}, why)) << why;
}

TEST(EngineReplay, NamesTheWordAndBoxesItCannotTrace) {
    const LevelData level = levelOf(sunGrid(), 1001);
    EngineReplay replay;
    std::string why;
    // TOP waits for ARC: T stands above C, away from O.
    EXPECT_FALSE(replay.play(level, {2, 1, 0}, why));
    EXPECT_NE(why.find("level 1001 word 2 TOP was not accepted"), std::string::npos) << why;
    // 11 is the box of T; the id 1001 does not contain that text, so it cannot match by accident.
    EXPECT_NE(why.find("11"), std::string::npos) << why;

    TheGrid swapped = sunGrid();
    std::swap(swapped.lettrails[0], swapped.lettrails[1]);
    // With ARC now ahead of SUN, model and engine both stop at word 1, and each reports it.
    const auto faults = LevelChecker::checkLevel(levelOf(swapped, 1003), {}, replay.check(3, 1));
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "word 1 \"SUN\": box \"01\" is not next to box \"00\" when traced");
    EXPECT_EQ(faults[1].rfind("the engine refuses the list order too: level 1003 word 1 SUN was "
                              "not accepted over ",
                              0),
              0u)
        << faults[1];
}

}  // namespace
}  // namespace lettrail
