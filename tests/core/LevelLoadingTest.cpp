// Loading the level catalog from the stored pieces or the packaged file, and storing downloads.

#include "support/GameFixture.h"

namespace lettrail {
namespace {

using test::GameFixture;
using test::levelFile;
using test::smallCatalog;

class LevelLoading : public GameFixture {
protected:
    // Writes directly to the preferences, past the checks of writeData, so a test can leave a
    // damaged copy there. Index 0 goes to the key ending in 1; pieces beyond the third are
    // dropped, and with fewer than three the remaining keys are left untouched.
    void storePieces(const std::string& text) {
        auto pieces = LevelFileCodec::splitPieces(text);
        for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) {
            engine->prefs().setString(PermData::pieceKey("TR", static_cast<int>(i) + 1), pieces[i]);
        }
    }
};

// One way to damage the stored copy. The store function runs after the good pieces are in place,
// so a case changes just what it needs.
struct StoredCase {
    const char* what;
    std::function<void(PreferencesStore&, const std::string& good)> store;
    int islands;  // 5 when the stored copy is used, 3 for the packaged one
    bool fellBack;
};

TEST_F(LevelLoading, StoredPiecesOrThePackagedFile) {
    // The stored catalog has five islands and the packaged one three, so the island count tells
    // which was loaded. A missing piece leads to the packaged file without the fallback line in
    // the log; three pieces that fail to decode lead there with it.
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
             p.setString("orvdata_TR_1", "");
             p.setString("orvdata_TR_2", "");
             p.setString("orvdata_TR_3", "wMA=");  // the bytes C0 C0
         },
         3, true},
        {"JSON of the wrong shape",
         [](PreferencesStore& p, const std::string&) {
             p.setString("orvdata_TR_1", "");
             p.setString("orvdata_TR_2", "");
             p.setString("orvdata_TR_3", "WzEsMiwzXQ==");  // [1,2,3]
         },
         3, true},
    };
    for (const StoredCase& c : cases) {
        boot();
        // Preferences outlast boot(), as the restart test below relies on, so the pieces of the
        // previous case have to be removed by hand. Everything must be stored before play(), which
        // does the loading.
        engine->prefs().deleteAll();
        const std::string good = levelFile(smallCatalog(5, 6));
        storePieces(good);
        c.store(engine->prefs(), good);
        auto before = engine->prefs().all();
        play();
        EXPECT_EQ(levels().getIslandCount(), c.islands) << c.what;
        // rfind with position 0 can match nowhere but at the start of a line, so this is a prefix
        // test.
        EXPECT_EQ(engine->log().lines().end() !=
                      std::find_if(engine->log().lines().begin(), engine->log().lines().end(),
                                   [](const std::string& l) {
                                       return l.rfind("DISKTEN OKUYOR ***", 0) == 0;
                                   }),
                  c.fellBack)
            << c.what;
        auto after = engine->prefs().all();
        for (int i = 1; i <= 3; ++i) {
            std::string k = PermData::pieceKey("TR", i);
            EXPECT_EQ(before.count(k), after.count(k)) << c.what << " " << k;
            // Without this guard, before[k] would insert an entry for the deleted piece.
            if (before.count(k)) {
                EXPECT_EQ(before[k], after[k]) << c.what << ": stored pieces stay";
            }
        }
        EXPECT_TRUE(engine->log().contains(
            "TR data is loading with dataSource1:dataTR.json prefData:orvdata_TR_1"));
    }
}

TEST_F(LevelLoading, PackagedFileFailingEndsTheLoadWithAnErrorNotACrash) {
    // Two pieces are one short of the three a level file needs, and no stored copy is there to use
    // instead.
    assets.write("dataTR.json", "only@@@two");
    GlobalManager& g = play();
    EXPECT_EQ(levels().getIslandCount(), 0);
    EXPECT_FALSE(levels().getCurrentLevelData());
    g.initLevel();  // nothing to start, nothing to crash
    EXPECT_TRUE(g.currentWords.empty());
    EXPECT_TRUE(engine->log().contains("initLevel: no level to start"));
}

TEST_F(LevelLoading, WriteDataStoresACheckedFileAndRefusesAGarbledOne) {
    play();
    const std::string good = levelFile(smallCatalog(4, 6));
    ASSERT_TRUE(perm().writeData(good));
    EXPECT_EQ(levels().getIslandCount(), 4);
    auto stored = engine->prefs().all();

    std::string truncated = good.substr(0, good.size() - 10);
    std::string fourPieces = levelFile(smallCatalog(2, 6)) + "@@@trailing junk";
    LevelCatalog invalid = smallCatalog(2, 3);
    // The file still decodes, so its refusal shows that writeData also validates the levels before
    // storing them.
    invalid[1][0].kelimeCount = 9;
    // The texts fail at different stages. "abc@@@def" has too few pieces; the HTML after two
    // separators counts as a third piece and gets as far as Base64, where < is not allowed.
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
    // Comes after the loop because it succeeds and replaces the stored copy that the loop compares
    // with.
    ASSERT_TRUE(perm().writeData(fourPieces, "TR")) << "text after a third separator is ignored";
    EXPECT_EQ(levels().getIslandCount(), 2);

    boot();
    play();
    EXPECT_EQ(levels().getIslandCount(), 2) << "the stored download is used after a restart";
}

TEST_F(LevelLoading, WriteDataTestLoadsWithoutStoring) {
    play();
    // Seven islands differ from the packaged three, so the count proves the new catalog is in use
    // although no piece was saved.
    ASSERT_TRUE(perm().writeDataTest(levelFile(smallCatalog(7, 3)), "TR"));
    EXPECT_EQ(levels().getIslandCount(), 7);
    EXPECT_FALSE(engine->prefs().hasKey("orvdata_TR_1"));
}

TEST_F(LevelLoading, APositionTheCatalogLacksMovesToTheNearestLevel) {
    boot();
    engine->prefs().setInt("currentIslandNoTR", 9);
    engine->prefs().setInt("currentLevelNoTR", 4);
    engine->prefs().setInt("currentLevelIndexTR", 3);
    GlobalManager& g = play();
    EXPECT_EQ(perm().currentIslandNo, 3);
    // An island past the end moves to the very last level, not to level 4 of the last island.
    // Level numbers start at 1 and indexes at 0, hence 6 and 5.
    EXPECT_EQ(perm().currentLevelNo, 6) << "the last level of the last island";
    EXPECT_EQ(perm().currentLevelIndex, 5);
    EXPECT_EQ(engine->prefs().getInt("currentIslandNoTR"), 9) << "the stored progress stays";
    EXPECT_TRUE(engine->log().contains(
        "Position island 9 level 4 is not in the level file; moved to island 3 level 6"));

    // initLevel has to repeat the correction made on loading, since the position can go out of
    // range afterwards. Both fields are set so that the number stays one above the index.
    perm().currentLevelIndex = 40;  // as a later, shorter download could leave it
    perm().currentLevelNo = 41;
    g.initLevel();
    EXPECT_EQ(perm().currentLevelNo, 6);
    EXPECT_FALSE(g.currentWords.empty());
}

}  // namespace
}  // namespace lettrail
