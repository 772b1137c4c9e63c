/*
 * Drives the player's saved state through a running game: the tests start an engine, play a scene,
 * change PermData, then check its fields, the preferences or what a later start loads. Calling
 * boot() again acts as a restart, because the data folder outlives the engine. A second play()
 * without boot() only changes the scene within the same run.
 */
#include "progress/PermData.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "support/GameFixture.h"

namespace lettrail {
namespace {

using test::GameFixture;

class PermDataTest : public GameFixture {};

TEST_F(PermDataTest, FirstRunDefaultsInEveryLanguage) {
    for (const char* scene : {"Main", "MainEN", "MainES", "MainDE"}) {
        boot();
        // The rounds share one data folder, so without this wipe the second scene would find the
        // first one's sessionStart and count to 2. It has to come before play(), which loads the
        // state and counts the start.
        engine->prefs().deleteAll();
        play(scene);
        PermData& p = perm();
        EXPECT_EQ(p.currentLevelNo, 1) << scene;
        EXPECT_EQ(p.currentIslandNo, 1) << scene;
        // Levels count from 1 and the index from 0, so level 1 goes with index 0.
        EXPECT_EQ(p.currentLevelIndex, 0) << scene;
        EXPECT_EQ(p.diamonds, 250) << scene;
        EXPECT_EQ(p.sounds, 1) << scene;
        EXPECT_EQ(p.mainGiftDay, 1) << scene;
        EXPECT_EQ(p.startAdLevel, 3) << scene;
        EXPECT_EQ(p.adFreqInSec, 180) << scene;
        EXPECT_EQ(p.diamondAdAmount, 50) << scene;
        EXPECT_EQ(p.diamondGameGiftVal, 100) << scene;
        for (int v : {p.currentDataVersion, p.currentDataENVersion, p.currentDataESVersion,
                      p.currentDataDEVersion}) {
            EXPECT_EQ(v, 1) << scene;
        }
        EXPECT_EQ(p.sessionStart, 1) << scene << ": start-up counts itself";
        EXPECT_FALSE(p.nextMainGiftTimeExists());
        EXPECT_TRUE(p.isInterstitialInit);
    }
}

TEST_F(PermDataTest, ProgressIsPerLanguageAndDiamondsAreShared) {
    play("Main");
    perm().islandUp("TR");
    perm().islandUp("TR");
    perm().diamonds = 777;
    perm().savePermData();
    EXPECT_EQ(engine->prefs().getInt("currentIslandNoTR"), 3);

    play("MainEN");
    EXPECT_EQ(perm().currentIslandNo, 1);
    EXPECT_EQ(perm().currentLevelNo, 1);
    EXPECT_EQ(perm().diamonds, 777);
    // Raises only the English level, from 1 to 2. The Turkish scene played next must still load
    // level 1 and must leave the English key alone.
    perm().levelUp("EN");

    play("Main");
    EXPECT_EQ(perm().currentIslandNo, 3);
    EXPECT_EQ(perm().currentLevelNo, 1);
    EXPECT_EQ(engine->prefs().getInt("currentLevelNoEN"), 2);
}

// There is no savePermData() call here, so whatever the second run finds was written by the moves
// themselves. Two levelUp calls take the level from 1 to 3, then islandUp moves to island 2 and
// puts the level back to 1 and the index to 0.
TEST_F(PermDataTest, MovesWriteTheirKeysAtOnceAndSurviveARestart) {
    play();
    perm().levelUp("TR");
    perm().levelUp("TR");
    perm().islandUp("TR");
    perm().setGameFinished("TR");
    perm().setConsent(0);
    perm().increaseAndSaveMainGiftDay();
    perm().saveNextMainGiftTime("06.03.2021 06:00");
    perm().saveClaimedGiftKey(*DateTime::from(2021, 3, 5, 14, 0));

    boot();
    play();
    PermData& p = perm();
    EXPECT_EQ(p.currentIslandNo, 2);
    EXPECT_EQ(p.currentLevelNo, 1);
    EXPECT_EQ(p.currentLevelIndex, 0);
    EXPECT_EQ(p.gamefinished, 1);
    EXPECT_TRUE(p.isConsentResponsed()) << "a 0 answer is an answer";
    EXPECT_EQ(p.mainGiftDay, 2);
    EXPECT_EQ(p.nextMainGiftTime.value_or(""), "06.03.2021 06:00");
    EXPECT_EQ(p.sessionStart, 2);
    // A claim holds for its calendar day, not for 24 hours: made at 14:00 on 5 March, it still
    // counts at 23:59 and ends at midnight.
    EXPECT_TRUE(p.todaysGiftClaimed(*DateTime::from(2021, 3, 5, 23, 59)));
    EXPECT_FALSE(p.todaysGiftClaimed(*DateTime::from(2021, 3, 6)));
    // Written behind the back of the loaded PermData: the check has to read the stored key when
    // called, and a zero-padded day does not match it.
    engine->prefs().setString("claimedGiftKey", "05-03-2021");
    EXPECT_FALSE(p.todaysGiftClaimed(*DateTime::from(2021, 3, 5))) << "no leading zeros";
    p.resetAndSaveMainGiftDay();
    EXPECT_EQ(engine->prefs().getInt("mainGiftDay"), 1);
    p.mainGiftDay = std::numeric_limits<int>::max();
    p.increaseAndSaveMainGiftDay();
    EXPECT_EQ(engine->prefs().getInt("mainGiftDay"), std::numeric_limits<int>::max())
        << "the largest day does not wrap";
}

TEST_F(PermDataTest, SoundSwitchTurnsAnyOtherValueOn) {
    boot();
    // Stored before play() so the scene loads 7, which is neither on nor off. The first switch
    // gives 1 and the second turns the sound off.
    engine->prefs().setInt("sounds", 7);
    play("MainEN");
    perm().soundSet();
    EXPECT_EQ(perm().sounds, 1);
    EXPECT_EQ(engine->prefs().getInt("sounds"), 1);
    EXPECT_EQ(text("Canvas/panels/settings/soundButton/soundStateText"), "ON");
    perm().soundSet();
    EXPECT_EQ(text("Canvas/panels/settings/soundButton/soundStateText"), "OFF");
}

TEST_F(PermDataTest, CredentialsStayOutOfThePreferencesAndTheLog) {
    play();
    PermData& p = perm();
    p.email = "ayse@example.com";
    p.password = "s3cret-Pass";
    p.accessToken = "token-AAA";
    p.refreshToken = "token-RRR";
    p.saveUserData();
    // Written after saveUserData(), so the log has to keep the current password and token out of
    // its lines even when a caller passes them in.
    engine->log().write("about to sync s3cret-Pass token-AAA");

    EXPECT_EQ(engine->prefs().getString("email"), "ayse@example.com");
    for (const char* k : {"password", "accessToken", "refreshToken"}) {
        EXPECT_FALSE(engine->prefs().hasKey(k)) << k;
    }
    for (const std::string& line : engine->log().lines()) {
        EXPECT_EQ(line.find("s3cret-Pass"), std::string::npos) << line;
        EXPECT_EQ(line.find("token-AAA"), std::string::npos) << line;
    }
    engine.reset();  // closes the store so every byte is in the files
    // The raw bytes are searched because hasKey() sees only live keys, and recent writes may sit
    // in the write-ahead log. If closing the store removed that log, the stream yields empty text
    // and the check passes.
    for (const char* file : {"/prefs.db", "/prefs.db-wal"}) {
        std::ifstream in(data.path() + file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find("s3cret-Pass"), std::string::npos) << file;
    }
    boot();
    play();
    EXPECT_EQ(perm().password, "s3cret-Pass") << "read back from the credential store";
}

}  // namespace
}  // namespace lettrail
