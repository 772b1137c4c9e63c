#include "common/LevelChecker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/EngineReplay.h"
#include "common/LevelGenerator.h"
#include "common/WordList.h"
#include "levels/LevelFileCodec.h"
#include "platform/Utf8.h"
#include "support/SmallGrids.h"
#include "tools/SyntheticContent.h"

namespace lettrail {
namespace {

using test::capaGrid;
using test::levelOf;
using test::sunGrid;
using test::trapGrid;

// sunGrid() changed by `change`; the levelarea is written after it, the other fields before.
LevelData corrupted(const std::function<void(TheGrid&, LevelData&)>& change) {
    TheGrid grid = sunGrid();
    // levelOf reads the untouched grid, so a change that alters the number of words or the grid's
    // size leaves the old count or size in the level, and a second fault would show. The cases
    // below keep three words and a 3x3 grid for that reason.
    LevelData level = levelOf(grid);
    change(grid, level);
    level.levelarea = LevelFileCodec::gridJson(grid);
    return level;
}

// `rows` rows of `columns` "A"s, one word snaking through every box.
LevelData snakeLevel(std::size_t rows, std::size_t columns) {
    // The snake is the grid's single word, so no earlier word can move its boxes before it is
    // traced, and no box is left unused.
    TheGrid grid;
    grid.theGrid.assign(rows, std::vector<std::string>(columns, "A"));
    Lettrails snake;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < columns; ++i) {
            // Odd rows run right to left, which keeps consecutive boxes adjacent at the row ends.
            // With 3 columns the path is 00 01 02, then 12 11 10, then 20; running every row left
            // to right would jump from 02 to 10.
            snake.mapList.push_back(LevelFileCodec::boxName(r, r % 2 == 0 ? i : columns - 1 - i));
            snake.word += "A";
        }
    }
    snake.realWord = snake.word;
    grid.lettrails = {snake};
    return levelOf(grid);
}

TEST(LevelChecker, PassesTheHandMadeLevel) {
    EXPECT_EQ(LevelChecker::checkLevel(levelOf(sunGrid()), {}), std::vector<std::string>{});
}

// The whole result is compared with a one-element list, so a case must be built to break a single
// rule. Where one edit would break two, the lambda adjusts the other field as well.
TEST(LevelChecker, ReportsEachCorruptionAsItsOneFault) {
    using Change = std::function<void(TheGrid&, LevelData&)>;
    const struct {
        const char* name;
        Change change;
        // An empty value keeps the default board space; the last case alone sets one, because its
        // level is untouched and the board is what makes it fail.
        boxspacing::BoardSpace board;
        std::string fault;
    } cases[] = {
        {"kelimeCount wrong",
         [](TheGrid&, LevelData& l) { l.kelimeCount = 4; },
         {},
         "kelimeCount 4 but 3 words"},
        {"mapList names a missing box",
         [](TheGrid& g, LevelData&) { g.lettrails[2].mapList[2] = "32"; },
         {},
         "mapList entry \"32\" of word 2 names no box of the 3x3 grid"},
        {"a box used by two words",
         [](TheGrid& g, LevelData&) {
             // Word 2 still names box 22, so the box now has two owners. The step from 02 to 22
             // also skips a row, yet the shared box is the one fault reported.
             g.lettrails[0] = {"SUNO", "SUNO", {"00", "01", "02", "22"}, ""};
         },
         {},
         // refused by the game's own rules already, before the tool's
         "box \"22\" is named by words 0 and 2"},
        {"a box used by no word",
         [](TheGrid& g, LevelData&) {
             // The word is shortened together with its boxes, so it still spells what they hold
             // and the count stays at three words; what remains wrong is that box 02 has no owner.
             g.lettrails[0] = {"SU", "SU", {"00", "01"}, ""};
         },
         {},
         "box \"02\" is used by no word"},
        {"unsolvable order",
         [](TheGrid& g, LevelData&) { std::swap(g.lettrails[0], g.lettrails[1]); },
         {},
         "word 1 \"SUN\": box \"01\" is not next to box \"00\" when traced"},
        {"two letters in a box",
         [](TheGrid& g, LevelData&) {
             g.theGrid[0][0] = "SS";
             // Both spellings follow the doubled letter. Left at SUN, they would no longer match
             // the boxes, which now spell SSUN.
             g.lettrails[0].word = g.lettrails[0].realWord = "SSUN";
         },
         {},
         "box \"00\" holds \"SS\", not one letter"},
        {"word not what its boxes spell",
         [](TheGrid& g, LevelData&) { g.lettrails[0].word = "NUS"; },
         {},
         "word 0 \"SUN\": its boxes spell \"SUN\", but its word is \"NUS\""},
        {"realWord not what its boxes spell",
         [](TheGrid& g, LevelData&) { g.lettrails[0].realWord = "SUM"; },
         {},
         "word 0 \"SUM\": its boxes spell \"SUN\", not the answer \"SUM\""},
        {"row field wrong",
         [](TheGrid&, LevelData& l) { l.row = 4; },
         {},
         "row 4 but the grid has 3 rows"},
        {"boxes too big for the neighbour rule",
         [](TheGrid&, LevelData&) {},
         {1000, 1200},
         "the 3x3 grid breaks the neighbour rule: boxes of 223.5 UI units: side-by-side boxes "
         "in a row are not adjacent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevelChecker::checkLevel(corrupted(c.change), c.board),
                  std::vector<std::string>{c.fault});
    }
}

// The name rule looks at the size, not at a real clash: 10x10 has indices 0 to 9, so its names are
// all distinct, yet it is reported. With 9 rows the row part is one digit and a name can be read
// one way, so 9x12 fails on size alone and 9x10 passes.
TEST(LevelChecker, ReportsGridsWhereBoxNamesCanClash) {
    // A board space big enough that these boxes keep the neighbour rule.
    const boxspacing::BoardSpace board{1000, 1400};
    EXPECT_EQ(LevelChecker::checkLevel(snakeLevel(10, 10), board),
              std::vector<std::string>{"the 10x10 grid has 10 or more rows and columns, where box "
                                       "names can clash; keep one of them under 10"});
    // From 12 rows and 11 columns on, "110" is row 1 column 10 and row 11 column 0; beyond 10
    // columns the game refuses the grid anyway, and so does the checker.
    EXPECT_EQ(LevelChecker::checkLevel(snakeLevel(12, 11), board),
              (std::vector<std::string>{
                  "the 12x11 grid is larger than the board plays (at most 12 rows and 10 "
                  "columns)",
                  "the 12x11 grid has 10 or more rows and columns, where box names can clash; "
                  "keep one of them under 10; box name \"110\" belongs to row 1 column 10 and "
                  "row 11 column 0"}));
    EXPECT_EQ(LevelChecker::checkLevel(snakeLevel(9, 12), board),
              std::vector<std::string>{"the 9x12 grid is larger than the board plays (at most 12 "
                                       "rows and 10 columns)"});
    EXPECT_EQ(LevelChecker::checkLevel(snakeLevel(9, 10), board), std::vector<std::string>{});
}

TEST(LevelChecker, ReportsFaultsOfTheWholeCatalog) {
    // The language is set after levelOf, so the grid and the other fields stay valid and the
    // language is the one thing wrong with these two levels.
    LevelData wrongLanguage = levelOf(sunGrid(), 3001);
    wrongLanguage.language = "TR";
    LevelData noLanguage = levelOf(sunGrid(), 3002);
    noLanguage.language = "";
    const LevelCatalog catalog = {
        {1, {levelOf(sunGrid(), 1001), levelOf(sunGrid(), 1001)}},
        {3, {wrongLanguage, noLanguage}},
    };
    // The fields are island, level index, level id and text. Level -1 with id 0 marks a problem of
    // an island as a whole, and island 0 one of the whole file. The missing island 2 is listed
    // where it would stand, between islands 1 and 3, and a repeated id is charged to the later
    // level.
    const std::vector<LevelProblem> expected = {
        {1, 1, 1001, "id 1001 is also the id of island 1 level 0"},
        {3, -1, 0, "island 2 is missing"},
        {3, 0, 3001, "language \"TR\" in a file of \"EN\" levels"},
        {3, 1, 3002, "language \"\" is not TR, EN, ES or DE"},
    };
    EXPECT_EQ(LevelChecker::checkCatalog(catalog, {}), expected);
    const std::vector<LevelProblem> empty = {{0, -1, 0, "the file has no islands"}};
    EXPECT_EQ(LevelChecker::checkCatalog({}, {}), empty);
}

TEST(LevelChecker, NamesEveryLevelWithADeadEndAndTheOrderThatLeadsThere) {
    const LevelCatalog catalog = {
        {1, {levelOf(trapGrid(), 1001), levelOf(sunGrid(), 1002), levelOf(capaGrid(), 1003)}}};
    // DeadEnd holds the indices of the words found and of those left, matching the text: {2}
    // found, {0, 1} left. Level 1002 is absent although ARC first blocks SUN there too: the third
    // word can still be taken, and SUN after it, so that state is no dead end.
    const std::vector<LevelProblem> expected = {
        {1, 0, 1001,
         "dead end after finding \"TOP\" (word 2): no order finishes \"SUN\" (word 0), \"ARC\" "
         "(word 1); 2 of 8 reachable states are dead ends",
         DeadEnd{{2}, {0, 1}}},
        {1, 2, 1003,
         "dead end after finding \"GÜBRE\" (word 1): no order finishes \"ÇAPA\" (word 0); 1 of "
         "4 reachable states is a dead end",
         DeadEnd{{1}, {0}}},
    };
    EXPECT_EQ(LevelChecker::checkCatalog(catalog, {}), expected);
}

// The engine stands in as a function: where it and the model disagree, the level is faulty.
TEST(LevelChecker, HoldsTheEngineAgainstTheModel) {
    // Every engine made below appends to this one list, so it has to be compared right after the
    // first check, before another engine adds its orders.
    std::vector<std::vector<std::size_t>> played;
    // Builds an engine from a yes-or-no rule on the order. A refusal blames the order's first
    // word, so [1 2 0] gives "word 1 was refused" and the expected texts show which order was
    // played.
    const auto engineThat = [&](std::function<bool(const std::vector<std::size_t>&)> accepts) {
        EngineCheck check;
        // The rule is captured by copy because the returned check outlives this call's parameter;
        // the list is captured by reference so that the test sees what was played.
        check.play = [&played, accepts](const LevelData&, const std::vector<std::size_t>& order,
                                        std::string& why) {
            played.push_back(order);
            if (accepts(order)) return true;
            why = "word " + std::to_string(order.front()) + " was refused";
            return false;
        };
        return check;
    };
    const LevelData clean = levelOf(sunGrid());
    const auto agreeing = engineThat([](const auto&) { return true; });
    EXPECT_EQ(LevelChecker::checkLevel(clean, {}, agreeing), std::vector<std::string>{});
    // The list order and the one other order that finishes the level.
    EXPECT_EQ(played, (std::vector<std::vector<std::size_t>>{{0, 1, 2}, {1, 2, 0}}));

    // Accepts the list order 0 1 2 and refuses 1 2 0, so one disagreement is expected.
    const auto refusingArcFirst =
        engineThat([](const std::vector<std::size_t>& order) { return order.front() != 1; });
    EXPECT_EQ(LevelChecker::checkLevel(clean, {}, refusingArcFirst),
              std::vector<std::string>{"the engine refuses the order [1 2 0], which the model "
                                       "plays through: word 1 was refused"});
    // A refused list order does not end the engine's turn: the other order is still played and
    // gets a line of its own.
    const auto refusingAll = engineThat([](const auto&) { return false; });
    EXPECT_EQ(LevelChecker::checkLevel(clean, {}, refusingAll),
              (std::vector<std::string>{"the engine refuses the list order, which the model plays "
                                        "through: word 0 was refused",
                                        "the engine refuses the order [1 2 0], which the model "
                                        "plays through: word 1 was refused"}));

    // ARC is now word 0 and SUN word 1, so the model fails on the list order. An engine that
    // accepts it then disagrees from the other side, and both lines are reported.
    TheGrid swapped = sunGrid();
    std::swap(swapped.lettrails[0], swapped.lettrails[1]);
    EXPECT_EQ(LevelChecker::checkLevel(levelOf(swapped), {}, agreeing),
              (std::vector<std::string>{
                  "word 1 \"SUN\": box \"01\" is not next to box \"00\" when traced",
                  "the engine plays the list order through, which the model refuses"}));
    // Where both refuse the list order, the engine's own account of it is still reported.
    const auto refusingListOrder = engineThat([](const std::vector<std::size_t>& order) {
        // Refuses the list order alone, so any other order tried on the swapped level adds no
        // refusal to the result.
        return order != std::vector<std::size_t>{0, 1, 2};
    });
    EXPECT_EQ(LevelChecker::checkLevel(levelOf(swapped), {}, refusingListOrder),
              (std::vector<std::string>{
                  "word 1 \"SUN\": box \"01\" is not next to box \"00\" when traced",
                  "the engine refuses the list order too: word 0 was refused"}));
}

// The levels are checked in worker processes, each with its own game: the problems, dead ends
// and the engine's refusals included, are the same as in one process, in the same order.
TEST(LevelChecker, GivesTheSameProblemsInWorkerProcessesAsInOne) {
    // The catalog mixes kinds of fault: dead ends, an unsolvable list order, id 1004 used twice, a
    // missing island 2, a wrong count and a wrong language. Comparing two runs means little unless
    // there is much to report.
    TheGrid engineRefuses = sunGrid();
    std::swap(engineRefuses.lettrails[0], engineRefuses.lettrails[1]);
    LevelCatalog catalog = {
        {1,
         {levelOf(sunGrid(), 1001), levelOf(trapGrid(), 1002), levelOf(capaGrid(), 1003),
          levelOf(engineRefuses, 1004), levelOf(sunGrid(), 1004)}},
        {3, {corrupted([](TheGrid&, LevelData& l) {
             l.id = 3001;
             l.kelimeCount = 2;
         })}}};
    // Set before the replay is built, so the replay and both runs start from the same catalog.
    // Level 1003 now has a language fault beside its dead end.
    catalog[1][2].language = "TR";
    EngineReplay replay(catalog);
    const EngineCheck engine = replay.check(1, 1);
    const auto alone = LevelChecker::checkCatalog(catalog, {}, engine, CatalogRun{1, {}});
    std::size_t reported = 0;
    // The callback keeps the last number it was given. It must end at 6, the five levels of island
    // 1 and the one of island 3; the missing island 2 adds nothing to the count.
    const auto spread = LevelChecker::checkCatalog(
        catalog, {}, engine,
        CatalogRun{3, [&](std::size_t done, std::size_t) { reported = done; }});
    EXPECT_EQ(spread, alone);
    EXPECT_EQ(reported, 6u);
    std::size_t deadEnds = 0;
    for (const LevelProblem& problem : alone)
        deadEnds += problem.deadEnd ? 1 : 0;
    // One for level 1002 and one for level 1003. Together with the minimum size below, this keeps
    // the equality above from passing on two empty or thin lists.
    EXPECT_EQ(deadEnds, 2u);
    EXPECT_GE(alone.size(), 6u);
}

TEST(LevelChecker, ChecksFilesAndNamesWhereEachProblemIs) {
    // Text that cannot be decoded is an error of the call, not a list of problems, so ok() has to
    // be tested before value() is read.
    EXPECT_FALSE(LevelChecker::checkFile("no separators", {}).ok());
    EXPECT_FALSE(LevelChecker::checkFile("@@@@@@", {}).ok());
    const auto faulty = LevelChecker::checkFile(
        LevelFileCodec::encodeFile(
            LevelFileCodec::catalogJson({{3, {corrupted([](TheGrid&, LevelData& l) {
                                              l.id = 3013;
                                              l.kelimeCount = 2;
                                          })}}})),
        {});
    ASSERT_TRUE(faulty.ok()) << faulty.error().message;
    // Stops the test here if the count is off, since the lines below index both entries. The two
    // come from one level: its island is the first in the file but numbered 3, and its count is
    // wrong.
    ASSERT_EQ(faulty.value().size(), 2u);
    EXPECT_EQ(LevelChecker::describe("dataEN.json", faulty.value()[0]),
              "dataEN.json: island 3: the first island is 3; islands are numbered from 1");
    // Index and id are printed separately because neither follows from the other: id 3013 sits at
    // index 0. The text drops the level when the index is -1, and the island too when that is 0.
    EXPECT_EQ(LevelChecker::describe("dataEN.json", faulty.value()[1]),
              "dataEN.json: island 3 level 0 (id 3013): kelimeCount 2 but 3 words");
    EXPECT_EQ(LevelChecker::describe("dataEN.json", {0, -1, 0, "the file has no islands"}),
              "dataEN.json: the file has no islands");
}

TEST(LevelChecker, IsCleanOnAGeneratedFile) {
    const languages::Language english = *languages::find("EN");
    // The content is made for the same 25 islands and 2 levels that the options ask for. The
    // result then goes through the file encoding, so writing and reading back are covered along
    // with the levels.
    const auto catalog = LevelGenerator::generate(test::syntheticContent(25, 2), english,
                                                  GeneratorOptions{.islands = 25, .levels = 2});
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    const auto generated = LevelChecker::checkFile(
        LevelFileCodec::encodeFile(LevelFileCodec::catalogJson(catalog.value())), {});
    ASSERT_TRUE(generated.ok()) << generated.error().message;
    EXPECT_EQ(generated.value(), std::vector<LevelProblem>{});
}

// PackagedLevelsTest reads the shipped files; this plays every level of them through.
TEST(LevelChecker, IsCleanOnThePackagedFiles) {
    for (const std::string code : {"TR", "EN", "ES", "DE"}) {
        SCOPED_TRACE(code);
        std::ifstream in(std::string(LETTRAIL_ASSET_DIR) + "/data" + code + ".json",
                         std::ios::binary);
        ASSERT_TRUE(in.good());
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto packaged = LevelChecker::checkFile(text, {});
        ASSERT_TRUE(packaged.ok()) << packaged.error().message;
        // The message is evaluated on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(packaged.value().empty())
            << LevelChecker::describe("data" + code + ".json", packaged.value().front());
    }
}

}  // namespace
}  // namespace lettrail
