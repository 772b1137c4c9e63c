// A prefs.db that cannot be opened for writing is still read: the session plays on the player's
// stored state in memory, says so once, and writes nothing over the file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, PrefValue> kStored{
    {"diamonds", 4321}, {"currentLevelNoTR", 17}, {"gamelang", "EN"}};

class ReadOnlyPreferences : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        Log setupLog;
        PreferencesStore store(path, setupLog);
        PreferencesStore::Batch batch;
        for (const auto& [key, value] : kStored) {
            if (const auto* number = std::get_if<std::int32_t>(&value)) {
                batch.setInt(key, *number);
            } else {
                batch.setString(key, std::get<std::string>(value));
            }
        }
        store.write(batch);
        ASSERT_TRUE(store.persistent());
    }

    // Opens the file as the game would, checks it holds the stored state, plays on it and
    // checks that nothing reached the file.
    void expectPlaysOnTheStoredStateInMemory() {
        {
            Log log;
            PreferencesStore store(path, log);
            EXPECT_EQ(store.all(), kStored);
            EXPECT_FALSE(store.persistent());
            EXPECT_TRUE(store.savingFails()) << "what the player is told about";
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(path + " for writing"), std::string::npos)
                << log.lines()[0];
            EXPECT_NE(log.lines()[0].find("read-only"), std::string::npos) << log.lines()[0];

            store.setInt("diamonds", 4351);
            store.deleteKey("gamelang");
            EXPECT_EQ(store.getInt("diamonds"), 4351) << "the session goes on in memory";
            EXPECT_FALSE(store.hasKey("gamelang"));
            EXPECT_EQ(log.lines().size(), 1u);
            store.checkpoint();
            store.waitForCheckpoints();
            EXPECT_TRUE(store.savingFails());
            EXPECT_EQ(log.lines().size(), 1u) << "no checkpoint of a file it does not write";
        }
        restoreWriting();
        Log log;
        PreferencesStore writable(path, log);
        EXPECT_EQ(writable.all(), kStored) << "the file is as it was";
        EXPECT_FALSE(writable.savingFails());
    }

    /// Makes the file writable again, to check what it holds.
    virtual void restoreWriting() = 0;

    test::TempDir dir;
    const std::string path = dir.file("prefs.db");
};

class ReadOnlyFolder : public ReadOnlyPreferences {
protected:
    void restoreWriting() override { ::chmod(dir.path().c_str(), 0755); }
    void TearDown() override { restoreWriting(); }
};

TEST_F(ReadOnlyFolder, IsReadAsAnImmutableFile) {
    // Root writes whatever the permissions say, so only another user sees the folder read-only.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    expectPlaysOnTheStoredStateInMemory();
}

// The same failure for root as well: where the WAL index should be there is a folder, so SQLite
// can neither write nor read the file the ordinary way.
class UnwritableIndex : public ReadOnlyPreferences {
protected:
    void SetUp() override {
        ReadOnlyPreferences::SetUp();
        ASSERT_TRUE(fs::create_directory(path + "-shm"));
    }
    void restoreWriting() override { fs::remove(path + "-shm"); }
};

TEST_F(UnwritableIndex, TheFileIsStillReadAndNothingIsWrittenOverIt) {
    expectPlaysOnTheStoredStateInMemory();
}

}  // namespace
}  // namespace lettrail
