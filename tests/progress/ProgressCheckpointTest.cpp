// The player's progress reaches prefs.db itself, not only the write-ahead log beside it: a copy
// or a backup of prefs.db alone, taken while the game runs, holds the scene's start and every
// finished level.

#include <filesystem>

#include "game/GlobalManager.h"
#include "platform/PreferencesStore.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

class ProgressCheckpoint : public test::GameFixture {
protected:
    /// prefs.db copied alone, as a backup would take it now, and opened by a game of its own.
    PermData& fromACopyOfPrefsDb() {
        engine->prefs().waitForCheckpoints();
        std::filesystem::copy_file(data.file("prefs.db"), copy.file("prefs.db"));
        engine.reset();
        engine = std::make_unique<Engine>(
            EngineConfig{.overrideAssets = assets.path(), .dataDir = copy.path()},
            std::make_unique<SimulatedFrameClock>(), std::make_unique<SimulatedDeviceClock>());
        GameBootstrap::install(*engine);
        play();
        return perm();
    }
    test::TempDir copy;
};

TEST_F(ProgressCheckpoint, AfterLevelsAreFinishedACopyOfPrefsDbAloneHoldsTheProgress) {
    GlobalManager& g = *at(1, 1).globalManager;
    for (int i = 0; i < 3; ++i) {
        g.nextLevel();
        seconds(1);
    }
    ASSERT_EQ(perm().currentLevelNo, 4);
    PermData& restored = fromACopyOfPrefsDb();
    EXPECT_EQ(restored.currentLevelNo, 4);
    EXPECT_EQ(restored.currentIslandNo, 1);
    EXPECT_EQ(restored.sessionStart, 2) << "the copied start and this one";
}

TEST_F(ProgressCheckpoint, AStartedSceneIsInPrefsDbAloneByTheEndOfItsFirstFrame) {
    play();
    frames(1);
    EXPECT_EQ(fromACopyOfPrefsDb().sessionStart, 2);
}

}  // namespace
}  // namespace lettrail
