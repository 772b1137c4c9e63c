/*
 * Tests the level file codec in both directions. Reading goes from joinPieces through
 * decodeCatalog to parseGrid, which reads the second JSON document that a level carries as a
 * string in levelarea; writing goes from gridJson through catalogJson to encodeFile. Failures come
 * back as values with a message, and the refusal tests compare that text, so rewording a message
 * breaks them. gridOfRows and levelOf build levels whose counts agree with their grid, and the
 * validation tests then spoil them.
 */
#include "core/LevelFileCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base64.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

using namespace std::string_view_literals;

// A grid whose words are its rows, bottom row first, as the provisional level files build them.
TheGrid gridOfRows(const std::vector<std::string>& rows) {
    TheGrid grid;
    for (const std::string& row : rows) {
        std::vector<std::string>& cells = grid.theGrid.emplace_back();
        // Counts letters, not bytes: "KEDİ" is four letters but five bytes in UTF-8, and a loop
        // over bytes would cut İ into two broken cells.
        for (std::size_t c = 0; c < utf8::letterCount(row); ++c) {
            cells.push_back(utf8::letterAt(row, c));
        }
    }
    // The test runs before the decrement, so the body sees the last row down to 0 and the unsigned
    // index does not wrap inside it. Four rows give word 0 from row 3 and word 2 from row 1, which
    // matters wherever a test picks a word by index.
    for (std::size_t r = rows.size(); r-- > 0;) {
        Lettrails word{rows[r], rows[r], {}, ""};
        for (std::size_t c = 0; c < utf8::letterCount(rows[r]); ++c) {
            // Box names come from the codec itself, so an unspoiled grid uses the same naming that
            // validateLevel checks against.
            word.mapList.push_back(LevelFileCodec::boxName(r, c));
        }
        grid.lettrails.push_back(word);
    }
    return grid;
}

// Derives the counts from the grid, then stores the grid as JSON text in levelarea. Edit the grid
// before calling this: later changes to it do not reach the level.
LevelData levelOf(const TheGrid& grid, std::int32_t id = 1001) {
    LevelData level;
    level.id = id;
    level.kategori = "MEYVE";
    level.row = static_cast<std::int32_t>(grid.theGrid.size());
    // The first row stands for the width, so a ragged grid of 4, 4 and 3 cells gets column 4. An
    // empty grid has no row 0 to ask, hence the separate branch.
    level.column = grid.theGrid.empty() ? 0 : static_cast<std::int32_t>(grid.theGrid[0].size());
    level.kelimeCount = static_cast<std::int32_t>(grid.lettrails.size());
    level.levelarea = LevelFileCodec::gridJson(grid);
    level.language = "TR";
    return level;
}

// substr shortens the count when the text is shorter than the prefix, so a short text compares
// unequal instead of reading past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// --- the three pieces ----------------------------------------------------------------------------

TEST(LevelFilePieces, SplitsAtEverySeparatorKeepingEmptyPieces) {
    // A text with n separators gives n + 1 pieces, and the scan takes the leftmost match: in
    // "@@@@" the first three signs are the separator and the fourth is left over as a piece. Two
    // signs in a row are ordinary text.
    const struct {
        std::string_view text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {""}},
        {"abc", {"abc"}},
        {"a@@@b@@@c", {"a", "b", "c"}},
        {"a@@@b@@@c@@@d", {"a", "b", "c", "d"}},
        {"@@@@@@", {"", "", ""}},
        {"a@@@@@@b", {"a", "", "b"}},
        {"@@@@", {"", "@"}},
        {"a@@b", {"a@@b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelFileCodec::splitPieces(c.text), c.pieces) << c.text;
    }
}

TEST(LevelFilePieces, JoinsTheFirstThreePiecesAndRefusesFewer) {
    // Pieces after the third are dropped, whatever they hold. Separators with nothing between them
    // still make three pieces and are accepted, so a refusal needs nullopt to be told apart from a
    // join that yields nothing.
    const struct {
        std::string_view text;
        std::optional<std::string_view> joined;  // nullopt: refused
        std::string_view message;
    } cases[] = {
        {"Zm9v@@@YmFy@@@Zm9v", "Zm9vYmFyZm9v", ""},
        {"Zm9v@@@YmFy@@@Zm9v@@@ignored@@@too", "Zm9vYmFyZm9v", ""},
        {"Zm9v@@@YmFy@@@Zm9v@@@", "Zm9vYmFyZm9v", ""},
        {"@@@Zm9v@@@", "Zm9v", ""},
        {"@@@@@@", "", ""},
        {"Zm9v@@@YmFy", std::nullopt, "the level text has 2 pieces; three are needed"},
        {"Zm9vYmFy", std::nullopt, "the level text has 1 pieces; three are needed"},
        {"", std::nullopt, "the level text has 1 pieces; three are needed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto joined = LevelFileCodec::joinPieces(c.text);
        // Stops the test on a mismatch, because the branch below reads value() or error()
        // according to the table and not according to the result.
        ASSERT_EQ(joined.ok(), c.joined.has_value());
        if (c.joined) {
            EXPECT_EQ(joined.value(), *c.joined);
        } else {
            EXPECT_EQ(joined.error().message, c.message);
        }
    }
}

// --- Base64 and UTF-8 ----------------------------------------------------------------------------

TEST(LevelFileText, DecodesMultiByteTextOfEveryLanguage) {
    // Base64 works on groups of three bytes while Ş and İ take two each, so İ in the first text is
    // split between two groups. UTF-8 can therefore be judged on the decoded bytes as a whole, not
    // group by group.
    const std::string_view texts[] = {
        "ŞİĞÜÖÇı şiğüöç",
        "ÄÖÜẞ äöüß",
        "ÑÁÉÍÓÚÜ ñáéíóúü ¿¡",
        "ПРИВЕТ мир Ёё",
        R"({"1":[{"kategori":"MEYVE"}]})",
    };
    for (std::string_view text : texts) {
        const auto decoded = LevelFileCodec::decodeText(base64::encode(text));
        ASSERT_TRUE(decoded.ok()) << text << ": " << decoded.error().message;
        EXPECT_EQ(decoded.value(), text);
    }
}

TEST(LevelFileText, RefusesMalformedUtf8NamingTheOffset) {
    // The offset counts decoded bytes, not letters, and points at the start of the bad sequence
    // rather than where it breaks off. "Şİ" takes four bytes, so the surrogate after it is at 4;
    // in "x\xE2\x82" the unfinished sequence starts at 1, although the text ends at 3.
    const struct {
        const char* name;
        std::string_view bytes;
        std::size_t offset;
    } cases[] = {
        {"overlong two byte", "{\"\xC0\xAF\"}", 2}, {"overlong three byte", "ab\xE0\x80\xAF", 2},
        {"surrogate", "Şİ\xED\xA0\x80", 4},         {"truncated at the end", "x\xE2\x82", 1},
        {"truncated by a letter", "\xE2\x82x", 0},  {"past U+10FFFF", "ok\xF4\x90\x80\x80", 2},
        {"stray continuation", "Ğ\x9F", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Encoding the bad bytes first gets them past the Base64 step, so the UTF-8 check is what
        // refuses them.
        const auto decoded = LevelFileCodec::decodeText(base64::encode(c.bytes));
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().message,
                  "the decoded level text is not UTF-8: malformed sequence at byte offset " +
                      std::to_string(c.offset));
    }
}

TEST(LevelFileText, PassesBase64FaultsOn) {
    // The four characters "e30=" are complete Base64 for {}, so the fault is the fifth character,
    // at offset 4. The Base64 message arrives unchanged, without the prefix that UTF-8 faults get.
    const auto decoded = LevelFileCodec::decodeCatalog("e30=!");
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().message, "invalid Base64 character at offset 4 (byte 0x21)");
}

// --- reading the catalog -------------------------------------------------------------------------

TEST(LevelFileCatalog, ReadsLevelsKeepingDefaultsAndIgnoringUnknownMembers) {
    // Islands may come in any order, and an island with an empty list is kept here; refusing it is
    // left to validateCatalog. The levelarea member stays text at this stage, so nothing inside it
    // is checked yet.
    const auto catalog = LevelFileCodec::parseCatalog(R"({
        "2": [{"id": -2147483648, "kategori": "HAYVANLAR", "extra": {"a": [1, 2]}}],
        "1": [{"id": 1001, "kategori": "ŞEHİR", "row": 3, "column": 4, "kelimeCount": 2,
               "levelarea": "{\"theGrid\":[]}", "language": "TR", "version": 7},
              {"row": 2147483647}],
        "10": []
    })");
    ASSERT_TRUE(catalog.ok()) << catalog.error().message;
    const LevelCatalog& c = catalog.value();
    ASSERT_EQ(c.size(), 3u);
    ASSERT_EQ(c.at(1).size(), 2u);
    EXPECT_EQ(c.at(1)[0], (LevelData{1001, "ŞEHİR", 3, 4, 2, R"({"theGrid":[]})", "TR"}));
    EXPECT_EQ(c.at(1)[1], (LevelData{0, "", 2147483647, 0, 0, "", ""}));
    // The literal 2147483648 is too large for a 32-bit int, so the negated constant has a wider
    // type; the braces accept it because its value fits. It is the smallest id the reader takes,
    // as 2147483647 above is the largest row.
    EXPECT_EQ(c.at(2), (std::vector<LevelData>{{-2147483648, "HAYVANLAR", 0, 0, 0, "", ""}}));
    EXPECT_TRUE(c.at(10).empty());

    // An empty object parses without error. That a catalog needs islands is a rule of
    // validateCatalog, not of the parser.
    const auto empty = LevelFileCodec::parseCatalog(" {} ");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().empty());
}

TEST(LevelFileCatalog, RefusesTheWrongShapeNamingThePath) {
    // Paths start at $, then give the island number, the level's index from zero and the member.
    // An island name must be plain decimal from 1 to 2147483647, without sign, blank or leading
    // zero, so one island cannot appear under two spellings. Numbers fail in two ways: 1.5 is not
    // an integer, while 3e10 is a whole number that is too large and is reported with its digits.
    const struct {
        std::string_view json;
        std::string_view message;
    } cases[] = {
        {"[]", "$: expected an object"},
        {"\"1\"", "$: expected an object"},
        {R"({"0": []})", "$: member name \"0\" is not an island number"},
        {R"({"01": []})", "$: member name \"01\" is not an island number"},
        {R"({"+1": []})", "$: member name \"+1\" is not an island number"},
        {R"({"-1": []})", "$: member name \"-1\" is not an island number"},
        {R"({"1 ": []})", "$: member name \"1 \" is not an island number"},
        {R"({"": []})", "$: member name \"\" is not an island number"},
        {R"({"2147483648": []})", "$: member name \"2147483648\" is not an island number"},
        {R"({"1": {}})", "$.1: expected an array"},
        {R"({"1": [], "2": null})", "$.2: expected an array"},
        {R"({"1": [{}, 5]})", "$.1[1]: expected an object"},
        {R"({"3": [{}, {}, {"kategori": 5}]})", "$.3[2].kategori: expected a string"},
        {R"({"1": [{"language": []}]})", "$.1[0].language: expected a string"},
        {R"({"1": [{"levelarea": {"theGrid": []}}]})", "$.1[0].levelarea: expected a string"},
        {R"({"1": [{"id": "7"}]})", "$.1[0].id: expected an integer"},
        {R"({"1": [{"row": 1.5}]})", "$.1[0].row: expected an integer"},
        {R"({"1": [{"row": 3e10}]})", "$.1[0].row: 30000000000 does not fit a 32-bit integer"},
        {R"({"1": [{"column": true}]})", "$.1[0].column: expected an integer"},
        {R"({"1": [{"column": 2147483648}]})",
         "$.1[0].column: 2147483648 does not fit a 32-bit integer"},
        {R"({"1": [{"kelimeCount": -2147483649}]})",
         "$.1[0].kelimeCount: -2147483649 does not fit a 32-bit integer"},
        {R"({"1": [{"id": 18446744073709551615}]})",
         "$.1[0].id: 18446744073709551615 does not fit a 32-bit integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto catalog = LevelFileCodec::parseCatalog(c.json);
        ASSERT_FALSE(catalog.ok());
        // Compares the start of the message, so the codec may add detail after the text in the
        // table.
        EXPECT_TRUE(startsWith(catalog.error().message, c.message)) << catalog.error().message;
    }
}

TEST(LevelFileCatalog, RefusesTextThatIsNotJson) {
    // Covers no value, a value cut short, brackets closed in the wrong order, and a second value
    // after a complete first one. What follows the prefix is not compared, so the wording of the
    // JSON parser is free to change.
    for (std::string_view text : {""sv, "{"sv, R"({"1": [}")"sv, "{} {}"sv}) {
        const auto catalog = LevelFileCodec::parseCatalog(text);
        ASSERT_FALSE(catalog.ok()) << text;
        EXPECT_TRUE(startsWith(catalog.error().message, "the level text is not JSON: "))
            << catalog.error().message;
    }
}

// --- reading a levelarea -------------------------------------------------------------------------

TEST(LevelFileGrid, ReadsGridAndWordsWithAMissingClueEmpty) {
    // Unknown members are skipped whatever their type: "size" beside the grid and "hint" inside a
    // word are numbers and do no harm.
    const auto grid = LevelFileCodec::parseGrid(R"({
        "theGrid": [["K", "İ"], ["Ş", "Ü"]], "size": 2,
        "lettrails": [{"realWord": "Kİ", "word": "Kİ", "mapList": ["00", "01"], "soru": "?"},
                      {"realWord": "ŞÜ", "word": "ŞÜ", "mapList": ["10", "11"], "hint": 1}]})");
    ASSERT_TRUE(grid.ok()) << grid.error().message;
    const TheGrid expected{{{"K", "İ"}, {"Ş", "Ü"}},
                           {{"Kİ", "Kİ", {"00", "01"}, "?"}, {"ŞÜ", "ŞÜ", {"10", "11"}, ""}}};
    EXPECT_EQ(grid.value(), expected);
}

TEST(LevelFileGrid, TheFastReaderReadsWhatTheDomReads) {
    // A byte order mark is left to the DOM reader, which skips it: the same text both ways.
    const std::string bom = "\xEF\xBB\xBF";
    // These texts cover the places where two readers could drift apart: members in another order,
    // repeated or missing, escapes including a surrogate pair, and nested unknown values that must
    // be skipped whole.
    const std::string_view texts[] = {
        R"({"theGrid": [["A","B"]], "lettrails": [{"realWord": "AB", "mapList": ["00","01"]}]})",
        R"( { "lettrails" : [ ] , "theGrid" : [ [ ] , [ "\u00c7" , "\"" ] ] } )",
        R"({"theGrid": [["X"]], "theGrid": [["Y"], ["Z"]], "lettrails": [{"soru": "a", "soru": "b"}]})",
        R"({"extra": {"a": [1, 2.5, -3, true, false, null, {"b": "\ud83d\ude00"}]}, "theGrid": []})",
        R"({"lettrails": [{"word": "Ş\n\t\/", "mapList": [], "hint": [[[]]]}, {}]})",
        R"({})",
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(text);
        const auto fast = LevelFileCodec::parseGrid(text);
        const auto dom = LevelFileCodec::parseGrid(bom + std::string(text));
        ASSERT_TRUE(fast.ok()) << fast.error().message;
        ASSERT_TRUE(dom.ok()) << dom.error().message;
        EXPECT_EQ(fast.value(), dom.value());
    }
    // Agreement between the readers does not say which repeated member wins, so this pins it: the
    // last one does, and it replaces the earlier value. The grid is Y, Z and not X, Y, Z. The
    // index 2 depends on the order of the texts above.
    const auto twice = LevelFileCodec::parseGrid(texts[2]);
    EXPECT_EQ(twice.value().theGrid, (std::vector<std::vector<std::string>>{{"Y"}, {"Z"}}));
    EXPECT_EQ(twice.value().lettrails.at(0).soru, "b");
}

TEST(LevelFileGrid, RefusesTheWrongShapeNamingThePath) {
    // The prefix "levelarea: " marks a path inside the nested document, where $ is the grid object
    // and not the catalog. In the three-row case the 7 is the second cell of the third row, so the
    // path ends in [2][1].
    const struct {
        std::string_view json;
        std::string_view message;
    } cases[] = {
        {"[]", "levelarea: $: expected an object"},
        {"{", "levelarea: not JSON: "},
        {R"({"theGrid": "ABC"})", "levelarea: $.theGrid: expected an array"},
        {R"({"theGrid": [["A"], "B"]})", "levelarea: $.theGrid[1]: expected an array"},
        {R"({"theGrid": [["A", "B"], ["C", "D"], ["E", 7]]})",
         "levelarea: $.theGrid[2][1]: expected a string"},
        {R"({"lettrails": {}})", "levelarea: $.lettrails: expected an array"},
        {R"({"lettrails": [{}, []]})", "levelarea: $.lettrails[1]: expected an object"},
        {R"({"lettrails": [{"realWord": 1}]})",
         "levelarea: $.lettrails[0].realWord: expected a string"},
        {R"({"lettrails": [{"word": false}]})",
         "levelarea: $.lettrails[0].word: expected a string"},
        {R"({"lettrails": [{"soru": 0}]})", "levelarea: $.lettrails[0].soru: expected a string"},
        {R"({"lettrails": [{"mapList": "00"}]})",
         "levelarea: $.lettrails[0].mapList: expected an array"},
        {R"({"lettrails": [{}, {"mapList": ["00", 1]}]})",
         "levelarea: $.lettrails[1].mapList[1]: expected a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto grid = LevelFileCodec::parseGrid(c.json);
        ASSERT_FALSE(grid.ok());
        EXPECT_TRUE(startsWith(grid.error().message, c.message)) << grid.error().message;
    }
}

// --- checking ------------------------------------------------------------------------------------

TEST(LevelFileValidate, ChecksEveryInvariantOfALevel) {
    const TheGrid square = gridOfRows({"ELMA", "KEDİ", "ARMU", "IŞIK"});
    // Works on a fresh copy, so one case's entry does not leak into the next. Words run from the
    // bottom row up, so word 2 is "KEDİ" in row 1, and the entry replaced belongs to its second
    // letter.
    auto withEntry = [&](std::string entry) {
        TheGrid grid = square;
        grid.lettrails[2].mapList[1] = std::move(entry);
        return levelOf(grid);
    };
    // Overwrites the count after levelOf has set it, so the count and the words in levelarea can
    // be made to disagree.
    auto withCount = [](const TheGrid& grid, std::int32_t count) {
        LevelData level = levelOf(grid);
        level.kelimeCount = count;
        return level;
    };
    TheGrid wide = gridOfRows({"ABCDEFGHIJK", "LMNOPQRSTUV"});
    // With eleven columns the last column index is 10, so "110" is row 1, column 10 and "010" is
    // row 0, column 10. Three entries for a word of eleven letters still pass: the check asks
    // whether the boxes exist, not whether they spell the word.
    wide.lettrails[0].mapList = {"110", "19", "010"};
    TheGrid narrow = gridOfRows({"ABCDEFGHIJ", "KLMNOPQRST"});
    // The same "110" one column narrower: the columns end at 9, so the name that was valid above
    // now names no box, while "19" before it still does.
    narrow.lettrails[0].mapList = {"19", "110"};
    TheGrid ragged = gridOfRows({"ABCD", "EFGH", "IJK"});
    TheGrid noWords = gridOfRows({"ABC"});
    noWords.lettrails.clear();
    LevelData notJson = levelOf(square);
    notJson.levelarea = "{\"theGrid\": [";

    // The grid's shape is reported before its words: the case without rows keeps the square's
    // words, whose boxes no longer exist, yet the message is about the rows. In a 4x4 grid both
    // indexes run from 0 to 3, so "40" fails on its row and "14" on its column.
    const struct {
        const char* name;
        LevelData level;
        std::string_view message;  // "" when the level is valid
    } cases[] = {
        {"valid 1x3 grid", levelOf(gridOfRows({"ÇAY"})), ""},
        {"valid 4x4 grid", levelOf(square), ""},
        {"box 110 of a 2x11 grid", levelOf(wide), ""},
        {"empty grid", levelOf(TheGrid{{}, square.lettrails}), "the grid has no rows"},
        {"rows without cells", levelOf(TheGrid{{{}, {}}, square.lettrails}), "row 0 has no cells"},
        {"ragged rows", levelOf(ragged), "row 2 has 3 cells, row 0 has 4"},
        {"no words", withCount(noWords, 0), "the level has no words"},
        {"row past the grid", withEntry("47"),
         "mapList entry \"47\" of word 2 names no box of the 4x4 grid"},
        {"first row past the grid", withEntry("40"),
         "mapList entry \"40\" of word 2 names no box of the 4x4 grid"},
        {"column past the grid", withEntry("14"),
         "mapList entry \"14\" of word 2 names no box of the 4x4 grid"},
        {"leading zero", withEntry("011"),
         "mapList entry \"011\" of word 2 names no box of the 4x4 grid"},
        {"one digit", withEntry("1"), "mapList entry \"1\" of word 2 names no box of the 4x4 grid"},
        {"separator", withEntry("1_1"),
         "mapList entry \"1_1\" of word 2 names no box of the 4x4 grid"},
        {"sign", withEntry("-11"), "mapList entry \"-11\" of word 2 names no box of the 4x4 grid"},
        {"empty entry", withEntry(""), "mapList entry \"\" of word 2 names no box of the 4x4 grid"},
        {"box 110 of a 2x10 grid", levelOf(narrow),
         "mapList entry \"110\" of word 0 names no box of the 2x10 grid"},
        {"kelimeCount too high", withCount(gridOfRows({"ABC", "DEF"}), 3),
         "kelimeCount 3 but 2 words"},
        {"kelimeCount too low", withCount(square, 3), "kelimeCount 3 but 4 words"},
        {"kelimeCount negative", withCount(square, -4), "kelimeCount -4 but 4 words"},
        {"levelarea not JSON", notJson, "levelarea: not JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Status valid = LevelFileCodec::validateLevel(c.level);
        if (c.message.empty()) {
            EXPECT_TRUE(valid.ok()) << valid.error().message;
        } else {
            ASSERT_FALSE(valid.ok());
            EXPECT_TRUE(startsWith(valid.error().message, c.message)) << valid.error().message;
        }
    }
}

TEST(LevelFileValidate, ChecksIslandNumbersAndNamesTheFirstFaultyLevel) {
    const LevelData good = levelOf(gridOfRows({"ABC", "DEF"}));
    LevelData bad = good;
    bad.id = 3002;
    bad.kelimeCount = 3;

    // The valid catalog repeats one level, so equal ids are allowed. The level number in the
    // message is an index from zero: in good, good, bad, bad the faulty ones are 2 and 3, and the
    // first is named. These messages hold no parser text, so they are compared in full.
    const struct {
        const char* name;
        LevelCatalog catalog;
        std::string_view message;  // "" when the catalog is valid
    } cases[] = {
        {"valid", {{1, {good, good}}, {2, {good}}, {3, {good}}}, ""},
        {"empty", {}, "the catalog has no islands"},
        {"starts at 2",
         {{2, {good}}, {3, {good}}},
         "the first island is 2; islands are numbered "
         "from 1"},
        {"starts at 0",
         {{0, {good}}, {1, {good}}},
         "the first island is 0; islands are numbered "
         "from 1"},
        {"gap",
         {{1, {good}}, {2, {good}}, {4, {good}}},
         "island 3 is missing: island 2 is "
         "followed by island 4"},
        {"island without levels", {{1, {good}}, {2, {}}}, "island 2 has no levels"},
        {"faulty level",
         {{1, {good}}, {2, {good}}, {3, {good, good, bad, bad}}},
         "island 3, level 2 (id 3002): kelimeCount 3 but 2 words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Status valid = LevelFileCodec::validateCatalog(c.catalog);
        if (c.message.empty()) {
            EXPECT_TRUE(valid.ok()) << valid.error().message;
        } else {
            ASSERT_FALSE(valid.ok());
            EXPECT_EQ(valid.error().message, c.message);
        }
    }
}

// --- writing -------------------------------------------------------------------------------------

TEST(LevelFileWrite, WritesIslandsAscendingAndMembersInFieldOrder) {
    const TheGrid grid{{{"Ç", "A", "Y"}}, {{"ÇAY", "ÇAY", {"00", "01", "02"}, ""}}};
    EXPECT_EQ(LevelFileCodec::gridJson(grid),
              R"({"theGrid":[["Ç","A","Y"]],"lettrails":[{"realWord":"ÇAY","word":"ÇAY",)"
              R"("mapList":["00","01","02"],"soru":""}]})");

    // Island 10 is listed first to show that the order written is numeric; sorted as text, "10"
    // would come before "2". levelarea is written as a JSON string with its quotes escaped, and
    // the counts are not checked on writing.
    const LevelCatalog catalog{{10, {{10001, "B", 1, 2, 3, "{}", "EN"}}},
                               {2, {{2001, "A\"", 1, 3, 1, "{\"x\":1}", "TR"}}}};
    EXPECT_EQ(LevelFileCodec::catalogJson(catalog),
              R"({"2":[{"id":2001,"kategori":"A\"","row":1,"column":3,"kelimeCount":1,)"
              R"("levelarea":"{\"x\":1}","language":"TR"}],)"
              R"("10":[{"id":10001,"kategori":"B","row":1,"column":2,"kelimeCount":3,)"
              R"("levelarea":"{}","language":"EN"}]})");
}

TEST(LevelFileWrite, CutsTheFileIntoThreeNonEmptyPiecesOfAboutEqualSize) {
    // Growing the text by one byte at a time runs through the Base64 paddings and the remainders
    // of a cut into three. One byte encodes to four characters, giving pieces of 2, 1 and 1 in
    // some order; four bytes encode to eight, giving 3, 3 and 2.
    std::string json;
    for (int length = 1; length <= 40; ++length) {
        json += static_cast<char>('a' + length % 26);
        const std::string file = LevelFileCodec::encodeFile(json);
        const std::vector<std::string> pieces = LevelFileCodec::splitPieces(file);
        ASSERT_EQ(pieces.size(), 3u) << file;
        std::size_t shortest = pieces[0].size();
        std::size_t longest = pieces[0].size();
        for (const std::string& piece : pieces) {
            shortest = std::min(shortest, piece.size());
            longest = std::max(longest, piece.size());
        }
        EXPECT_GE(shortest, 1u) << file;
        EXPECT_LE(longest - shortest, 1u) << file;
        // The cuts ignore Base64's groups of four, so a piece need not decode alone; the pieces
        // have to be put together before decoding.
        EXPECT_EQ(LevelFileCodec::decodeText(pieces[0] + pieces[1] + pieces[2]).value(), json);
    }
    EXPECT_EQ(LevelFileCodec::encodeFile(""), "@@@@@@");
}

TEST(LevelFileWrite, AFileItWritesDecodesToTheSameCatalog) {
    LevelData turkish = levelOf(gridOfRows({"ÜZÜM", "ELMA"}), 1001);
    turkish.kategori = "MEYVELER ŞİŞ";
    LevelData german = levelOf(gridOfRows({"FUẞ", "BÄR"}), 1002);
    german.language = "DE";
    TheGrid clued = gridOfRows({"AÑO"});
    // The quotes and the line end are escaped twice on the way out, once in the grid JSON and
    // again when that text becomes a string in the catalog, so both readers have to undo their own
    // layer.
    clued.lettrails[0].soru = "¿Cuántos días? \"365\"\n";
    LevelData spanish = levelOf(clued, 2001);
    spanish.language = "ES";
    const LevelCatalog catalog{{1, {turkish, german}}, {2, {spanish}}};

    const std::string file = LevelFileCodec::encodeFile(LevelFileCodec::catalogJson(catalog));
    // A line end after the last piece, as a text file may have, must not spoil the load.
    const auto joined = LevelFileCodec::joinPieces(file + "\n");
    ASSERT_TRUE(joined.ok()) << joined.error().message;
    const auto decoded = LevelFileCodec::decodeCatalog(joined.value());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded.value(), catalog);
    EXPECT_TRUE(LevelFileCodec::validateCatalog(decoded.value()).ok());
    // The catalog comparison above sees levelarea as plain text; this parses it and shows that the
    // clue survived both layers.
    EXPECT_EQ(LevelFileCodec::parseGrid(decoded.value().at(2)[0].levelarea).value(), clued);
}

}  // namespace
}  // namespace lettrail
