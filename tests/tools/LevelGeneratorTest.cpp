/*
 * Builds level catalogs from the real word lists and checks what the generator promises: the same
 * seed gives the same file, levels can be solved without dead ends, and ids and grid sizes follow
 * the difficulty curve. Options carry the island and level counts, the seed, the board size and an
 * engine that may veto levels. Results are judged with the separate checker, gravity and word
 * order code, so the generator is not its own witness. The packaged files are held against the
 * same curve.
 */
#include "common/LevelGenerator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/BoxSpacing.h"
#include "common/DifficultyCurve.h"
#include "common/GravitySolver.h"
#include "common/LevelChecker.h"
#include "common/WordOrders.h"
#include "levels/LevelFileCodec.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

languages::Language turkish() {
    return *languages::find("TR");
}

// The real Turkish word lists: the generator is only as good as what it makes of them.
std::vector<WordCategory> turkishCategories() {
    auto read = WordList::readLanguage(std::string(LETTRAIL_TEST_DIR) + "/../content", turkish());
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns one.
    // The failure is recorded here and the caller goes on with an empty list.
    EXPECT_TRUE(read.ok()) << read.error().message;
    return read.ok() ? read.value() : std::vector<WordCategory>{};
}

// The whole curve, from 3x3 to 8x8, squeezed into two levels per island.
GeneratorOptions quickOptions(std::uint64_t seed) {
    return GeneratorOptions{.islands = 25, .levels = 2, .seed = seed};
}

TEST(LevelGenerator, IsDeterministicForASeed) {
    const auto categories = turkishCategories();
    const auto first = LevelGenerator::generate(categories, turkish(), quickOptions(7));
    const auto again = LevelGenerator::generate(categories, turkish(), quickOptions(7));
    const auto other = LevelGenerator::generate(categories, turkish(), quickOptions(8));
    ASSERT_TRUE(first.ok()) << first.error().message;
    // Both must have succeeded before their values are read below.
    ASSERT_TRUE(again.ok() && other.ok());
    // Compared as JSON text, so a difference in any written field or in the order of levels
    // counts.
    EXPECT_EQ(LevelFileCodec::catalogJson(first.value()),
              LevelFileCodec::catalogJson(again.value()));
    EXPECT_NE(LevelFileCodec::catalogJson(first.value()),
              LevelFileCodec::catalogJson(other.value()));
}

TEST(LevelGenerator, EveryLevelIsSolvableAndFilledFromOneCategory) {
    const auto categories = turkishCategories();
    const auto catalog = LevelGenerator::generate(categories, turkish(), quickOptions(1));
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    ASSERT_EQ(catalog.value().size(), 25u);

    // Kept outside the island loop, so an id shared by two islands is caught as well.
    std::set<std::int32_t> ids;
    for (const auto& [island, levels] : catalog.value()) {
        ASSERT_EQ(levels.size(), 2u);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const LevelData& level = levels[i];
            SCOPED_TRACE("id " + std::to_string(level.id));
            // Island 3 at index 1 gives 3 * 1000 + 1 + 1 = 3002. The scheme keeps islands apart as
            // long as none has more than 999 levels.
            EXPECT_EQ(level.id, island * 1000 + static_cast<std::int32_t>(i) + 1);
            EXPECT_TRUE(ids.insert(level.id).second) << "id used twice";
            EXPECT_EQ(level.language, "TR");
            EXPECT_EQ(LevelChecker::checkLevel(level, {}), std::vector<std::string>{});

            const TheGrid grid = LevelFileCodec::parseGrid(level.levelarea).value();
            EXPECT_FALSE(GravitySolver::firstFault(grid).has_value());
            std::set<std::string> inCategory;
            for (const WordCategory& category : categories) {
                // A level records its category by name. If no category matched, the set would stay
                // empty and each word below would fail.
                if (category.name != level.kategori) continue;
                for (const CategoryWord& word : category.words)
                    inCategory.insert(word.word);
            }
            std::set<std::string> seen;
            std::size_t letters = 0;
            for (const Lettrails& word : grid.lettrails) {
                EXPECT_TRUE(inCategory.count(word.realWord)) << word.realWord;
                // insert reports false in second when the word is already in the set.
                EXPECT_TRUE(seen.insert(word.realWord).second) << word.realWord << " twice";
                EXPECT_EQ(word.word, word.realWord);
                letters += utf8::letterCount(word.realWord);
            }
            // The words have to fill the grid exactly: a 3x3 level needs 9 letters in total, with
            // no box left for filler.
            EXPECT_EQ(letters, static_cast<std::size_t>(level.row * level.column));
            EXPECT_LE(level.row, 8);
            EXPECT_LE(level.column, 8);
        }
    }
    // Only the start is compared, 25 islands of 2 levels making 50; the rest of the line is free
    // to change.
    EXPECT_EQ(
        LevelGenerator::summary("TR", catalog.value()).rfind("TR: 25 islands, 50 levels, ", 0), 0u);
}

TEST(LevelGenerator, LeavesNoDeadEndWhateverTheSeedAndLanguage) {
    for (const std::string code : {"TR", "DE"}) {
        const languages::Language language = *languages::find(code);
        const auto categories =
            WordList::readLanguage(std::string(LETTRAIL_TEST_DIR) + "/../content", language);
        ASSERT_TRUE(categories.ok()) << categories.error().message;
        // Two languages, three seeds and 50 levels each make 300 levels to analyse.
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            const auto catalog =
                LevelGenerator::generate(categories.value(), language, quickOptions(seed));
            ASSERT_TRUE(catalog.ok()) << catalog.error().message;
            for (const auto& [island, levels] : catalog.value()) {
                for (const LevelData& level : levels) {
                    SCOPED_TRACE(code + " seed " + std::to_string(seed) + " id " +
                                 std::to_string(level.id));
                    // A level whose list order plays through can still trap a player who finds the
                    // words in another order, so the reachable orders are analysed here, not just
                    // the listed one.
                    const auto orders =
                        WordOrders::analyse(LevelFileCodec::parseGrid(level.levelarea).value());
                    ASSERT_TRUE(orders.ok()) << orders.error().message;
                    EXPECT_EQ(orders.value().firstDeadEnd(), std::nullopt);
                }
            }
        }
    }
}

// Stored positions and collected-step keys name islands and level indices, so a rebuilt file
// must keep every level where it was, at the size it had.
TEST(LevelGenerator, RebuildingKeepsTheShapeOfTheCatalog) {
    const auto categories = turkishCategories();
    // The two runs differ in nothing but the seed, so any difference in shape would come from the
    // random choices.
    const GeneratorOptions small{.islands = 3, .levels = 7, .seed = 1};
    GeneratorOptions rebuilt = small;
    rebuilt.seed = 9;
    const auto before = LevelGenerator::generate(categories, turkish(), small);
    const auto after = LevelGenerator::generate(categories, turkish(), rebuilt);
    ASSERT_TRUE(before.ok() && after.ok());
    ASSERT_EQ(after.value().size(), before.value().size());
    // Has to be built with the island and level counts used for generating, because the curve
    // spreads its sizes over them.
    const DifficultyCurve curve(small.islands, small.levels);
    for (const auto& [island, levels] : before.value()) {
        const auto& again = after.value().at(island);
        ASSERT_EQ(again.size(), levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            SCOPED_TRACE("id " + std::to_string(levels[i].id));
            const LevelShape shape = curve.shape(island, static_cast<int>(i));
            EXPECT_EQ(again[i].id, levels[i].id);
            EXPECT_EQ(again[i].row, shape.rows);
            EXPECT_EQ(again[i].column, shape.columns);
            EXPECT_EQ(levels[i].row, shape.rows);
            EXPECT_EQ(levels[i].column, shape.columns);
        }
    }
    // Without a change in content, equal shapes would prove nothing about rebuilding.
    EXPECT_NE(LevelFileCodec::catalogJson(before.value()),
              LevelFileCodec::catalogJson(after.value()));
}

// The shipped files were rebuilt from the same curve: 25 islands of 30 levels, every level at
// the id and grid size the curve gives it.
TEST(LevelGenerator, PackagedFilesKeepTheCurvesShape) {
    const DifficultyCurve curve(25, 30);
    for (const std::string code : {"TR", "EN", "ES", "DE"}) {
        SCOPED_TRACE(code);
        std::ifstream in(std::string(LETTRAIL_ASSET_DIR) + "/data" + code + ".json",
                         std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // The file text is stored in pieces that have to be joined before the catalog can be
        // decoded.
        const auto joined = LevelFileCodec::joinPieces(text);
        ASSERT_TRUE(joined.ok()) << joined.error().message;
        const auto catalog = LevelFileCodec::decodeCatalog(joined.value());
        ASSERT_TRUE(catalog.ok()) << catalog.error().message;
        ASSERT_EQ(catalog.value().size(), 25u);
        for (const auto& [island, levels] : catalog.value()) {
            ASSERT_EQ(levels.size(), 30u);
            for (std::size_t i = 0; i < levels.size(); ++i) {
                const LevelShape shape = curve.shape(island, static_cast<int>(i));
                // The last level of the last island, index 29 of island 25, has id 25030.
                EXPECT_EQ(levels[i].id, island * 1000 + static_cast<std::int32_t>(i) + 1);
                EXPECT_EQ(levels[i].row, shape.rows) << levels[i].id;
                EXPECT_EQ(levels[i].column, shape.columns) << levels[i].id;
            }
        }
    }
}

TEST(LevelGenerator, KeepsOnlyLevelsTheEnginePlaysThrough) {
    const auto categories = turkishCategories();
    GeneratorOptions options{.islands = 2, .levels = 3, .seed = 1};
    // A stand-in engine that refuses every level whose list order opens on a word of an odd
    // number of letters: the generator has to find layouts and words it accepts.
    std::size_t refused = 0;
    // Judges by the first word of the list and ignores the order it is asked to play, so it
    // refuses an unwanted level for every order.
    options.engine.play = [&refused](const LevelData& level, const std::vector<std::size_t>&,
                                     std::string& why) {
        const TheGrid grid = LevelFileCodec::parseGrid(level.levelarea).value();
        if (utf8::letterCount(grid.lettrails.front().realWord) % 2 == 0) return true;
        ++refused;
        why = "word 0 refused";
        return false;
    };
    const auto catalog = LevelGenerator::generate(categories, turkish(), options);
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    // Shows that the engine was asked and did turn levels down; otherwise the even first words
    // below could be mere luck.
    EXPECT_GT(refused, 0u);
    for (const auto& [island, levels] : catalog.value()) {
        for (const LevelData& level : levels) {
            const TheGrid grid = LevelFileCodec::parseGrid(level.levelarea).value();
            EXPECT_EQ(utf8::letterCount(grid.lettrails.front().realWord) % 2, 0u) << level.id;
        }
    }
}

TEST(LevelGenerator, CurveStartsAt3x3AndGrowsTo7x7OrMore) {
    // The same 25 by 30 layout as the packaged files, but tested on the curve alone, without
    // generating levels.
    const DifficultyCurve curve(25, 30);
    const LevelShape first = curve.shape(1, 0);
    EXPECT_EQ(first.words, 2);
    double previousMean = 0;
    for (int island = 1; island <= 25; ++island) {
        double cells = 0;
        for (int level = 0; level < 30; ++level) {
            const LevelShape s = curve.shape(island, level);
            SCOPED_TRACE("island " + std::to_string(island) + " level " + std::to_string(level));
            if (island == 1) {
                EXPECT_TRUE(s.rows == 3 && s.columns == 3);
            }
            if (island == 25) {
                EXPECT_TRUE(s.rows >= 7 && s.columns >= 7);
            }
            EXPECT_GE(s.columns, 3);
            // The words must be able to fill the grid with 3 to maxLetters letters each. Two words
            // on 3x3 need at least 6 of the 9 boxes, and maxLetters must be 5 or more, since 2 * 4
            // = 8 would leave a box empty.
            EXPECT_LE(s.words * 3, s.rows * s.columns);
            EXPECT_LE(s.rows * s.columns, s.words * s.maxLetters);
            EXPECT_TRUE(boxspacing::check({}, s.rows, s.columns).ok());
            cells += s.rows * s.columns;
        }
        // Only the average size of an island may not shrink; single levels within it can be
        // smaller than earlier ones, and equal averages pass.
        EXPECT_GE(cells / 30, previousMean) << "island " << island << " is smaller than the last";
        previousMean = cells / 30;
    }
}

TEST(LevelGenerator, RefusesWhatItCannotBuild) {
    const auto categories = turkishCategories();
    GeneratorOptions bigBoard = quickOptions(1);
    bigBoard.board = {1000, 1200};
    // The default board accepts 3x3, so the larger board alone causes this refusal, and the
    // message names the first level it affects.
    const auto tooBig = LevelGenerator::generate(categories, turkish(), bigBoard);
    ASSERT_FALSE(tooBig.ok());
    EXPECT_EQ(tooBig.error().message,
              "the 3x3 grid of island 1 level 0 breaks the neighbour rule on this board: boxes "
              "of 223.5 UI units: side-by-side boxes in a row are not adjacent");

    // Only three-letter words: enough for 3x3, never for the counts of a large board.
    WordCategory threes{"uc", "Üçler", {}};
    // Makes 15 different words, "ABA" to "ABO", all three letters long.
    for (char c = 'A'; c <= 'O'; ++c)
        threes.words.push_back({std::string("AB") + c, "", 1});
    const auto thin =
        LevelGenerator::generate({threes}, turkish(), GeneratorOptions{.islands = 2, .levels = 1});
    ASSERT_FALSE(thin.ok());
    // The failure names island 2, so island 1 could be built from these words. The match stops at
    // "has " because the rest depends on the word counts needed.
    EXPECT_NE(thin.error().message.find("TR: island 2 level 0: no category of TR has "),
              std::string::npos)
        << thin.error().message;
}

}  // namespace
}  // namespace lettrail
