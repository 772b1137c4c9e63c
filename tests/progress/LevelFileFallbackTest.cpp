// A level file that fails its check: a damaged stored copy forgets its version, so the next
// basics answer downloads the file again; a damaged packaged (or --assets) file leaves nothing to
// play, says so on the menu in the scene's language, switches play off, and is not read again in
// the same run.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "LevelFiles.h"
#include "game/GlobalManager.h"
#include "i18n/LanguageTexts.h"
#include "platform/Input.h"
#include "support/NetFixture.h"
#include "support/ServerProcess.h"
#include "ui/StoreNotice.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::ServerProcess;

class LevelFileFallback : public test::NetFixture {
protected:
    StoreNotice& notice() { return *GlobalManager::instance()->object().behaviour<StoreNotice>(); }
    // A file the server publishes: four islands, where the packaged one has three.
    const std::string newer = test::levelFile(test::smallCatalog(4, 6));
};

TEST_F(LevelFileFallback, ADamagedStoredFileIsDownloadedAgainAtTheNextBasicsAnswer) {
    ServerProcess server(json{{"clock", {{"fixed", "05.03.2021 23:00"}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    server.publish("dataTRNEW.json", newer);
    const int version = server::LevelFiles::versionOf(newer);

    bootAt(server.url());
    play("Main");
    frames(4);
    ASSERT_EQ(engine->prefs().getInt("currentDataVersion"), version);
    ASSERT_EQ(levels().getIslandCount(), 4);

    // The stored copy is damaged while the game is away; its recorded version still matches.
    engine->prefs().setString("orvdata_TR_2", "**not base64**");
    bootAt(server.url());
    play("Main");
    EXPECT_EQ(levels().getIslandCount(), 3) << "the packaged file";
    EXPECT_EQ(perm().currentDataVersion, PermData::kNoDataVersion);
    EXPECT_EQ(engine->prefs().getInt("currentDataVersion", 1), PermData::kNoDataVersion);
    EXPECT_EQ(engine->prefs().getString("orvdata_TR_2"), "**not base64**")
        << "the stored pieces are left as they are";
    frames(4);
    EXPECT_TRUE(engine->log().contains("Yeni version (TR) bulundu!"));
    EXPECT_TRUE(logged("GETTING DATA:" + server.url("/lttr/dataTRNEW.json")));
    EXPECT_EQ(levels().getIslandCount(), 4) << "the good file again";
    EXPECT_EQ(perm().currentDataVersion, version);
    EXPECT_EQ(notice().showing(), StoreNotice::Kind::None) << "there was always something to play";

    // Stored again whole: the next start plays it and asks for nothing.
    bootAt(server.url());
    play("Main");
    frames(4);
    EXPECT_EQ(levels().getIslandCount(), 4);
    EXPECT_FALSE(logged("GETTING DATA:"));
}

struct Scene {
    const char* name;
    const char* lang;
};
constexpr Scene kScenes[] = {{"Main", "TR"}, {"MainEN", "EN"}, {"MainES", "ES"}, {"MainDE", "DE"}};

TEST_F(LevelFileFallback, ADamagedPackagedFileIsToldOnTheMenuAndPlayIsSwitchedOff) {
    for (const Scene& s : kScenes) {
        SCOPED_TRACE(s.name);
        assets.write(std::string("data") + s.lang + ".json", "only@@@two");
        bootAt("");
        GlobalManager& g = *play(s.name).globalManager;
        frames(1);
        EXPECT_EQ(levels().getIslandCount(), 0);
        EXPECT_EQ(notice().showing(), StoreNotice::Kind::LevelFile);
        EXPECT_TRUE(shown("Canvas/storeNotice"));
        EXPECT_EQ(text("Canvas/storeNotice/storeNoticeText"), texts::getLevelFileDamaged(s.name));
        GameObject* playButton = find("Canvas/mainMenu/playButton");
        ASSERT_NE(playButton, nullptr);
        EXPECT_FALSE(playButton->button()->interactable);
        ASSERT_NE(playButton->group(), nullptr);
        EXPECT_LT(playButton->group()->alpha, 1.0f) << "drawn as switched off";

        // A press on play opens no empty board; a tap on the notice does not hide the reason.
        click("Canvas/mainMenu/playButton");
        EXPECT_TRUE(shown("Canvas/mainMenu"));
        EXPECT_FALSE(shown("Canvas/gameArea"));
        click("Canvas/storeNotice");
        EXPECT_TRUE(shown("Canvas/storeNotice"));
        EXPECT_FALSE(g.board->actionAllowed);
        EXPECT_EQ(perm().currentDataVersion, PermData::kNoDataVersion)
            << "a download is the way out";
    }
}

TEST_F(LevelFileFallback, AFaultyPackagedFileIsNotReadAgainInTheSameRun) {
    assets.write("dataTR.json", "only@@@two");
    play("Main");
    EXPECT_EQ(levels().getIslandCount(), 0);
    // Were the file read again, the next scene would find levels in it.
    assets.write("dataTR.json", test::levelFile(test::smallCatalog(2, 6)));
    play("Main");
    EXPECT_EQ(levels().getIslandCount(), 0);
    EXPECT_EQ(countLogged("Packaged level file dataTR.json failed: the level text has 2 pieces; "
                          "three are needed"),
              2);
    // Another language's file is its own.
    play("MainEN");
    EXPECT_EQ(levels().getIslandCount(), 3);
    // A new run reads it afresh.
    boot();
    play("Main");
    EXPECT_EQ(levels().getIslandCount(), 2);
}

TEST_F(LevelFileFallback, StoredPiecesFoundFaultyAreNotCheckedAgainInTheSameRun) {
    auto linesWith = [&](const std::string& part) {
        const auto& lines = engine->log().lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        });
    };
    auto store = [&](const std::string& file) {
        const auto pieces = LevelFileCodec::splitPieces(file);
        for (int i = 0; i < 3; ++i)
            engine->prefs().setString(PermData::pieceKey("TR", i + 1),
                                      pieces[static_cast<std::size_t>(i)]);
    };
    // Stored under older rules, say: it decodes, and fails the check of its levels.
    LevelCatalog faulty = test::smallCatalog(5, 6);
    faulty[1][0].kategori = "Bozuk";
    faulty[1][0].kelimeCount = 9;
    boot();
    store(test::levelFile(faulty));
    play("Main");
    EXPECT_EQ(levels().getIslandCount(), 3);
    EXPECT_EQ(linesWith("\"kategori\":\"Bozuk\""), 1) << "decoded once";
    play("Main");
    EXPECT_EQ(levels().getIslandCount(), 3);
    EXPECT_EQ(linesWith("\"kategori\":\"Bozuk\""), 1) << "not decoded again";
    EXPECT_EQ(linesWith("DISKTEN OKUYOR ***"), 2) << "each start still says it falls back";

    // Other pieces are other files: checked, and played when good.
    store(test::levelFile(test::smallCatalog(5, 6)));
    play("Main");
    EXPECT_EQ(levels().getIslandCount(), 5);
}

TEST_F(LevelFileFallback, ADownloadEndsTheNoticeAndSwitchesPlayBackOn) {
    ServerProcess server(json{{"clock", {{"fixed", "05.03.2021 23:00"}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    // The server is at the version a fresh install assumes for its packaged file: only the
    // forgotten version makes the game ask for the file.
    const std::string same = test::levelFile(test::smallCatalog(4, 6));
    server.publish("dataTRNEW.json", same);
    assets.write("dataTR.json", "only@@@two");
    bootAt(server.url());
    engine->prefs().setInt("currentDataVersion", server::LevelFiles::versionOf(same));
    play("Main");
    frames(1);
    EXPECT_EQ(notice().showing(), StoreNotice::Kind::LevelFile);
    frames(4);
    EXPECT_EQ(levels().getIslandCount(), 4);
    EXPECT_EQ(notice().showing(), StoreNotice::Kind::None);
    EXPECT_FALSE(shown("Canvas/storeNotice"));
    GameObject* playButton = find("Canvas/mainMenu/playButton");
    EXPECT_TRUE(playButton->button()->interactable);
    EXPECT_EQ(playButton->group()->alpha, 1.0f);
    // The same answer offered the day's gift over the menu; the player puts it aside first.
    ASSERT_TRUE(shown("Canvas/panels/mainGiftArea"));
    engine->input().queue(Input::BackKey{});
    frames(1);
    click("Canvas/mainMenu/playButton");
    EXPECT_TRUE(shown("Canvas/gameArea"));
    EXPECT_FALSE(GlobalManager::instance()->board->currentWords.empty());
}

}  // namespace
}  // namespace lettrail
