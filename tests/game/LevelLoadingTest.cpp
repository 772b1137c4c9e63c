// Loading the level catalog from the stored pieces or the packaged file, and storing downloads.

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "progress/PackagedLevelFiles.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

using test::GameFixture;
using test::levelFile;
using test::smallCatalog;

// The decoded JSON of the packaged Turkish file, as the build checked it.
std::string packagedTurkishJson() {
    std::ifstream in(std::string(LETTRAIL_ASSET_DIR) + "/dataTR.json", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A failure in either step comes back as an empty string, which a test can assert on before
    // using the text.
    auto joined = LevelFileCodec::joinPieces(file);
    auto json =
        joined ? LevelFileCodec::decodeText(joined.value()) : Result<std::string>::failure("");
    return json ? json.value() : std::string();
}

class LevelLoading : public GameFixture {
protected:
    // Puts a file into the preferences one piece per key, numbered from 1. No fingerprint is
    // written, so a test that needs one sets it under validKey itself.
    void storePieces(const std::string& text) {
        auto pieces = LevelFileCodec::splitPieces(text);
        for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) {
            engine->prefs().setString(PermData::pieceKey("TR", static_cast<int>(i) + 1), pieces[i]);
        }
    }
};

// One state of the stored copy. store runs after the good pieces are in place, so it only makes
// the damage. fellBack says whether the log must hold the line for a stored copy that was tried
// and given up; a missing piece expects none, although the packaged file is used there too.
struct StoredCase {
    const char* what;
    std::function<void(PreferencesStore&, const std::string& good)> store;
    int islands;  // 5 when the stored copy is used, 3 for the packaged one
    bool fellBack;
};

TEST_F(LevelLoading, StoredPiecesOrThePackagedFile) {
    const StoredCase cases[] = {
        {"good stored copy", [](PreferencesStore&, const std::string&) {}, 5, false},
        {"third piece missing",
         [](PreferencesStore& p, const std::string&) { p.deleteKey("orvdata_TR_3"); }, 3, false},
        {"not Base64",
         [](PreferencesStore& p, const std::string&) {
             p.setString("orvdata_TR_2", "**not base64**");
         },
         3, true},
        {"not UTF-8",
         [](PreferencesStore& p, const std::string&) {
             // C0 never occurs in UTF-8, so this text passes the Base64 step and has to be caught
             // by the check after it.
             p.setString("orvdata_TR_1", "");
             p.setString("orvdata_TR_2", "");
             p.setString("orvdata_TR_3", "wMA=");  // the bytes C0 C0
         },
         3, true},
        {"JSON of the wrong shape",
         [](PreferencesStore& p, const std::string&) {
             p.setString("orvdata_TR_1", "");
             p.setString("orvdata_TR_2", "");
             // This decodes and parses, but a catalog is an object keyed by island number, so an
             // array has to be refused by its shape.
             p.setString("orvdata_TR_3", "WzEsMiwzXQ==");  // [1,2,3]
         },
         3, true},
    };
    for (const StoredCase& c : cases) {
        // Preferences outlive boot(), so the pieces of the previous case are cleared first; the
        // new ones must be stored before play(), which loads the catalog.
        boot();
        engine->prefs().deleteAll();
        const std::string good = levelFile(smallCatalog(5, 6));
        storePieces(good);
        c.store(engine->prefs(), good);
        // Taken after the damage and before the load, so the comparison of the three piece keys
        // below exposes a load that repairs or deletes pieces.
        auto before = engine->prefs().all();
        play();
        EXPECT_EQ(levels().getIslandCount(), c.islands) << c.what;
        const std::vector<std::string> lines = engine->log().lines();
        EXPECT_EQ(
            std::any_of(lines.begin(), lines.end(),
                        [](const std::string& l) { return l.rfind("DISKTEN OKUYOR ***", 0) == 0; }),
            c.fellBack)
            << c.what;
        auto after = engine->prefs().all();
        for (int i = 1; i <= 3; ++i) {
            std::string k = PermData::pieceKey("TR", i);
            EXPECT_EQ(before.count(k), after.count(k)) << c.what << " " << k;
            if (before.count(k)) {
                EXPECT_EQ(before[k], after[k]) << c.what << ": stored pieces stay";
            }
        }
        EXPECT_TRUE(engine->log().contains(
            "TR data is loading with dataSource1:dataTR.json prefData:orvdata_TR_1"));
    }
}

TEST_F(LevelLoading, PackagedFileFailingEndsTheLoadWithAnErrorNotACrash) {
    // Two pieces where three are needed, and no stored copy to use instead, so the catalog stays
    // empty.
    assets.write("dataTR.json", "only@@@two");
    GlobalManager& g = *play().globalManager;
    EXPECT_EQ(levels().getIslandCount(), 0);
    EXPECT_FALSE(levels().getCurrentLevelData());
    g.initLevel();  // nothing to start, nothing to crash
    EXPECT_TRUE(g.board->currentWords.empty());
    EXPECT_TRUE(engine->log().contains("initLevel: no level to start"));
}

TEST_F(LevelLoading, WriteDataStoresACheckedFileAndRefusesAGarbledOne) {
    play();
    const std::string good = levelFile(smallCatalog(4, 6));
    ASSERT_TRUE(perm().writeData(good));
    EXPECT_EQ(levels().getIslandCount(), 4);
    // The whole store is kept for comparison, so a refused file that wrote even one piece or a new
    // fingerprint would show.
    auto stored = engine->prefs().all();

    std::string truncated = good.substr(0, good.size() - 10);
    std::string fourPieces = levelFile(smallCatalog(2, 6)) + "@@@trailing junk";
    LevelCatalog invalid = smallCatalog(2, 3);
    // The file around it is well formed; only comparing the count with the level's words can
    // refuse it.
    invalid[1][0].kelimeCount = 9;
    // The garbage case holds two separators and so splits into three pieces; the piece count alone
    // would let it through, and the decoding must stop it.
    struct Bad {
        const char* what;
        std::string text;
    } bad[] = {{"two pieces", "abc@@@def"},
               {"truncated download", truncated},
               {"garbage", "@@@@@@<html>502 Bad Gateway</html>"},
               {"invalid level", levelFile(invalid)}};
    for (const Bad& b : bad) {
        Status s = perm().writeData(b.text, "TR");
        EXPECT_FALSE(s) << b.what;
        EXPECT_EQ(engine->prefs().all(), stored) << b.what << ": the stored copy stays";
        EXPECT_EQ(levels().getIslandCount(), 4) << b.what;
    }
    ASSERT_TRUE(perm().writeData(fourPieces, "TR")) << "text after a third separator is ignored";
    EXPECT_EQ(levels().getIslandCount(), 2);

    boot();
    play();
    EXPECT_EQ(levels().getIslandCount(), 2) << "the stored download is used after a restart";
}

TEST_F(LevelLoading, WriteDataTestLoadsWithoutStoring) {
    play();
    ASSERT_TRUE(perm().writeDataTest(levelFile(smallCatalog(7, 3)), "TR"));
    EXPECT_EQ(levels().getIslandCount(), 7);
    EXPECT_FALSE(engine->prefs().hasKey("orvdata_TR_1"));
}

// The packaged catalog here has 3 islands of 6 levels. Island 9 is past the end, so level 4 isn't
// kept either: the position becomes island 3, level 6, index 5. The move happens in memory only.
TEST_F(LevelLoading, APositionTheCatalogLacksMovesToTheNearestLevel) {
    boot();
    engine->prefs().setInt("currentIslandNoTR", 9);
    engine->prefs().setInt("currentLevelNoTR", 4);
    engine->prefs().setInt("currentLevelIndexTR", 3);
    GlobalManager& g = *play().globalManager;
    EXPECT_EQ(perm().currentIslandNo, 3);
    EXPECT_EQ(perm().currentLevelNo, 6) << "the last level of the last island";
    EXPECT_EQ(perm().currentLevelIndex, 5);
    EXPECT_EQ(engine->prefs().getInt("currentIslandNoTR"), 9) << "the stored progress stays";
    EXPECT_TRUE(engine->log().contains(
        "Position island 9 level 4 is not in the level file; moved to island 3 level 6"));

    // Set in memory after the load, so initLevel() itself has to bring the position back into
    // range: level 41 of island 3 becomes level 6, and a level starts.
    perm().currentLevelIndex = 40;  // as a later, shorter download could leave it
    perm().currentLevelNo = 41;
    g.initLevel();
    EXPECT_EQ(perm().currentLevelNo, 6);
    EXPECT_FALSE(g.board->currentWords.empty());
}

TEST_F(LevelLoading, APackagedFileAsTheBuildCheckedItIsReadAsTheGameAsksForIslands) {
    const std::string json = packagedTurkishJson();
    ASSERT_FALSE(json.empty());
    const LevelCatalog eager = LevelFileCodec::parseCatalog(json).value();
    const std::string file = LevelFileCodec::encodeFile(json);
    // The fingerprint is taken over the joined Base64, so where the text is split doesn't matter.
    // Equality with the one from the build is this test's precondition: without it the file would
    // be read whole and the check for one island below would fail.
    ASSERT_EQ(LevelFileCodec::fingerprint(LevelFileCodec::joinPieces(file).value()),
              packagedLevelFingerprint("dataTR.json"))
        << "the same Base64 as the packaged file, in other pieces";
    assets.write("dataTR.json", file);
    boot();
    engine->prefs().setInt("currentIslandNoTR", 4);
    engine->prefs().setInt("currentLevelNoTR", 5);
    engine->prefs().setInt("currentLevelIndexTR", 4);
    play();
    // Has to come before the queries below, since asking for another island reads it and raises
    // the number.
    EXPECT_EQ(levels().data.islandsRead(), 1u) << "the start reads the island it shows";
    EXPECT_EQ(levels().getCurrentLevelData(), eager.at(4)[4]);
    EXPECT_EQ(levels().getLevelLeft(), static_cast<int>(eager.at(4).size()) - 5);
    EXPECT_EQ(levels().getWordCountOfLevelsOfSet(),
              eager.at(4)[3].kelimeCount + eager.at(4)[4].kelimeCount + eager.at(4)[5].kelimeCount);

    // Every query on every island answers as the file read whole does.
    EXPECT_EQ(levels().getIslandCount(), static_cast<int>(eager.size()));
    for (const auto& [island, levelsOfIsland] : eager) {
        SCOPED_TRACE(island);
        const int count = static_cast<int>(levelsOfIsland.size());
        EXPECT_EQ(levels().getLevelLeft(island, 0), count - 1);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(levels().getLevelData(island, i),
                      levelsOfIsland[static_cast<std::size_t>(i)]);
        }
        EXPECT_FALSE(levels().getLevelData(island, count));
    }
    EXPECT_FALSE(levels().getLevelData(static_cast<int>(eager.size()) + 1, 0));
    EXPECT_EQ(levels().data.all(), eager);
}

TEST_F(LevelLoading, APackagedFileChangedAfterTheBuildIsCheckedWhole) {
    const std::string json = packagedTurkishJson();
    // The first level's own category and word count, whatever the packaged file plays first.
    const nlohmann::json first = nlohmann::json::parse(json).at("1").at(0);
    const std::string name = first.at("kategori").get<std::string>();
    const int words = first.at("kelimeCount").get<int>();
    // Dumped through the JSON library so that quotes and escapes match the file's text. The
    // assertion below matters because replace() throws when the position is npos.
    const std::string kategori = R"("kategori":)" + nlohmann::json(name).dump();
    ASSERT_NE(json.find(kategori), std::string::npos);
    std::string renamed = json;
    renamed.replace(renamed.find(kategori), kategori.size(),
                    R"("kategori":)" + nlohmann::json(name + "X").dump());
    std::string miscounted = json;
    const std::string count = R"("kelimeCount":)" + std::to_string(words);
    miscounted.replace(miscounted.find(count), count.size(), R"("kelimeCount":9)");

    // One letter changed: a good file still, read whole and checked, then played as changed.
    assets.write("dataTR.json", LevelFileCodec::encodeFile(renamed));
    boot();
    play();
    // The changed text no longer has the fingerprint known from the build, so the islands are all
    // read before the catalog is accepted.
    EXPECT_EQ(levels().data.islandsRead(), levels().data.size()) << "read whole";
    ASSERT_TRUE(levels().getLevelData(1, 0));
    EXPECT_EQ(levels().getLevelData(1, 0)->kategori, name + "X");

    // A count changed: the check refuses the file, as it would any file it does not know.
    assets.write("dataTR.json", LevelFileCodec::encodeFile(miscounted));
    boot();
    play();
    EXPECT_EQ(levels().getIslandCount(), 0);
    EXPECT_TRUE(engine->log().contains(
        "Packaged level file dataTR.json failed: island 1, level 0 (id 1001): kelimeCount 9 but " +
        std::to_string(words) + " words"));
}

TEST_F(LevelLoading, AStoredFileWithAStaleFingerprintIsCheckedWholeThenTrustedAgain) {
    boot();
    const std::string file = levelFile(smallCatalog(5, 6));
    storePieces(file);
    // This differs from the pieces' own fingerprint, so the load checks all five islands and, as
    // they pass, replaces the value; the next start then reads one island.
    engine->prefs().setString(PermData::validKey("TR"), "rules 0 0123456789abcdef");
    play();
    EXPECT_EQ(levels().getIslandCount(), 5);
    EXPECT_EQ(levels().data.islandsRead(), 5u) << "read whole and checked";
    const std::string fingerprint =
        LevelFileCodec::fingerprint(LevelFileCodec::joinPieces(file).value());
    EXPECT_EQ(engine->prefs().getString(PermData::validKey("TR")), fingerprint);

    boot();
    play();
    EXPECT_EQ(levels().getIslandCount(), 5);
    EXPECT_EQ(levels().data.islandsRead(), 1u) << "trusted by the fingerprint it has now";
}

// The game scene is loaded anew at every level: a file it trusts is decoded once and the next
// scene takes the catalog as the last one left it; a file stored since, or pieces changed under
// their fingerprint, are read afresh.
TEST_F(LevelLoading, ATrustedFileIsDecodedOnceUntilTheStoredPiecesChange) {
    boot();
    const std::string file = levelFile(smallCatalog(5, 6));
    storePieces(file);
    engine->prefs().setString(
        PermData::validKey("TR"),
        LevelFileCodec::fingerprint(LevelFileCodec::joinPieces(file).value()));
    play();
    ASSERT_EQ(levels().data.islandsRead(), 1u);
    // Reads island 4 on top of the first, making two. play() without boot() then loads a new scene
    // in the same engine; a fresh decode would show 1 again, so 2 means the catalog was carried
    // over.
    ASSERT_TRUE(levels().getLevelData(4, 0));
    play();
    EXPECT_EQ(levels().getIslandCount(), 5);
    EXPECT_EQ(levels().data.islandsRead(), 2u) << "the next scene takes the catalog as read";

    ASSERT_TRUE(perm().writeData(levelFile(smallCatalog(4, 6))));
    play();
    EXPECT_EQ(levels().getIslandCount(), 4) << "the download stored since";
    // One island read, not four: the new file was opened afresh, and what writeData stored needed
    // no second full check.
    EXPECT_EQ(levels().data.islandsRead(), 1u);

    // The fingerprint key is left alone, so only a check of the pieces against it can tell that
    // the catalog kept from the last scene no longer applies.
    engine->prefs().setString("orvdata_TR_3", "**not base64**");
    play();
    EXPECT_EQ(levels().getIslandCount(), 3) << "changed pieces fail their check: the packaged file";
}

}  // namespace
}  // namespace lettrail
