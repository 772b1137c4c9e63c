// The game started over a prefs.db it cannot write keeps the player's progress: it plays on the
// stored state and leaves the file as it was.

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/GlobalManager.h"
#include "i18n/LanguageTexts.h"
#include "platform/PreferencesStore.h"
#include "support/GameFixture.h"
#include "ui/StoreNotice.h"

namespace lettrail {
namespace {

class ReadOnlyProgress : public test::GameFixture {
protected:
    StoreNotice& notice() { return *GlobalManager::instance()->object().behaviour<StoreNotice>(); }
    /// Whether the notice that progress cannot be saved shows now, in the scene's language.
    bool savingNoticeShown(const std::string& scene) {
        return notice().showing() == StoreNotice::Kind::Saving && shown("Canvas/storeNotice") &&
               text("Canvas/storeNotice/storeNoticeText") == texts::getProgressNotSaved(scene);
    }
    /// A game whose prefs.db opens but cannot be written.
    void bootReadOnly() {
        boot();
        engine->prefs().setInt("diamonds", 4321);
        engine.reset();
        // Where SQLite keeps the WAL index there is a folder: the file opens, but cannot be
        // written.
        ASSERT_TRUE(std::filesystem::create_directory(data.path() + "/prefs.db-shm"));
        boot();
    }
};

TEST_F(ReadOnlyProgress, AStoreThatCannotBeWrittenStillGivesThePlayersProgress) {
    boot();
    engine->prefs().setInt("diamonds", 4321);
    engine->prefs().setInt("currentIslandNoTR", 2);
    engine->prefs().setInt("currentLevelNoTR", 4);
    engine->prefs().setInt("currentLevelIndexTR", 3);
    engine.reset();
    // Where SQLite keeps the WAL index there is a folder: the file opens, but cannot be written.
    const std::string index = data.path() + "/prefs.db-shm";
    ASSERT_TRUE(std::filesystem::create_directory(index));

    boot();
    play();
    EXPECT_EQ(perm().diamonds, 4321);
    EXPECT_EQ(perm().currentIslandNo, 2);
    EXPECT_EQ(perm().currentLevelNo, 4);
    const std::string opened =
        "PreferencesStore: cannot open " + data.path() + "/prefs.db for writing";
    const std::vector<std::string> lines = engine->log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(opened, 0) == 0; }),
              1);
    perm().levelUp("TR");
    engine.reset();

    std::filesystem::remove(index);
    boot();
    EXPECT_EQ(engine->prefs().getInt("currentLevelNoTR"), 4) << "nothing was written over it";
    EXPECT_FALSE(engine->prefs().hasKey("sessionStart")) << "nor the start counted";
}

TEST_F(ReadOnlyProgress, ThePlayerIsToldOnceARunThatProgressCannotBeSaved) {
    bootReadOnly();
    play("MainDE");
    frames(1);
    EXPECT_TRUE(savingNoticeShown("MainDE"));
    EXPECT_EQ(perm().diamonds, 4321) << "play goes on with the stored state";
    seconds(StoreNotice::kSavingSeconds + 0.5);
    EXPECT_EQ(notice().showing(), StoreNotice::Kind::None);
    EXPECT_FALSE(shown("Canvas/storeNotice"));
    EXPECT_EQ(countLogged("StoreNotice: progress cannot be saved"), 1);

    // The next scenes of the run (the next level, another language) do not tell it again.
    play("MainDE");
    frames(2);
    EXPECT_EQ(notice().showing(), StoreNotice::Kind::None);
    play("MainES");
    frames(2);
    EXPECT_EQ(notice().showing(), StoreNotice::Kind::None);

    // A new run is told again, in its scene's language; a tap closes it, and play goes on.
    boot();
    GlobalManager& g = *play("MainEN").globalManager;
    frames(1);
    EXPECT_TRUE(savingNoticeShown("MainEN"));
    click("Canvas/storeNotice");
    EXPECT_FALSE(shown("Canvas/storeNotice"));
    EXPECT_TRUE(shown("Canvas/mainMenu")) << "the tap only closed the notice";
    g.gameButtonManager->startGame();
    seconds(3);
    EXPECT_TRUE(g.board->actionAllowed);
}

TEST_F(ReadOnlyProgress, AStoreThatFillsUpInPlayIsToldAtOnce) {
    GlobalManager& g = *at(1, 1).globalManager;
    frames(1);
    EXPECT_EQ(notice().showing(), StoreNotice::Kind::None) << "a store that writes says nothing";
    ASSERT_TRUE(engine->prefs().limitPagesForTests(8).ok());
    const std::string big(3000, 'b');
    for (int i = 0; i < 100 && !engine->prefs().savingFails(); ++i)
        engine->prefs().setString("big" + std::to_string(i), big);
    ASSERT_TRUE(engine->prefs().savingFails()) << "the page cap never filled the file";
    g.nextLevel();
    frames(1);
    EXPECT_TRUE(savingNoticeShown("Main"));
    EXPECT_EQ(perm().currentLevelNo, 2) << "the player keeps playing";
}

}  // namespace
}  // namespace lettrail
