/*
 * Feeds small hand-made catalogs, and one generated from word lists, to the report on level
 * content. Measuring turns a catalog into figures per level and per island, which are printed as a
 * table or drawn as a picture; a separate pass lists broken rules with the places that break them,
 * which are then described as text. Most catalogs here repeat one 3 x 3 board, so the expected
 * counts can be worked out by hand. Extra facts, such as word tiers, island themes and spelling
 * results, switch on further rules.
 */
#include "common/ContentReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/ContentCheck.h"
#include "common/CurvePicture.h"
#include "common/LevelGenerator.h"
#include "common/WordList.h"
#include "levels/LevelFileCodec.h"
#include "support/SmallGrids.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using test::levelOf;
using test::sunGrid;

languages::Language english() {
    return *languages::find("EN");
}

// Gives the board its own id and category, so a test decides which levels count as repeats of a
// category while the words stay the same.
LevelData levelIn(const TheGrid& grid, std::int32_t id, const std::string& category) {
    LevelData level = levelOf(grid, id);
    level.kategori = category;
    return level;
}

// The names of the rules `breaches` holds.
std::vector<std::string> rulesOf(const std::vector<RuleBreach>& breaches) {
    std::vector<std::string> rules;
    for (const RuleBreach& breach : breaches)
        rules.push_back(breach.rule);
    return rules;
}

// The pointer leads into `breaches` and is valid only as long as that vector lives; null means the
// rule was kept. Calls that pass a temporary may therefore compare the result with null but not
// keep it.
const RuleBreach* find(const std::vector<RuleBreach>& breaches, const std::string& rule) {
    for (const RuleBreach& breach : breaches) {
        if (breach.rule == rule) return &breach;
    }
    return nullptr;
}

// S U N / A T P / R C O three times on one island, then once with a clue that names TOP.
LevelCatalog repeatingCatalog() {
    // sunGrid already gives ARC a clue, so clues for SUN and TOP make this the one level that is
    // clued throughout. SUN's clue contains the word "top", the answer of another word on the same
    // board.
    TheGrid named = sunGrid();
    named.lettrails[0].soru = "On top of the sky";
    named.lettrails[2].soru = "Spinning toy";
    return {{1,
             {levelIn(sunGrid(), 1001, "Sky"), levelIn(sunGrid(), 1002, "Sky"),
              levelIn(sunGrid(), 1003, "Shapes"), levelIn(named, 1004, "Sky")}}};
}

TEST(ContentReport, MeasuresEachIsland) {
    const ContentFigures figures = ContentReport::measure(repeatingCatalog(), english());
    ASSERT_EQ(figures.levels.size(), 4u);
    const LevelFigures& first = figures.levels[0];
    EXPECT_EQ(first.words, 3);
    EXPECT_EQ(first.letters, 9);
    // SUN is a row; ARC turns a corner, and so does TOP once ARC has burst and T fell under O.
    EXPECT_EQ(first.bent, 2);
    // At the start SUN and ARC can be traced, TOP only once ARC is gone.
    EXPECT_EQ(first.traceable, 2);
    // `met` counts words already played in earlier levels: none at first, then all 3 in each later
    // level, which gives the island 9. A category gap of -1 means the category has not been played
    // before.
    EXPECT_EQ(first.met, 0);
    EXPECT_EQ(first.clued, 1);
    EXPECT_EQ(first.categoryGap, -1);
    EXPECT_EQ(figures.levels[1].met, 3);
    EXPECT_EQ(figures.levels[1].categoryGap, 1);
    // Level 3 plays "Sky", last seen at level 1, so the gap is 2; the "Shapes" level between them
    // does not reset it.
    EXPECT_EQ(figures.levels[3].categoryGap, 2);

    ASSERT_EQ(figures.islands.size(), 1u);
    const IslandFigures& island = figures.islands[0];
    EXPECT_EQ(island.levels, 4);
    EXPECT_EQ(island.grids, "3x3");
    EXPECT_EQ(island.met, 9);
    // Levels 0 to 2 clue ARC alone and count as mixed; level 3 has all three clues and does not.
    EXPECT_EQ(island.mixedClueLevels, 3);
    EXPECT_EQ(island.closestCategory, 1);
    EXPECT_EQ(figures.distinctWords, 3u);
    EXPECT_EQ(figures.wordSlots, 12u);
    // SUN, ARC and TOP are each played 4 times, so this also fixes which of equal words is
    // reported. The table's average is 12 slots / 3 words = 4.0.
    EXPECT_EQ(figures.mostPlayedWord, "SUN");

    const std::string table = ContentReport::table(figures);
    EXPECT_NE(table.find("EN: 4 levels, 12 word slots, 3 distinct words (4.0 levels a word; SUN "
                         "in 4)"),
              std::string::npos)
        << table;
}

TEST(ContentReport, NamesEveryBrokenRuleWithItsPlaces) {
    // Without tiers or list facts the rules that depend on them stay out of the result. The
    // comparison below fixes the order of the broken rules as well as their names.
    const auto breaches = ContentReport::breaches(repeatingCatalog(), english());
    EXPECT_EQ(rulesOf(breaches),
              (std::vector<std::string>{
                  "no word set played twice", "no category back within 5 levels",
                  "a word in at most 2 levels", "every word of a level clued, or none",
                  "no clue holds an answer of its level or its stem", "a gentle start"}));
    // The words are listed alphabetically, not in board order, and levels are numbered from 0
    // within the island.
    EXPECT_EQ(find(breaches, "no word set played twice")->places.front(),
              "island 1 level 1 (id 1002) plays ARC, SUN, TOP again, as island 1 level 0 (id "
              "1001)");
    // Each return is measured from the latest earlier level of that category: level 3 is compared
    // with level 1, not level 0. "Shapes" is played once and gives no place.
    EXPECT_EQ(find(breaches, "no category back within 5 levels")->places,
              (std::vector<std::string>{
                  "island 1 level 1 (id 1002) plays \"Sky\" 1 levels after island 1 level 0 "
                  "(id 1001)",
                  "island 1 level 3 (id 1004) plays \"Sky\" 2 levels after island 1 level 1 "
                  "(id 1002)"}));
    EXPECT_EQ(find(breaches, "a word in at most 2 levels")->places.front(),
              "SUN is played in 4 levels (ids 1001, 1002, 1003, 1004)");
    EXPECT_EQ(find(breaches, "every word of a level clued, or none")->places.front(),
              "island 1 level 0 (id 1001): 1 of 3 words have a clue; SUN, TOP none");
    // A clue is held against the other answers of its level too, not just its own: here SUN's clue
    // gives away TOP.
    EXPECT_EQ(find(breaches, "no clue holds an answer of its level or its stem")->places,
              std::vector<std::string>{"island 1 level 3 (id 1004): the clue of SUN \"On top of "
                                       "the sky\" holds TOP (the answer TOP)"});
    EXPECT_EQ(find(breaches, "a gentle start")->places.front(),
              "island 1 level 0 (id 1001): 2 of 3 words are bent");

    // The last argument limits the places shown. Levels 1, 2 and 3 repeat the word set of level 0,
    // so of 3 places one is printed and "2 more" stands for the others.
    const std::string text = ContentReport::describe("dataEN.json", breaches, 1);
    EXPECT_NE(text.find("dataEN.json: breaks \"no word set played twice\": 3 times\n  island 1 "
                        "level 1 (id 1002)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  ... and 2 more\n"), std::string::npos);
    EXPECT_EQ(ContentReport::describe("dataEN.json", {}, 1), "dataEN.json: keeps every rule\n");
}

TEST(ContentReport, HoldsTheTiersToTheirIslands) {
    LevelCatalog catalog;
    for (std::int32_t island = 1; island <= 15; ++island) {
        // A category of its own for each island, and ids such as 14001 for island 14, let the
        // messages below be traced back to their island.
        catalog[island] = {levelIn(sunGrid(), island * 1000 + 1, "C" + std::to_string(island))};
    }
    // The last number of each word is its tier, and 0 stands for none, which is why CUBE is
    // missing from the expected map. ARC is tier 2 in one list and 3 in the other.
    WordCategory sky{"sky", "Sky", {{"SUN", "", 2, 1}, {"ARC", "", 3, 2}, {"TOP", "", 4, 3}}};
    WordCategory shapes{"shapes", "Shapes", {{"ARC", "", 2, 3}, {"CUBE", "", 3, 0}}};
    const WordTiers tiers = ContentReport::tiersOf({sky, shapes});
    // A word in two lists keeps its lower tier; a word without one is left out.
    EXPECT_EQ(tiers, (WordTiers{{"SUN", 1}, {"ARC", 2}, {"TOP", 3}}));
    const auto breaches = ContentReport::breaches(catalog, english(), tiers);
    // The same three words on 15 islands break other rules as well, so the tier rule is picked out
    // by name.
    const RuleBreach* broken = find(breaches, "tiers by island");
    ASSERT_NE(broken, nullptr);
    // Islands 1-5: ARC and TOP; islands 6-14: TOP; island 15 is free.
    EXPECT_EQ(broken->places.size(), 5u * 2 + 9);
    EXPECT_EQ(broken->places.front(),
              "island 1 level 0 (id 1001): ARC is tier 2 on island 1 (tier 1 only up to 5)");
    EXPECT_EQ(broken->places.back(),
              "island 14 level 0 (id 14001): TOP is tier 3 before island 15");
}

// The rules the word lists add: a clue that stops mid-sentence, a level whose category is not
// its island's (islands.map), and spelling the dictionary mostly does not know.
TEST(ContentReport, HoldsTheLevelsToWhatTheListsSay) {
    // All three words get a clue, but only SUN's stops on an article; the other two must not be
    // reported.
    TheGrid hanging = sunGrid();
    hanging.lettrails[0].soru = "Shines on the";
    hanging.lettrails[1].soru = "Part of a circle";
    hanging.lettrails[2].soru = "Spins";
    const LevelCatalog catalog = {{1, {levelIn(hanging, 1001, "Sky")}},
                                  {2, {levelIn(sunGrid(), 2001, "Sky")}}};
    ListFacts facts;
    // Both islands play "Sky", which the themes grant to island 1 alone, so exactly one place is
    // expected.
    facts.themes = {{1, {"Sky"}}, {2, {"Shapes", "Toys"}}};
    facts.spellChecked = true;
    // 90 known and 6 accepted of 100 make 96 %, one short of the 97 the rule asks for. The number
    // of unknown words in the message comes from the list below, 2, and not from 100 - 96 = 4.
    facts.spelling.words = 100;
    facts.spelling.known = 90;
    facts.spelling.accepted = 6;
    facts.spelling.unknown = {"ARCX", "SUNN"};
    const auto breaches = ContentReport::breaches(catalog, english(), facts);
    ASSERT_NE(find(breaches, "no clue left unfinished"), nullptr);
    EXPECT_EQ(find(breaches, "no clue left unfinished")->places,
              std::vector<std::string>{"island 1 level 0 (id 1001): the clue of SUN \"Shines on "
                                       "the\" ends in \"the\", which leaves it unfinished"});
    ASSERT_NE(find(breaches, "each island plays its own categories"), nullptr);
    EXPECT_EQ(find(breaches, "each island plays its own categories")->places,
              std::vector<std::string>{"island 2 level 0 (id 2001) plays \"Sky\", which "
                                       "islands.map does not give island 2"});
    const RuleBreach* spelling =
        find(breaches, "the dictionary knows 97 % of the words, or accepted.txt lists them");
    ASSERT_NE(spelling, nullptr);
    // The summary comes first, followed by one line for each unknown word.
    EXPECT_EQ(spelling->places,
              (std::vector<std::string>{
                  "90 of 100 words known, 6 accepted: 96 %; 2 words neither known nor in "
                  "accepted.txt",
                  "ARCX is unknown to the dictionary and not accepted",
                  "SUNN is unknown to the dictionary and not accepted"}));

    // 97 known or accepted keep the rule; a check that could not run is no breach.
    facts.spelling.accepted = 7;
    EXPECT_EQ(find(ContentReport::breaches(catalog, english(), facts),
                   "the dictionary knows 97 % of the words, or accepted.txt lists them"),
              nullptr);
    // Counted as they stand, 0 known of 100 would be 0 % and break the rule; the message in the
    // first field is what keeps it from being applied.
    facts.spelling = SpellFindings{"hunspell is not installed", 100, 0, 0, {}};
    EXPECT_EQ(find(ContentReport::breaches(catalog, english(), facts),
                   "the dictionary knows 97 % of the words, or accepted.txt lists them"),
              nullptr);
}

// Lists thin where the first island is hardest to fill (fixtures/thin-content/README.md): the
// generator that took categories and words least-used first played word sets again and brought
// a category straight back; from the island's own rotation every rule is kept.
TEST(ContentReport, ThinListsStillKeepEveryRule) {
    const languages::Language turkish = *languages::find("TR");
    const auto content = ContentCheck::read(
        std::string(LETTRAIL_TEST_DIR) + "/tools/fixtures/thin-content", turkish);
    ASSERT_TRUE(content.ok()) << content.error().message;
    const auto catalog = LevelGenerator::generate(
        content.value(), turkish, GeneratorOptions{.islands = 1, .levels = 30, .curveIslands = 25});
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    // The tiers come from the same lists the levels were generated from, so the tier rule is
    // tested here along with the rules that need no extra facts.
    const auto breaches = ContentReport::breaches(
        catalog.value(), turkish, ContentReport::tiersOf(content.value().categories));
    // Comparing the described text instead of testing for an empty list makes a failure print
    // which rules broke.
    EXPECT_EQ(ContentReport::describe("thin", breaches, 0), "thin: keeps every rule\n");
}

TEST(ContentReport, DrawsTheCurvesAsAPicture) {
    test::TempDir dir;
    // The fresh folder has no "content" folder yet, so drawing has to create it.
    const std::string file = dir.path() + "/content/curves-EN.png";
    ASSERT_TRUE(
        CurvePicture::draw(ContentReport::measure(repeatingCatalog(), english()), file).ok());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG opens with an 8-byte signature, then a 4-byte length and the 4-byte name IHDR, so
    // width is at 16 and height at 20. Reading both needs bytes 0 to 23, and the assertion stops
    // the test before a shorter file is indexed.
    ASSERT_GT(bytes.size(), 24u);
    // Byte 0 of the signature is not a letter, so the comparison starts at byte 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // IHDR: width and height, big-endian, from byte 16.
    const auto at = [&](std::size_t i) {
        // Where char is signed, a byte of 0x80 or more would widen to a negative number and spoil
        // the bits above it; the cast to unsigned char prevents that.
        return (static_cast<unsigned char>(bytes[i]) << 24) |
               (static_cast<unsigned char>(bytes[i + 1]) << 16) |
               (static_cast<unsigned char>(bytes[i + 2]) << 8) |
               static_cast<unsigned char>(bytes[i + 3]);
    };
    EXPECT_EQ(at(16), static_cast<unsigned>(CurvePicture::kWidth));
    EXPECT_EQ(at(20), static_cast<unsigned>(CurvePicture::kHeight));
    // The parent of this path is the PNG just written, a regular file, so no folder can be made
    // there and drawing has to report failure.
    EXPECT_FALSE(CurvePicture::draw({}, dir.path() + "/content/curves-EN.png/inside.png").ok());
}

}  // namespace
}  // namespace lettrail
