// The game over stores it cannot trust: a prefs.db it cannot write (read-only), one that fills up
// in play (a full disk, injected), one of random bytes, one that is a folder, one whose
// write-ahead log is gone, and a credentials file others may read. In every case play goes on,
// what is stored is never replaced by a state the game did not reach, and a damaged file is kept.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "game/GlobalManager.h"
#include "platform/CredentialStore.h"
#include "platform/PreferencesStore.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StorageFaults : public test::GameFixture {
protected:
    /// A store with the player's progress on island 2, level 4, and 4321 diamonds, closed.
    void storeProgress() {
        boot();
        PreferencesStore& p = engine->prefs();
        p.setInt("diamonds", 4321);
        p.setInt("currentIslandNoTR", 2);
        p.setInt("currentLevelNoTR", 4);
        p.setInt("currentLevelIndexTR", 3);
        engine.reset();
    }
    /// The game plays a level: a board with words.
    void playsALevel() {
        GlobalManager& g = *play().globalManager;
        g.initLevel();
        EXPECT_FALSE(g.board->currentWords.empty()) << "a level to play";
        perm().levelUp("TR");
        frames(3);
    }
    /// The stored position is one the game reached: its level and index agree.
    void positionIsWhole() {
        PreferencesStore& p = engine->prefs();
        EXPECT_EQ(p.getInt("currentLevelIndexTR", 0), p.getInt("currentLevelNoTR", 1) - 1);
    }
};

TEST_F(StorageFaults, PlayGoesOnAndNothingStoredIsReplaced) {
    const std::string prefs = data.file("prefs.db");
    std::mt19937 random(29);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());

    const struct {
        const char* what;
        std::function<void()> fault;  // done to the closed store
        bool savingFails;             // while the fault lasts
        std::function<void()> left;   // checks what the run left, then undoes the fault
        int storedDiamonds;           // then: 4321 when the stored state stayed, 0 when a fresh
                                      // store was started
    } cases[] = {
        {"a read-only store (a folder where the WAL index goes)",
         [&] { fs::create_directory(prefs + "-shm"); }, true, [&] { fs::remove(prefs + "-shm"); },
         4321},
        {"prefs.db of random bytes", [&] { std::ofstream(prefs, std::ios::binary) << noise; },
         false,
         [&] {
             bool kept = false;
             for (const auto& entry : fs::directory_iterator(data.path())) {
                 if (entry.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) {
                     kept = fileText(entry.path()) == noise;
                 }
             }
             EXPECT_TRUE(kept) << "the damaged file is kept as it was, aside";
         },
         0},
        {"prefs.db a folder",
         [&] {
             fs::remove(prefs);
             fs::create_directory(prefs);
         },
         true,
         [&] {
             EXPECT_TRUE(fs::is_directory(prefs)) << "the folder is left alone";
             fs::remove(prefs);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(data.path()))
            fs::remove_all(entry.path());
        storeProgress();
        c.fault();
        boot();
        playsALevel();
        EXPECT_EQ(engine->prefs().savingFails(), c.savingFails);
        engine.reset();
        c.left();
        boot();
        if (c.storedDiamonds == 4321) {
            EXPECT_EQ(engine->prefs().getInt("currentLevelNoTR"), 4) << "nothing written over it";
        }
        EXPECT_EQ(engine->prefs().getInt("diamonds", 0), c.storedDiamonds);
        positionIsWhole();
        engine.reset();
    }
}

TEST_F(StorageFaults, ADiskThatFillsInPlayKeepsAStateTheGameReached) {
    storeProgress();
    boot();
    ASSERT_TRUE(engine->prefs().limitPagesForTests(8).ok());
    const std::string big(3000, 'b');
    for (int i = 0; i < 40 && !engine->prefs().savingFails(); ++i)
        engine->prefs().setString("filler" + std::to_string(i), big);
    ASSERT_TRUE(engine->prefs().savingFails()) << "the injected limit filled the file";
    playsALevel();
    EXPECT_EQ(perm().currentLevelNo, 5) << "play went on in memory";
    engine.reset();

    boot();
    const int level = engine->prefs().getInt("currentLevelNoTR");
    EXPECT_TRUE(level == 4 || level == 5) << level;
    EXPECT_EQ(engine->prefs().getInt("diamonds"), 4321);
    positionIsWhole();
}

TEST_F(StorageFaults, ADeletedWriteAheadLogLeavesTheLastCheckpointedState) {
    storeProgress();
    boot();
    engine->prefs().checkpoint();
    engine->prefs().waitForCheckpoints();
    // Writes after the checkpoint stay in the log until the next one.
    playsALevel();
    EXPECT_EQ(perm().currentLevelNo, 5);
    test::TempDir copy;
    fs::copy_file(data.file("prefs.db"), copy.file("prefs.db"));
    engine.reset();

    // The copy is the file as a crash leaves it, its log deleted.
    engine = std::make_unique<Engine>(
        EngineConfig{.overrideAssets = assets.path(), .dataDir = copy.path()},
        std::make_unique<SimulatedFrameClock>(), std::make_unique<SimulatedDeviceClock>());
    const int level = engine->prefs().getInt("currentLevelNoTR");
    EXPECT_TRUE(level == 4 || level == 5) << level;
    EXPECT_EQ(engine->prefs().getInt("diamonds"), 4321);
    positionIsWhole();
    EXPECT_FALSE(engine->prefs().savingFails());
}

TEST_F(StorageFaults, ACredentialsFileOthersMayReadIsTightenedAndKept) {
    data.write("credentials.json", R"({"password": "loose-Pw9Kq2"})");
    ASSERT_EQ(::chmod(data.file("credentials.json").c_str(), 0644), 0);
    boot();
    EXPECT_EQ(engine->credentials().get("password"), "loose-Pw9Kq2");
    struct stat st {};
    ASSERT_EQ(::stat(data.file("credentials.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    playsALevel();
}

}  // namespace
}  // namespace lettrail
