#include "common/LevelGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/BoxSpacing.h"
#include "common/ContentReport.h"
#include "common/DifficultyCurve.h"
#include "common/GravitySolver.h"
#include "common/LevelChecker.h"
#include "common/WordOrders.h"
#include "levels/LevelFileCodec.h"
#include "platform/Utf8.h"
#include "support/Command.h"
#include "support/TempDir.h"
#include "tools/SyntheticContent.h"

namespace lettrail {
namespace {

languages::Language turkish() {
    return *languages::find("TR");
}

// The whole curve, from 3x3 to 8x8, squeezed into two levels per island.
GeneratorOptions quickOptions(std::uint64_t seed) {
    return GeneratorOptions{.islands = 25, .levels = 2, .seed = seed};
}

// Content for quickOptions(): 25 islands.
LanguageContent quickContent() {
    return test::syntheticContent(25, 2);
}

TEST(LevelGenerator, IsDeterministicForASeed) {
    const auto content = quickContent();
    const auto first = LevelGenerator::generate(content, turkish(), quickOptions(7));
    const auto again = LevelGenerator::generate(content, turkish(), quickOptions(7));
    const auto other = LevelGenerator::generate(content, turkish(), quickOptions(8));
    ASSERT_TRUE(first.ok()) << first.error().message;
    ASSERT_TRUE(again.ok() && other.ok());
    EXPECT_EQ(LevelFileCodec::catalogJson(first.value()),
              LevelFileCodec::catalogJson(again.value()));
    EXPECT_NE(LevelFileCodec::catalogJson(first.value()),
              LevelFileCodec::catalogJson(other.value()));
}

TEST(LevelGenerator, EveryLevelIsSolvableAndFilledFromOneCategoryOfItsIsland) {
    const auto content = quickContent();
    const auto& categories = content.categories;
    const auto catalog = LevelGenerator::generate(content, turkish(), quickOptions(1));
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    ASSERT_EQ(catalog.value().size(), 25u);

    std::set<std::int32_t> ids;
    for (const auto& [island, levels] : catalog.value()) {
        ASSERT_EQ(levels.size(), 2u);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const LevelData& level = levels[i];
            SCOPED_TRACE("id " + std::to_string(level.id));
            EXPECT_EQ(level.id, island * 1000 + static_cast<std::int32_t>(i) + 1);
            EXPECT_TRUE(ids.insert(level.id).second) << "id used twice";
            EXPECT_EQ(level.language, "TR");
            EXPECT_EQ(LevelChecker::checkLevel(level, {}), std::vector<std::string>{});

            const TheGrid grid = LevelFileCodec::parseGrid(level.levelarea).value();
            EXPECT_FALSE(GravitySolver::firstFault(grid).has_value());
            std::set<std::string> inCategory;
            for (const std::size_t c :
                 content.islands[static_cast<std::size_t>(island - 1)].categories) {
                const WordCategory& category = categories[c];
                if (category.name != level.kategori) continue;
                for (const CategoryWord& word : category.words)
                    inCategory.insert(word.word);
            }
            std::set<std::string> seen;
            std::size_t letters = 0;
            for (const Lettrails& word : grid.lettrails) {
                EXPECT_TRUE(inCategory.count(word.realWord)) << word.realWord;
                EXPECT_TRUE(seen.insert(word.realWord).second) << word.realWord << " twice";
                EXPECT_EQ(word.word, word.realWord);
                letters += utf8::letterCount(word.realWord);
            }
            EXPECT_EQ(letters, static_cast<std::size_t>(level.row * level.column));
            EXPECT_LE(level.row, 8);
            EXPECT_LE(level.column, 8);
        }
    }
    EXPECT_EQ(
        LevelGenerator::summary("TR", catalog.value()).rfind("TR: 25 islands, 50 levels, ", 0), 0u);
}

TEST(LevelGenerator, LeavesNoDeadEndWhateverTheSeedAndLanguage) {
    for (const std::string code : {"TR", "DE"}) {
        const languages::Language language = *languages::find(code);
        const auto content = quickContent();
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            const auto catalog = LevelGenerator::generate(content, language, quickOptions(seed));
            ASSERT_TRUE(catalog.ok()) << catalog.error().message;
            for (const auto& [island, levels] : catalog.value()) {
                for (const LevelData& level : levels) {
                    SCOPED_TRACE(code + " seed " + std::to_string(seed) + " id " +
                                 std::to_string(level.id));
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
    const auto content = test::syntheticContent(3, 7);
    const GeneratorOptions small{.islands = 3, .levels = 7, .seed = 1};
    GeneratorOptions rebuilt = small;
    rebuilt.seed = 9;
    const auto before = LevelGenerator::generate(content, turkish(), small);
    const auto after = LevelGenerator::generate(content, turkish(), rebuilt);
    ASSERT_TRUE(before.ok() && after.ok());
    ASSERT_EQ(after.value().size(), before.value().size());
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
    EXPECT_NE(LevelFileCodec::catalogJson(before.value()),
              LevelFileCodec::catalogJson(after.value()));
}

// The shipped files were rebuilt from the same curve: 25 islands of 30 levels, every level at
// the id and grid size the curve gives it (the straight rows of the start one letter wider or
// narrower where a category's words ask it).
TEST(LevelGenerator, PackagedFilesKeepTheCurvesShape) {
    const DifficultyCurve curve(25, 30);
    for (const std::string code : {"TR", "EN", "ES", "DE"}) {
        SCOPED_TRACE(code);
        std::ifstream in(std::string(LETTRAIL_ASSET_DIR) + "/data" + code + ".json",
                         std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto joined = LevelFileCodec::joinPieces(text);
        ASSERT_TRUE(joined.ok()) << joined.error().message;
        const auto catalog = LevelFileCodec::decodeCatalog(joined.value());
        ASSERT_TRUE(catalog.ok()) << catalog.error().message;
        ASSERT_EQ(catalog.value().size(), 25u);
        for (const auto& [island, levels] : catalog.value()) {
            ASSERT_EQ(levels.size(), 30u);
            for (std::size_t i = 0; i < levels.size(); ++i) {
                const LevelShape shape = curve.shape(island, static_cast<int>(i));
                EXPECT_EQ(levels[i].id, island * 1000 + static_cast<std::int32_t>(i) + 1);
                EXPECT_EQ(levels[i].row, shape.rows) << levels[i].id;
                if (shape.straight) {
                    EXPECT_LE(std::abs(levels[i].column - shape.columns), 1) << levels[i].id;
                } else {
                    EXPECT_EQ(levels[i].column, shape.columns) << levels[i].id;
                }
            }
        }
    }
}

TEST(LevelGenerator, KeepsOnlyLevelsTheEnginePlaysThrough) {
    const auto content = test::syntheticContent(2, 3);
    GeneratorOptions options{.islands = 2, .levels = 3, .seed = 1};
    // A stand-in engine that refuses every level whose list order opens on a word beginning with
    // a letter of odd code: the generator has to find layouts and words it accepts.
    std::size_t refused = 0;
    options.engine.play = [&refused](const LevelData& level, const std::vector<std::size_t>&,
                                     std::string& why) {
        const TheGrid grid = LevelFileCodec::parseGrid(level.levelarea).value();
        if (grid.lettrails.front().realWord[0] % 2 == 0) return true;
        ++refused;
        why = "word 0 refused";
        return false;
    };
    const auto catalog = LevelGenerator::generate(content, turkish(), options);
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    EXPECT_GT(refused, 0u);
    for (const auto& [island, levels] : catalog.value()) {
        for (const LevelData& level : levels) {
            const TheGrid grid = LevelFileCodec::parseGrid(level.levelarea).value();
            EXPECT_EQ(grid.lettrails.front().realWord[0] % 2, 0) << level.id;
        }
    }
}

// Lists with traps in them: words of one stem in one category (X and XLER), clues that name
// another word of their category, and clues of their own word's stem. The first islands of a full
// map, built from them, keep every rule the content report checks.
TEST(LevelGenerator, KeepsTheContentRulesWithTrapsInTheLists) {
    LanguageContent content = test::syntheticContent(25, 30);
    content.islands.resize(3);
    for (const MapIsland& island : content.islands) {
        for (const std::size_t c : island.categories) {
            std::vector<CategoryWord>& words = content.categories[c].words;
            const std::size_t count = words.size();
            for (std::size_t w = 0; w + 1 < count; w += 3) {
                if (words[w].word.size() <= 5) {
                    CategoryWord plural = words[w];
                    plural.word += "LER";
                    words.push_back(plural);
                }
                if (!words[w].soru.empty()) words[w].soru = "Bir " + words[w + 1].word + " gibi";
                // A clue of its own word's stem: that word waits for its clue to be mended.
                if (!words[w].soru.empty() && w + 2 < count) {
                    words[w + 2].soru = "Çok " + words[w + 2].word + "LER";
                }
            }
        }
    }
    const auto catalog = LevelGenerator::generate(
        content, turkish(), GeneratorOptions{.islands = 3, .levels = 30, .curveIslands = 25});
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    const auto breaches = ContentReport::breaches(catalog.value(), turkish(),
                                                  ContentReport::tiersOf(content.categories));
    EXPECT_EQ(ContentReport::describe("traps", breaches, 3), "traps: keeps every rule\n");
}

// Where few categories have three words of four letters, the straight rows of the start take
// five-letter words (or three-letter ones) from the others, each level still from a category of
// its own, every word still straight.
TEST(LevelGenerator, WidensTheStraightRowsToTheWordsACategoryHas) {
    LanguageContent content = test::syntheticContent(25, 30);
    content.islands.resize(1);
    for (std::size_t k = 0; k < 4; ++k) {
        // Two words of four letters left: not enough for rows, enough for later levels.
        auto& words = content.categories[content.islands[0].categories[k]].words;
        int fours = 0;
        words.erase(std::remove_if(
                        words.begin(), words.end(),
                        [&](const CategoryWord& w) { return w.word.size() == 4 && ++fours > 2; }),
                    words.end());
    }
    const auto catalog = LevelGenerator::generate(
        content, turkish(), GeneratorOptions{.islands = 1, .levels = 30, .curveIslands = 25});
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    const ContentFigures figures = ContentReport::measure(catalog.value(), turkish());
    std::set<std::string> categories;
    int other = 0;
    for (int level = 0; level < DifficultyCurve::kStraightLevels; ++level) {
        const LevelData& data = catalog.value().at(1)[static_cast<std::size_t>(level)];
        EXPECT_EQ(figures.levels[static_cast<std::size_t>(level)].bent, 0) << data.id;
        EXPECT_EQ(data.row, 3);
        if (data.column != 4) ++other;
        categories.insert(data.kategori);
    }
    EXPECT_GE(other, 2);  // three categories have rows of four; five levels need rows
    EXPECT_EQ(categories.size(), static_cast<std::size_t>(DifficultyCurve::kStraightLevels));
}

// The words are chosen on one thread; the engine's proof runs in worker processes. The file is
// the same, byte for byte, with one process or several.
TEST(LevelGenerator, WritesTheSameFileWithOneWorkerOrSeveral) {
    test::TempDir dir;
    const std::string base = std::string(LETTRAIL_LEVELGEN_EXE) + " --content " +
                             LETTRAIL_TEST_DIR + "/tools/fixtures/thin-content --lang TR " +
                             "--islands 1 --levels 8 --curve-islands 25 --out ";
    const auto one = test::runCommand(base + dir.file("one.json") + " --jobs 1 < /dev/null");
    ASSERT_EQ(one.status, 0) << one.err;
    const auto three = test::runCommand(base + dir.file("three.json") + " --jobs 3 < /dev/null");
    ASSERT_EQ(three.status, 0) << three.err;
    auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string first = read(dir.file("one.json"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, read(dir.file("three.json")));
    EXPECT_EQ(one.out, three.out);
}

TEST(LevelGenerator, CurveStartsGentlyAndGrowsEveryIsland) {
    const DifficultyCurve curve(25, 30);
    double previousCells = 0;
    for (int island = 1; island <= 25; ++island) {
        double cells = 0;
        int squares = 0;
        for (int level = 0; level < 30; ++level) {
            const LevelShape s = curve.shape(island, level);
            SCOPED_TRACE("island " + std::to_string(island) + " level " + std::to_string(level));
            if (island == 1 && level < DifficultyCurve::kStraightLevels) {
                // Words in rows: as many as rows, each as long as a row.
                EXPECT_TRUE(s.straight);
                EXPECT_EQ(s.rows, 3);
                EXPECT_EQ(s.words, s.rows);
                EXPECT_EQ(s.maxLetters, s.columns);
            } else {
                EXPECT_FALSE(s.straight);
            }
            if (island == 25) {
                EXPECT_TRUE(s.rows == 8 && s.columns == 8);
            }
            EXPECT_GE(s.columns, 3);
            EXPECT_LE(s.words * 3, s.rows * s.columns);
            EXPECT_LE(s.rows * s.columns, s.words * s.maxLetters);
            EXPECT_TRUE(boxspacing::check({}, s.rows, s.columns).ok());
            cells += s.rows * s.columns;
            if (s.rows * s.columns == 9) ++squares;
        }
        if (island == 1) {
            EXPECT_LE(squares, DifficultyCurve::kFirstSquares);
        } else {
            EXPECT_EQ(squares, 0) << "island " << island;
            // The content report's growth rule, met by the boards alone.
            EXPECT_GE(cells / 30 - previousCells, ContentReport::kGrowthCells)
                << "island " << island << " is no larger than the last";
        }
        previousCells = cells / 30;
    }
}

TEST(LevelGenerator, RefusesWhatItCannotBuild) {
    const LanguageContent content = test::syntheticContent(2, 1);
    GeneratorOptions bigBoard{.islands = 2, .levels = 1};
    bigBoard.board = {1000, 1200};
    const auto tooBig = LevelGenerator::generate(content, turkish(), bigBoard);
    ASSERT_FALSE(tooBig.ok());
    EXPECT_EQ(tooBig.error().message,
              "the 3x4 grid of island 1 level 0 breaks the neighbour rule on this board: boxes "
              "of 167.2 UI units: side-by-side boxes in a row are not adjacent");

    const auto fewIslands =
        LevelGenerator::generate(content, turkish(), GeneratorOptions{.islands = 3, .levels = 1});
    ASSERT_FALSE(fewIslands.ok());
    EXPECT_EQ(fewIslands.error().message, "TR: islands.map has 2 islands; 3 are built");

    // Island 2 has only three-letter words: never enough for its board, and the first island's
    // words are not borrowed. The message says what the island lacks.
    LanguageContent thin = content;
    for (const std::size_t c : thin.islands[1].categories) {
        auto& words = thin.categories[c].words;
        words.erase(std::remove_if(words.begin(), words.end(),
                                   [](const CategoryWord& w) { return w.word.size() != 3; }),
                    words.end());
    }
    const auto failed =
        LevelGenerator::generate(thin, turkish(), GeneratorOptions{.islands = 2, .levels = 1});
    ASSERT_FALSE(failed.ok());
    const std::string& message = failed.error().message;
    EXPECT_EQ(message.rfind("TR: island 2 \"Ada2\" level 0 (", 0), 0u) << message;
    EXPECT_NE(message.find("): no category of the island can fill it; words still free (played "
                           "less than twice) by category and length: i2c0 "),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("i2c6 "), std::string::npos) << message;
    EXPECT_EQ(message.find("i1c"), std::string::npos) << "names another island's category";
}

}  // namespace
}  // namespace lettrail
