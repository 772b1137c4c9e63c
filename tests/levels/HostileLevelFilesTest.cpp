// Level files that would hang the board, trap the player or crash the reader: each is either read
// (nulls and whole numbers with a fraction take their plain meaning) or refused whole with a
// message naming the level and the fault, at load as at download.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include "game/GlobalManager.h"
#include "levels/LevelFileCodec.h"
#include "levels/LevelValidation.h"
#include "platform/AssetStore.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using test::GameFixture;
using test::levelFile;
using test::smallCatalog;

// A rows x columns grid of "A"s whose words are its rows, as a levelarea text.
std::string gridText(int rows, int columns) {
    // Row r becomes word r, made of that row's own boxes, so no box is shared by two words and the
    // word count equals `rows`. Callers therefore pass `rows` on as the level's word count, as in
    // gridText(12, 10) with 12 words.
    TheGrid grid;
    for (int r = 0; r < rows; ++r) {
        grid.theGrid.emplace_back(static_cast<std::size_t>(columns), "A");
        // The initializers follow the member order realWord, word, mapList, soru. The strings need
        // parentheses: with braces, the count and the letter would be taken for a list of
        // characters.
        Lettrails word{std::string(static_cast<std::size_t>(columns), 'A'),
                       std::string(static_cast<std::size_t>(columns), 'A'),
                       {},
                       ""};
        // One box name per column keeps mapList as long as the word. For row 1 of a 3 x 3 grid it
        // ends up as "10", "11", "12".
        for (int c = 0; c < columns; ++c) {
            word.mapList.push_back(
                LevelFileCodec::boxName(static_cast<std::size_t>(r), static_cast<std::size_t>(c)));
        }
        grid.lettrails.push_back(std::move(word));
    }
    return LevelFileCodec::gridJson(grid);
}

// A 3 x 3 grid of "A"s with `words` one-letter words, all on box "00".
std::string manyWords(int words) {
    TheGrid grid;
    grid.theGrid.assign(3, std::vector<std::string>(3, "A"));
    // Every word sits on box "00", so a large count breaks two rules at once: more words than
    // boxes, and a box named twice. The table expects the message about 100000 words and 9 boxes,
    // which pins the count check as the one that reports first.
    grid.lettrails.assign(static_cast<std::size_t>(words), Lettrails{"A", "A", {"00"}, ""});
    return LevelFileCodec::gridJson(grid);
}

// The JSON string literal of `text`, its bytes kept as they are (malformed UTF-8 included).
std::string quoted(const std::string& text) {
    // Only quotes and backslashes are escaped. A raw control character in `text` would land
    // unescaped in the literal and make it invalid JSON, so callers must not pass one unless that
    // is the fault they want.
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') literal += '\\';
        literal += c;
    }
    return literal + "\"";
}

// One level record; `members` is spliced in after the usual ones (a later member wins).
std::string levelJson(const std::string& levelarea, int words, const std::string& members = "") {
    // The levelarea is JSON text held in a JSON string, hence quoted(). The fixed row and column
    // of 3 are also written around the accepted 12 x 10 grid, so they need not match the
    // levelarea. `words` does have to match its word count, or kelimeCount becomes the fault that
    // is reported.
    return R"({"id": 1001, "kategori": "HAYVAN", "row": 3, "column": 3, "kelimeCount": )" +
           std::to_string(words) + R"(, "language": "TR", "levelarea": )" + quoted(levelarea) +
           (members.empty() ? "" : ", " + members) + "}";
}

// The level becomes entry 0 of island 1, which is why the expected messages speak of "island 1,
// level 0" or of the path "$.1[0]".
std::string catalogJson(const std::string& level) {
    return R"({"1": [)" + level + "]}";
}

// A depth of 2 gives "[[]]". The brackets balance, so depth is the one thing a reader can object
// to.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The valid base level for cases whose fault lies elsewhere. It holds three words, one per row, so
// it goes with a `words` argument of 3.
const std::string kThreeByThree = gridText(3, 3);

// A refusal is compared as a prefix, so parser wording or byte offsets that follow the fixed part
// can change without breaking a case.
struct Outcome {
    const char* what;
    std::string json;     // the whole catalog
    std::string refusal;  // "" when the file is read; else the start of the message
};

// Parsing and validation as every load and download runs them.
Status readAndValidate(const std::string& json, LevelCatalog* into = nullptr) {
    // The two stages fail differently: parsing stops at the text or at a member's type, while
    // validation judges the records that came out of it. Both end up as one Status, so the table
    // need not know which stage refused.
    Result<LevelCatalog> catalog = LevelFileCodec::parseCatalog(json);
    if (!catalog) return Status::failure(catalog.error().message);
    Status valid = LevelValidation::validateCatalog(catalog.value());
    // `into` is written only once the catalog has passed validation, so after a refusal the
    // caller's catalog is unchanged. The move has to come last because validation still reads the
    // records.
    if (valid && into) *into = std::move(catalog).value();
    return valid;
}

TEST(HostileLevelFiles, EachIsReadOrRefusedWholeNamingLevelAndFault) {
    // Messages with this prefix come from validation, which knows the level's id. Faults found
    // while parsing the outer text name a JSON path or the text as a whole instead. A broken
    // levelarea belongs to the first kind, since the outer parse keeps it as a plain string.
    const std::string lev = "island 1, level 0 (id 1001): ";
    // A 1 x 1 grid also breaks the neighbour rule when its size is checked alone, yet the expected
    // message is about the words. The case thus fixes which of the two faults is named.
    const std::string noWords = R"({"theGrid": [["A"]], "lettrails": []})";
    // Box names are the row followed by the column, so "37" means row 3, column 7, while a 2 x 2
    // grid ends at "11". The first entry, "00", is valid, which shows that each entry is looked at
    // and not just the first.
    const std::string missingBox =
        R"({"theGrid": [["A","B"],["C","D"]], "lettrails": [{"realWord": "AB", "word": "AB", )"
        R"("mapList": ["00", "37"]}]})";
    // The word lies wholly in row 0, where all its boxes exist, so the short row 1 is the fault
    // left to report.
    const std::string ragged =
        R"({"theGrid": [["A","B","C"],["D","E"],["F","G","H"]], "lettrails": [)"
        R"({"realWord": "ABC", "word": "ABC", "mapList": ["00", "01", "02"]}]})";
    // The word names box "00" of a grid without boxes. The missing rows must be reported, not the
    // unknown box.
    const std::string noGrid = R"({"theGrid": [], "lettrails": [{"mapList": ["00"]}]})";
    // With mapList left out the word reads with an empty list, and is refused for having no boxes.
    const std::string noBoxes = R"({"theGrid": [["A","B","C"]], "lettrails": [{"realWord": "A"}]})";
    // Each word is correct by itself; they cross on "01", the last box of word 0 and the first of
    // word 1.
    const std::string sharedBox =
        R"({"theGrid": [["A","B","C"]], "lettrails": [{"realWord": "AB", "word": "AB", )"
        R"("mapList": ["00", "01"]}, {"realWord": "BC", "word": "BC", "mapList": ["01", "02"]}]})";

    // Apart from the case meant to break it, the word count given to levelJson() matches the grid
    // wherever validation gets that far. In the 2^32 + 3 case the low 32 bits are 3, the true
    // number of words, so a reader that cut the number would accept the file unnoticed.
    const Outcome cases[] = {
        // size
        {"12 x 10, the largest grid", catalogJson(levelJson(gridText(12, 10), 12)), ""},
        {"13 rows", catalogJson(levelJson(gridText(13, 5), 13)),
         lev + "the 13x5 grid has more than 12 rows"},
        {"11 columns, where boxes two apart pass the limit",
         catalogJson(levelJson(gridText(3, 11), 3)),
         lev + "the 3x11 grid has more than 10 columns"},
        {"12 x 11, where the name \"110\" is given twice",
         catalogJson(levelJson(gridText(12, 11), 12)), lev + "the 12x11 grid has more than 10"},
        {"100 x 100", catalogJson(levelJson(gridText(100, 100), 100)),
         lev + "the 100x100 grid has more than 12 rows"},
        {"4 x 2, boxes too big to be neighbours", catalogJson(levelJson(gridText(4, 2), 4)),
         lev + "the 4x2 grid breaks the neighbour rule: boxes of "},
        // nulls and numbers
        {"null members of the level",
         catalogJson(levelJson(kThreeByThree, 3,
                               R"("kategori": null, "row": null, )"
                               R"("column": null, "language": null)")),
         ""},
        {"null clue and null word of a word",
         catalogJson(levelJson(
             R"({"theGrid": [["K","E","D"]], "lettrails": [{"realWord": "KED", "word": null, )"
             R"("mapList": ["00","01","02"], "soru": null}]})",
             1)),
         ""},
        {"null levelarea", catalogJson(levelJson("", 1, R"("levelarea": null)")),
         lev + "levelarea: not JSON: "},
        {"null grid", catalogJson(levelJson(R"({"theGrid": null, "lettrails": []})", 0)),
         lev + "the grid has no rows"},
        {"whole numbers with a fraction",
         catalogJson(
             levelJson(kThreeByThree, 3, R"("id": 1001.0, "kelimeCount": 3.0, "row": 3e0)")),
         ""},
        {"a fraction that is not whole",
         catalogJson(levelJson(kThreeByThree, 3, R"("id": 1001.5)")),
         "$.1[0].id: expected an integer"},
        // levels that cannot be finished
        {"no words", catalogJson(levelJson(noWords, 0)), lev + "the level has no words"},
        {"a word naming a missing box", catalogJson(levelJson(missingBox, 1)),
         lev + "mapList entry \"37\" of word 0 names no box of the 2x2 grid"},
        {"a word without boxes", catalogJson(levelJson(noBoxes, 1)), lev + "word 0 has no boxes"},
        {"an empty grid", catalogJson(levelJson(noGrid, 1)), lev + "the grid has no rows"},
        {"a ragged grid", catalogJson(levelJson(ragged, 1)),
         lev + "row 1 has 2 cells, row 0 has 3"},
        {"a negative word count", catalogJson(levelJson(kThreeByThree, -5)),
         lev + "kelimeCount -5 but 3 words"},
        {"a gap in island numbers",
         R"({"1": [)" + levelJson(kThreeByThree, 3) + R"(], "3": [)" + levelJson(kThreeByThree, 3) +
             "]}",
         "island 2 is missing: island 1 is followed by island 3"},
        // nesting
        {"an unknown member nested 50 deep",
         catalogJson(levelJson(kThreeByThree, 3, R"("extra": )" + nested(50))), ""},
        {"an unknown member nested 100 000 deep",
         catalogJson(levelJson(kThreeByThree, 3, R"("extra": )" + nested(100000))),
         "the level text is not JSON: nested deeper than 256 levels at byte "},
        {"a levelarea nested 100 000 deep",
         catalogJson(levelJson(R"({"theGrid": )" + nested(100000) + "}", 3)),
         lev + "levelarea: not JSON: nested deeper than 256 levels at byte "},
        {"the outer document nested 100 000 deep", nested(100000),
         "the level text is not JSON: nested deeper than 256 levels at byte "},
        {"the outer document nested 1 000 000 deep", nested(1000000),
         "the level text is not JSON: nested deeper than 256 levels at byte "},
        // size, past what a board could hold
        {"1000 x 1000", catalogJson(levelJson(gridText(1000, 1000), 1000)),
         lev + "the 1000x1000 grid has more than 12 rows"},
        {"100 000 words on a 3 x 3 grid", catalogJson(levelJson(manyWords(100000), 100000)),
         lev + "the level has 100000 words and 9 boxes"},
        {"a box named by two words", catalogJson(levelJson(sharedBox, 2)),
         lev + "box \"01\" is named by words 0 and 1"},
        {"a 50 MB level, its bulk in an unknown member",
         catalogJson(
             levelJson(kThreeByThree, 3, R"("extra": ")" + std::string(50u << 20, 'A') + "\"")),
         ""},
        // numbers past 32 bits: never cut to the low bits (4294967299 is 3 there)
        {"a word count of 2^32 + 3",
         catalogJson(levelJson(kThreeByThree, 3, R"("kelimeCount": 4294967299)")),
         "$.1[0].kelimeCount: "},
        {"an id of 2^31", catalogJson(levelJson(kThreeByThree, 3, R"("id": 2147483648)")),
         "$.1[0].id: "},
        {"an id of -2^31 - 1", catalogJson(levelJson(kThreeByThree, 3, R"("id": -2147483649)")),
         "$.1[0].id: "},
        {"a row of 2^63", catalogJson(levelJson(kThreeByThree, 3, R"("row": 9223372036854775808)")),
         "$.1[0].row: "},
        {"a column of 1e400", catalogJson(levelJson(kThreeByThree, 3, R"("column": 1e400)")),
         "the level text is not JSON: "},
        {"an island of 2^31", R"({"2147483648": [)" + levelJson(kThreeByThree, 3) + "]}",
         "$: member name \"2147483648\" is not an island number"},
        // text that is not UTF-8
        {"a category of invalid UTF-8",
         catalogJson(levelJson(kThreeByThree, 3, "\"kategori\": \"\xff\xfe\"")),
         "the level text is not JSON: "},
        {"an overlong slash in a clue",
         catalogJson(levelJson(
             R"({"theGrid": [["K","E","D"]], "lettrails": [{"realWord": "KED", )"
             "\"word\": \"KED\", \"mapList\": [\"00\",\"01\",\"02\"], \"soru\": \"\xc0\xaf\"}]}",
             1)),
         "the level text is not JSON: "},
        {"a lone surrogate in a cell",
         catalogJson(
             levelJson("{\"theGrid\": [[\"\xed\xa0\x80\",\"E\",\"D\"]], \"lettrails\": []}", 0)),
         "the level text is not JSON: "},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.what);
        const Status outcome = readAndValidate(c.json);
        if (c.refusal.empty()) {
            // The streamed message is evaluated only when the expectation fails, so error() is not
            // called on a successful Status.
            EXPECT_TRUE(outcome.ok()) << outcome.error().message;
        } else {
            // This has to be an assertion, because the next line reads error(). A file accepted by
            // mistake therefore ends the whole table, not just its own case.
            ASSERT_FALSE(outcome.ok());
            EXPECT_EQ(outcome.error().message.substr(0, c.refusal.size()), c.refusal);
        }
    }
}

TEST(HostileLevelFiles, WholeFilesOfBadBytesOrGreatSizeAreReadOrRefusedAsText) {
    // The bad bytes are appended after this text, so the first malformed one sits at offset
    // good.size(), the number the expected message must carry.
    const std::string good = catalogJson(levelJson(kThreeByThree, 3));
    const struct {
        const char* what;
        std::string file;
        std::string refusal;  // "" when the file is read
    } cases[] = {
        {"a 50 MB file, its bulk in an unknown member",
         LevelFileCodec::encodeFile(catalogJson(
             levelJson(kThreeByThree, 3, R"("extra": ")" + std::string(50u << 20, 'A') + "\""))),
         ""},
        {"decoded bytes that are not UTF-8", LevelFileCodec::encodeFile(good + "\xff\xfe"),
         "the decoded level text is not UTF-8: malformed sequence at byte offset " +
             std::to_string(good.size())},
        {"two pieces", "QUJD@@@REVG", "the level text has 2 pieces; three are needed"},
        {"pieces that are no Base64", std::string("@@@\xff\x00AA@@@", 9),
         "invalid Base64 character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A placeholder failure, replaced in both branches below. Errors from joining the pieces
        // and from decoding them then go through the same comparison.
        Result<LevelCatalog> read = Result<LevelCatalog>::failure("not joined");
        if (const Result<std::string> joined = LevelFileCodec::joinPieces(c.file)) {
            read = LevelFileCodec::decodeCatalog(joined.value());
        } else {
            read = Result<LevelCatalog>::failure(joined.error().message);
        }
        if (c.refusal.empty()) {
            ASSERT_TRUE(read.ok()) << read.error().message;
            // Decoding yields records that have not been judged by the level rules here, so
            // validation is run on them separately.
            EXPECT_TRUE(LevelValidation::validateCatalog(read.value()).ok());
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.error().message.substr(0, c.refusal.size()), c.refusal);
        }
    }
}

TEST(HostileAssetPaths, ANameThatLeavesTheAssetFolderFindsNothing) {
    test::TempDir root;
    // The file exists one folder above the asset root, so "../secret.json" would find it if the
    // path were followed. A refusal below then comes from the path rule and not from a missing
    // file.
    root.write("secret.json", "{}");
    root.write("assets/scenes/Main.json", "{}");
    const AssetStore assets(root.file("assets"));
    // A proper nested path must work first; otherwise a store that finds nothing at all would pass
    // the checks below.
    ASSERT_TRUE(assets.read("scenes/Main.json").ok());
    for (const char* name : {"../secret.json", "scenes/../../secret.json", "/etc/passwd",
                             "scenes\\..\\..\\secret.json", ".."}) {
        SCOPED_TRACE(name);
        // The rule is tested alone and then through both lookups, so a lookup that skipped the
        // rule would show up.
        EXPECT_FALSE(AssetStore::isSafeRelativePath(name));
        EXPECT_FALSE(assets.locate(name).has_value());
        EXPECT_FALSE(assets.read(name).ok());
    }
}

TEST(HostileLevelFiles, NullsReadAsTheMemberLeftOutAndWholeFractionsAsIntegers) {
    LevelCatalog catalog;
    ASSERT_TRUE(
        readAndValidate(catalogJson(levelJson(
                            kThreeByThree, 3,
                            R"("id": 1001.0, "kategori": null, "row": null, "kelimeCount": 3.0)")),
                        &catalog));
    // levelJson() writes "HAYVAN" and row 3 before the spliced nulls. The expected "" and 0 show
    // that a later null resets the member to its default instead of letting the earlier value
    // stand.
    const LevelData& level = catalog.at(1).at(0);
    EXPECT_EQ(level.id, 1001);
    EXPECT_EQ(level.kategori, "");
    EXPECT_EQ(level.row, 0);
    EXPECT_EQ(level.kelimeCount, 3);

    const auto grid = LevelFileCodec::parseGrid(
        R"({"theGrid": [["K"]], "lettrails": [{"realWord": "K", "word": null, "mapList": ["00"],)"
        R"( "soru": null}], "size": null})");
    ASSERT_TRUE(grid.ok()) << grid.error().message;
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces. The unknown "size" member, null as well, must not disturb the result.
    EXPECT_EQ(grid.value().lettrails.at(0), (Lettrails{"K", "", {"00"}, ""}));
}

TEST(HostileLevelFiles, GridSizesTheBoardCannotPlay) {
    // The 300 x 300 case is over both limits and expects the one on rows, so the order of the two
    // checks is fixed here too.
    const struct {
        int rows, columns;
        std::string_view refusal;  // "" when playable
    } cases[] = {
        {12, 10, ""},
        {5, 3, ""},
        {1, 3, ""},
        {13, 1, "the 13x1 grid has more than 12 rows"},
        {1, 11, "the 1x11 grid has more than 10 columns"},
        {300, 300, "the 300x300 grid has more than 12 rows"},
        {0, 4, "the grid needs a row and a column"},
        {1, 1, "the 1x1 grid breaks the neighbour rule: boxes of "},
        {3, 2, "the 3x2 grid breaks the neighbour rule: boxes of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        // No board space is passed, so the default one decides the neighbour rule; the check after
        // the loop passes a larger space.
        const Status size = LevelValidation::checkGridSize(c.rows, c.columns);
        if (c.refusal.empty()) {
            EXPECT_TRUE(size.ok()) << size.error().message;
        } else {
            ASSERT_FALSE(size.ok());
            EXPECT_EQ(size.error().message.substr(0, c.refusal.size()), c.refusal);
        }
    }
    // A larger board space gives boxes the size at which 11 columns would hold; the limit on
    // columns stays, because names like "110" would then be shared.
    EXPECT_FALSE(LevelValidation::checkGridSize(12, 11, {1000, 1400}).ok());
}

// --- the same files at load and at download -----------------------------------------------------

class HostileLevelLoading : public GameFixture {
protected:
    // Writes the pieces straight into the preferences, past the checks of writeData(), and leaves
    // the key from PermData::validKey() untouched. Keys count from 1 and the array from 0, so
    // piece 0 goes under number 1.
    void storePieces(const std::string& file) {
        auto pieces = LevelFileCodec::splitPieces(file);
        for (int i = 0; i < 3; ++i) {
            engine->prefs().setString(PermData::pieceKey("TR", i + 1),
                                      pieces[static_cast<std::size_t>(i)]);
        }
    }
    int linesStartingWith(std::string_view prefix) {
        const auto& lines = engine->log().lines();
        // rfind() with position 0 can match only at the start of a line, so a prefix occurring
        // further in is not counted.
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

std::vector<std::string> hostileFiles() {
    // Island 2 and its second level must exist in this catalog: operator[] would add a missing
    // island as an empty list, and index 1 would then be out of range.
    LevelCatalog negative = smallCatalog(2, 3);
    negative[2][1].kelimeCount = -5;
    LevelCatalog gap = smallCatalog(3, 3);
    gap.erase(2);
    // The faults are spread over grid size, missing words, nesting outside and inside the
    // levelarea, the word count and the island numbers. Keep the 100 x 100 file first, since the
    // packaged-file test takes entry 0.
    return {
        LevelFileCodec::encodeFile(catalogJson(levelJson(gridText(100, 100), 100))),
        LevelFileCodec::encodeFile(catalogJson(levelJson(R"({"theGrid": [["A"]]})", 0))),
        LevelFileCodec::encodeFile(
            catalogJson(levelJson(kThreeByThree, 3, R"("extra": )" + nested(100000)))),
        LevelFileCodec::encodeFile(
            catalogJson(levelJson(R"({"theGrid": )" + nested(100000) + "}", 3))),
        levelFile(negative),
        levelFile(gap),
    };
}

TEST_F(HostileLevelLoading, AStoredFileThatFailsFallsBackToThePackagedOneWithOneLine) {
    for (const std::string& file : hostileFiles()) {
        boot();
        // Clearing comes before storing, so no piece or check mark is left over when the file is
        // loaded. Both must precede play(), which reads the preferences.
        engine->prefs().deleteAll();
        storePieces(file);
        play();
        // None of the hostile files holds three islands: the handwritten ones have one, the other
        // two have two. A count of 3 can therefore come only from the packaged file.
        EXPECT_EQ(levels().getIslandCount(), 3) << "the packaged file of the fixture";
        EXPECT_EQ(linesStartingWith("DISKTEN OKUYOR ***"), 1);
        const auto pieces = LevelFileCodec::splitPieces(file);
        for (int i = 0; i < 3; ++i) {
            // Comparing inside EXPECT_TRUE keeps a failure from printing whole pieces.
            EXPECT_TRUE(engine->prefs().getString(PermData::pieceKey("TR", i + 1)) ==
                        pieces[static_cast<std::size_t>(i)])
                << "the stored pieces are left as they are";
        }
    }
}

TEST_F(HostileLevelLoading, ADownloadThatFailsIsRefusedAndTheStoredCopyStays) {
    play();
    ASSERT_TRUE(perm().writeData(levelFile(smallCatalog(4, 3)), "TR"));
    // Held by value, so the refused downloads are compared with the preferences as they were
    // before the loop.
    const auto stored = engine->prefs().all();
    for (const std::string& file : hostileFiles()) {
        const Status written = perm().writeData(file, "TR");
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().message.rfind("refused level file: ", 0), 0u)
            << written.error().message;
        EXPECT_TRUE(engine->prefs().all() == stored) << "the stored copy stays";
        // Four islands is the earlier download; the packaged file would give 3. A refusal must
        // leave the catalog in use alone as well as the stored one.
        EXPECT_EQ(levels().getIslandCount(), 4);
    }
}

TEST_F(HostileLevelLoading, APackagedFileThatFailsLeavesNoCatalogAndNoCrash) {
    // The packaged file is replaced before play(), which loads it. With no stored copy either,
    // there is nothing left to fall back to.
    assets.write("dataTR.json", hostileFiles()[0]);
    GlobalManager& g = *play().globalManager;
    EXPECT_EQ(levels().getIslandCount(), 0);
    // Starting a level without a catalog must return normally and leave the board without words.
    g.initLevel();
    EXPECT_TRUE(g.board->currentWords.empty());
}

TEST_F(HostileLevelLoading, ANullClueLeavesTheLevelPlayable) {
    assets.write("dataTR.json",
                 LevelFileCodec::encodeFile(catalogJson(
                     levelJson(R"({"theGrid": [["K","E","D"]], "lettrails": [{"realWord": "KED", )"
                               R"("word": "KED", "mapList": ["00","01","02"], "soru": null}]})",
                               1, R"("kategori": null, "id": 1001.0)"))));
    GlobalManager& g = *play().globalManager;
    // One island instead of the fixture's three proves that this file was loaded.
    ASSERT_EQ(levels().getIslandCount(), 1);
    g.initLevel();
    ASSERT_EQ(g.board->currentWords.size(), 1u);
    EXPECT_EQ(g.board->currentWords[0].soru, "");
    EXPECT_EQ(g.board->currentGrid.size(), 1u);
}

TEST_F(HostileLevelLoading, AStoredFileChangedAfterItsCheckIsCheckedAgain) {
    play();
    ASSERT_TRUE(perm().writeData(levelFile(smallCatalog(4, 3)), "TR"));
    // writeData() leaves this key behind for a file that passed its check; the rest of the test
    // depends on it being there.
    ASSERT_TRUE(engine->prefs().hasKey(PermData::validKey("TR")));
    boot();
    play();
    EXPECT_EQ(levels().getIslandCount(), 4) << "the checked download is used after a restart";
    EXPECT_EQ(linesStartingWith("DISKTEN OKUYOR ***"), 0);

    // The fingerprint stays while the pieces change under it, as a faulty write could leave them.
    LevelCatalog negative = smallCatalog(4, 3);
    // The catalog keeps its four islands and differs only in this count, so nothing but a renewed
    // check can tell it from the accepted download.
    negative[1][0].kelimeCount = -5;
    storePieces(levelFile(negative));
    boot();
    play();
    // The key alone must not vouch for the pieces: had it done so, the count would still be 4.
    EXPECT_EQ(levels().getIslandCount(), 3) << "the packaged file";
    // The logged line names the level and its fault, so the changed pieces were read and validated
    // again before being given up.
    EXPECT_EQ(linesStartingWith("DISKTEN OKUYOR ***island 1, level 0 (id 1000): kelimeCount -5"),
              1);
}

}  // namespace
}  // namespace lettrail
